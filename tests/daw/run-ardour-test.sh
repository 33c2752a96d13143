#!/usr/bin/env bash
# Vandrel in a real DAW: headless Ardour 7 (Debian's "ardour" package) scans the built bundle,
# records white noise, puts Vandrel on the track and checks the rendered echo, then reloads the
# saved session in a fresh process and checks it again (vandrel-in-ardour.lua).
#
#   run-ardour-test.sh <path/to/Vandrel.vst3> <scratch-folder>
#
# Exit status 77 (CTest's SKIP_RETURN_CODE) when Ardour is not installed.
set -euo pipefail

bundle=${1:?usage: run-ardour-test.sh <Vandrel.vst3> <scratch-folder>}
scratch=${2:?usage: run-ardour-test.sh <Vandrel.vst3> <scratch-folder>}

ardour_lib=/usr/lib/ardour7
scanner=$ardour_lib/ardour-vst3-scanner
if ! command -v ardour7-lua >/dev/null || [ ! -x "$scanner" ]; then
    echo "SKIPPED: Ardour 7 is not installed (ardour7-lua, $scanner); install it with: apt-get install ardour"
    exit 77
fi
if [ ! -f "$bundle/Contents/x86_64-linux/Vandrel.so" ]; then
    echo "FAILED: no built plug-in at $bundle; build the Vandrel_VST3 target first"
    exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)

# Ardour keeps its configuration, plug-in cache and scan log under HOME and the XDG folders:
# a private scratch home keeps the test away from the user's own set-up and from earlier runs.
rm -rf "$scratch"
mkdir -p "$scratch/home"
export HOME=$scratch/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share \
       XDG_STATE_HOME=$HOME/.local/state XDG_RUNTIME_DIR=$HOME/.runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY

# ~/.vst3 is on Ardour's default VST3 path.
mkdir -p "$HOME/.vst3"
cp -r "$bundle" "$HOME/.vst3/"
# Ardour uses the scanner's cache only when it is newer than the module, in whole seconds, but
# the scanner stamps it with the module's own time: date the copy back and the cache forward.
find "$HOME/.vst3" -exec touch -d '1 minute ago' {} +
LD_LIBRARY_PATH=$ardour_lib "$scanner" -f -q "$HOME/.vst3/Vandrel.vst3"
touch "$XDG_CACHE_HOME"/ardour7/vst/*.v3i

session=$scratch/session
echo "== record noise, insert Vandrel, render and check"
ardour7-lua "$here/vandrel-in-ardour.lua" record "$session"
echo "== reload the saved session, render and check"
ardour7-lua "$here/vandrel-in-ardour.lua" reload "$session"
echo "PASSED"
