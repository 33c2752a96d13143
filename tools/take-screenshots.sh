#!/usr/bin/env bash
# Pictures of the editor for docs/editor, from an existing Release build in build/: the whole
# editor rendered in-process (100 %, 150 %, advanced panel), the standalone application's window
# and the editor as our VST3 host shows it, both taken from the X server.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" bash "$0" "$@"
fi

out=$PWD/docs/editor
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

VANDREL_RENDER_DIR=$out ctest --test-dir build -R 'EditorRender|HostEditorTest.OpensItsOwnEditorAtTheDesignSize' \
    --output-on-failure >/dev/null

# The standalone application at its first start (a fresh HOME: default size and settings).
HOME=$scratch build/Vandrel_artefacts/Release/Standalone/Vandrel >/dev/null 2>&1 &
app=$!
geometry=
for _ in $(seq 50); do
    sleep 0.2
    geometry=$(xwininfo -root -tree | sed -n 's/.*"Vandrel": ("Vandrel" "Vandrel")  \([0-9x+]*\) .*/\1/p' | head -n 1)
    [ -n "$geometry" ] && break
done
sleep 2 # first paint and the first ticks of the editor's timers
import -window root -crop "$geometry" +repage "$out/standalone.png"
kill "$app"
wait "$app" 2>/dev/null || true
echo "Wrote $out/standalone.png ($geometry), vst3-host.png and the editor renders"
