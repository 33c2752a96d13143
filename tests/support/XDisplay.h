#pragma once

#include <optional>
#include <string>
#include <vector>

// The X server under the editor tests (Xvfb; a window manager only where a test starts one),
// reached through a connection of our own. Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.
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

// Where a window's top-left corner is on the screen (root-window coordinates); none for no such window.
struct Position
{
    int x = 0;
    int y = 0;
};
std::optional<Position> positionOf (unsigned long window);

// What a window manager sends a window whose close button the user clicked (ICCCM's WM_DELETE_WINDOW).
void sendDeleteWindow (unsigned long window);

// A click of the first button at a root-window position, through the server's test extension:
// it reaches whatever window is there, as a user's click does.
void clickAt (int x, int y);

// Keys pressed and released as a user types (lower-case letters and blanks), through the test
// extension: they go wherever the server's keyboard focus is.
void typeText (const char* text);

// A named key (an X key symbol name such as "Return", "space" or "Escape") pressed and released.
void pressKey (const char* keySymbolName);

// Whether a window manager runs on the display (one that owns the ICCCM selection of the screen).
bool hasWindowManager();

// What a window manager sends a top-level window it activates (ICCCM's WM_TAKE_FOCUS): the
// application then puts the keyboard focus where it wants it within the window.
void sendTakeFocus (unsigned long window);

// Moves a top-level window without a window manager; its owner learns of it from the server
// after anything sent to it before.
void moveWindow (unsigned long window, int x, int y);

// Gives a window the keyboard focus, as a window manager does when the user activates it.
void setFocus (unsigned long window);

// A plain top-level window of this connection's, mapped at a root-window position: another
// program's window, which reads no keys (those it gets are lost). Gone with destroyWindow.
unsigned long createWindow (int x, int y, int width, int height);
void destroyWindow (unsigned long window);

// Whether a window is mapped and all its ancestors too: only then can it take the focus.
bool isViewable (unsigned long window);

// The window that has the keyboard focus (0 for none).
unsigned long focusWindow();

// How many windows with that title (WM_NAME) are on the screen now: another program's dialog
// shown, with or without a window manager's frame around it. None without a server.
std::optional<int> viewableWindowsTitled (const char* title);

// Whether the keyboard focus is on the window or on one inside it.
bool focusIsWithin (unsigned long window);

// The viewable windows whose _NET_WM_PID is the process's, at the top or inside a window manager's
// frame: a program's main window, its menus and alerts.
std::vector<unsigned long> windowsOfProcess (int pid);

// A window's title (WM_NAME) of any text type, UTF-8 as JUCE sets it included; empty for none.
std::string titleOf (unsigned long window);

// Sends the window a client message of a type nobody uses. A JUCE program reads the X events that
// arrived during one of its own round trips to the server only when another event wakes it, which a
// desktop's steady traffic (pointer, window manager) does at once and a bare test server never: a
// test waiting for another program's answer to its input sends these meanwhile.
void nudge (unsigned long window);
} // namespace XDisplay
