#!/usr/bin/env bash
# Fails when a C++ file of ours differs from what the project's .clang-format makes of it (Debian's
# clang-format 14). Fix with: git clang-format (the lines a change touches) or clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
else
    mapfile -d '' files < <(find engine editor tests bench tools -name '*.cpp' -print0 -o -name '*.h' -print0)
fi

clang-format --dry-run --Werror "${files[@]}"
