#pragma once

// The X server under the editor tests (Xvfb, no window manager), reached through a connection of
// our own. Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.
namespace XDisplay
{
    // Installs an error handler that counts instead of ending the process, and creates the
    // window-manager atoms a bare server lacks (JUCE's window code refers to them). This runs
    // once before main, ahead of JUCE's own connection; false when no server is reachable.
    bool prepare();

    // Moves the real pointer to a root-window position and waits until the server has done it.
    void warpPointer (int x, int y);

    // X errors reported to this process since prepare().
    int errorCount();

    // The colour shown at a root-window position, as 0xRRGGBB (what a screenshot would show).
    unsigned int pixelAt (int x, int y);
} // namespace XDisplay
