#pragma once

#include <optional>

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

// The colour shown at a root-window position, as 0xRRGGBB (what a screenshot would show);
// none without a server or outside the screen.
std::optional<unsigned int> pixelAt (int x, int y);

// A viewable window whose _NET_WM_PID is the process's, at the top or inside a window manager's
// frame (0 for none).
unsigned long windowOfProcess (int pid);

// The width of a window, without its border.
int windowWidth (unsigned long window);

// What a window manager sends a window whose close button the user clicked (ICCCM's WM_DELETE_WINDOW).
void sendDeleteWindow (unsigned long window);

// A click of the first button at a root-window position, through the server's test extension:
// it reaches whatever window is there, as a user's click does.
void clickAt (int x, int y);

// Keys pressed and released as a user types (lower-case letters and blanks), through the test
// extension: they go wherever the server's keyboard focus is.
void typeText (const char* text);

// What a window manager sends a top-level window it activates (ICCCM's WM_TAKE_FOCUS): the
// application then puts the keyboard focus where it wants it within the window.
void sendTakeFocus (unsigned long window);

// Moves a top-level window without a window manager; its owner learns of it from the server
// after anything sent to it before.
void moveWindow (unsigned long window, int x, int y);

// The window that has the keyboard focus (0 for none).
unsigned long focusWindow();
} // namespace XDisplay
