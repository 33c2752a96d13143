#!/usr/bin/env bash
# Installs the Debian 12 packages Vandrel needs to build, test and run. Idempotent.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache patch clang-format
    juce-modules-source
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxtst-dev
    libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev libasound2-dev
    libgtest-dev libbenchmark-dev
    # The fuzz targets: clang with libFuzzer, and llvm-symbolizer for their reports.
    clang libclang-rt-14-dev llvm
    fonts-dejavu-core fonts-dejavu-extra
    xvfb xauth x11-utils imagemagick python3 python3-fonttools groff
    # Load and Save open zenity where it is installed: its tests run the real one.
    zenity
    # The VST3 host's editor tests run under a window manager, which they start.
    openbox
    ardour
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
