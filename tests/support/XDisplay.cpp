/*
 * Drives and inspects the X display named by DISPLAY through one shared Xlib connection, opened
 * during static initialisation and kept for the whole process. Each function first checks that
 * connection and does nothing, or returns an empty result, when no display could be opened.
 * Actions end with XSync or XFlush, so they reach the server before the caller checks their
 * effect. Window searches go a level or two below the root, because a window manager reparents
 * top-level windows into frames. X errors are counted instead of ending the process.
 */
#include "support/XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>

namespace XDisplay
{
namespace
{
// Counts the X protocol errors on the connection; errorCount() reads it. Returning 0 from the
// handler replaces Xlib's default handler, which would end the process.
int errors = 0;

int countError (Display*, XErrorEvent*)
{
    ++errors;
    return 0;
}

// Atoms a window manager would have created, which JUCE looks up without creating them.
const char* const windowManagerAtoms[] = { "WM_PROTOCOLS",
                                           "WM_TAKE_FOCUS",
                                           "WM_DELETE_WINDOW",
                                           "WM_CHANGE_STATE",
                                           "WM_STATE",
                                           "_NET_WM_PING",
                                           "_NET_WM_WINDOW_TYPE",
                                           "_NET_WM_WINDOW_TYPE_NORMAL",
                                           "_NET_WM_WINDOW_TYPE_DIALOG",
                                           "_NET_WM_WINDOW_TYPE_UTILITY",
                                           "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                           "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                           "_NET_WM_WINDOW_TYPE_COMBO",
                                           "_NET_WM_STATE",
                                           "_NET_WM_STATE_HIDDEN",
                                           "_NET_WM_STATE_SKIP_TASKBAR",
                                           "_NET_WM_STATE_ABOVE",
                                           "_NET_WM_STATE_FULLSCREEN",
                                           "_NET_FRAME_EXTENTS",
                                           "_NET_WORKAREA",
                                           "_MOTIF_WM_HINTS",
                                           "_NET_WM_PID",
                                           "_NET_WM_NAME",
                                           "_NET_WM_ICON" };

// When DISPLAY is unset or empty, display stays null, and each function below treats that as no
// display.
struct Connection
{
    Connection()
    {
        const char* name = std::getenv ("DISPLAY");
        if (name == nullptr || *name == '\0')
            return;

        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        // The counting handler is set before the requests. XInternAtom with False creates each
        // missing atom, and XSync waits until the server has processed them all.
        XSetErrorHandler (countError);
        for (const auto* atom : windowManagerAtoms)
            XInternAtom (display, atom, False);
        XSync (display, False);
    }

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display = nullptr;
};

Connection& connection()
{
    // Built on first call and closed at exit. preparedAtStart makes that first call happen before
    // main.
    static Connection instance;
    return instance;
}

// Counts the viewable windows titled exactly title in the subtree under window, window included. A
// window that is not viewable ends the descent, so children of hidden windows are never counted.
int countTitled (Display* display, Window window, const char* title)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return 0;

    int count = 0;
    char* name = nullptr;
    if (XFetchName (display, window, &name) != 0 && name != nullptr)
    {
        count += std::strcmp (name, title) == 0 ? 1 : 0;
        XFree (name);
    }

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0)
    {
        for (unsigned int i = 0; i < numChildren; ++i)
            count += countTitled (display, children[i], title);
        if (children != nullptr)
            XFree (children);
    }
    return count;
}

// Before main, so that the atoms exist whatever test first makes JUCE open its connection.
const bool preparedAtStart = connection().display != nullptr;

// A message of the window manager's protocols (WM_PROTOCOLS), as a window manager sends it.
void sendWindowManagerProtocol (unsigned long window, const char* protocol)
{
    if (auto* display = connection().display)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = (Window) window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        // data.l[0] carries the protocol atom and data.l[1] the timestamp, which is CurrentTime
        // here, as in the WM_PROTOCOLS messages a window manager sends.
        event.xclient.data.l[0] = (long) XInternAtom (display, protocol, False);
        event.xclient.data.l[1] = CurrentTime;
        // An empty event mask delivers the event to the client that created the window, the way
        // protocol messages reach their owner.
        XSendEvent (display, (Window) window, False, NoEventMask, &event);
        XSync (display, False);
    }
}
} // namespace

bool prepare()
{
    return connection().display != nullptr;
}

void warpPointer (int x, int y)
{
    if (auto* display = connection().display)
    {
        XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, x, y);
        XSync (display, False);
    }
}

int errorCount()
{
    return errors;
}

std::optional<unsigned int> pixelAt (int x, int y)
{
    auto* display = connection().display;
    if (display == nullptr)
        return std::nullopt;

    // Outside the screen the server would answer with an error of its own.
    const auto screen = DefaultScreen (display);
    if (x < 0 || y < 0 || x >= DisplayWidth (display, screen) || y >= DisplayHeight (display, screen))
        return std::nullopt;

    // XSync first, so that earlier drawing requests are done before the one-pixel image of the
    // root window is read.
    XSync (display, False);
    auto* image = XGetImage (display, DefaultRootWindow (display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;

    // Keeps the low 24 bits, so 0xff123456 compares as 0x123456 whatever the top byte holds.
    const auto pixel = (unsigned int) XGetPixel (image, 0, 0) & 0xffffffu;
    XDestroyImage (image);
    return pixel;
}

void sendDeleteWindow (unsigned long window)
{
    sendWindowManagerProtocol (window, "WM_DELETE_WINDOW");
}

namespace
{
// Reads one 32-bit CARDINAL item of _NET_WM_PID. With format 32, Xlib hands back each item as a
// long, hence the unsigned long read. A missing property or an item of another type gives false.
bool belongsTo (Display* display, Window window, int pid)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                            &type, &format, &items, &remaining, &value)
            != Success
        || value == nullptr)
        return false;

    const auto found = items == 1 && format == 32 && *reinterpret_cast<unsigned long*> (value) == (unsigned long) pid;
    XFree (value);
    return found;
}

// The top-level windows and, one level down, those a window manager's frames hold.
Window findWindowOf (Display* display, Window parentWindow, int pid, int levels)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parentWindow, &root, &parent, &children, &count) == 0)
        return 0;

    Window found = 0;
    // Stops at the first match in XQueryTree's order, bottom of the stack first. Levels 2 from the
    // root reaches windows inside a frame, but no deeper.
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes attributes {};
        // Windows that are not viewable are skipped together with their subtrees.
        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (belongsTo (display, children[i], pid))
            found = children[i];
        else if (levels > 1)
            found = findWindowOf (display, children[i], pid, levels - 1);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace

unsigned long windowOfProcess (int pid)
{
    auto* display = connection().display;
    if (display == nullptr)
        return 0;

    // XSync first, so windows the process has just mapped are seen. The result is 0 when nothing
    // is found.
    XSync (display, False);
    return findWindowOf (display, DefaultRootWindow (display), pid, 2);
}

int windowWidth (unsigned long window)
{
    auto* display = connection().display;
    XWindowAttributes attributes {};
    if (display == nullptr || XGetWindowAttributes (display, (Window) window, &attributes) == 0)
        return 0;
    return attributes.width;
}

std::optional<Position> positionOf (unsigned long window)
{
    auto* display = connection().display;
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's origin into root coordinates gives its place on screen even inside
    // a frame, where its own x and y are relative to the frame.
    if (display == nullptr
        || XTranslateCoordinates (display, (Window) window, DefaultRootWindow (display), 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return Position { x, y };
}

void clickAt (int x, int y)
{
    if (auto* display = connection().display)
    {
        // Moves the pointer first (screen -1 means the current screen), then presses and releases
        // button 1. XSync sends all three events before returning.
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }
}

void typeText (const char* text)
{
    if (auto* display = connection().display)
    {
        // Each byte is cast through unsigned char, so bytes at or above 0x80 give Latin-1 key
        // symbols instead of negative values.
        for (auto* c = text; *c != 0; ++c)
        {
            // Latin-1 characters are their own key symbols.
            const auto key = XKeysymToKeycode (display, (KeySym) (unsigned char) *c);
            XTestFakeKeyEvent (display, key, True, CurrentTime);
            XTestFakeKeyEvent (display, key, False, CurrentTime);
        }
        XSync (display, False);
    }
}

void pressKey (const char* keySymbolName)
{
    if (auto* display = connection().display)
    {
        const auto key = XKeysymToKeycode (display, XStringToKeysym (keySymbolName));
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        XSync (display, False);
    }
}

bool hasWindowManager()
{
    auto* display = connection().display;
    if (display == nullptr)
        return false;

    // A window manager owns the selection WM_S followed by the screen number, e.g. WM_S0 on screen
    // 0.
    const auto selection = "WM_S" + std::to_string (DefaultScreen (display));
    return XGetSelectionOwner (display, XInternAtom (display, selection.c_str(), False)) != None;
}

void sendTakeFocus (unsigned long window)
{
    sendWindowManagerProtocol (window, "WM_TAKE_FOCUS");
}

void moveWindow (unsigned long window, int x, int y)
{
    if (auto* display = connection().display)
    {
        XMoveWindow (display, (Window) window, x, y);
        XSync (display, False);
    }
}

void setFocus (unsigned long window)
{
    if (auto* display = connection().display)
    {
        // If the window later becomes unviewable, RevertToParent passes the focus to its parent.
        XSetInputFocus (display, (Window) window, RevertToParent, CurrentTime);
        XSync (display, False);
    }
}

bool isViewable (unsigned long window)
{
    auto* display = connection().display;
    XWindowAttributes attributes {};
    return display != nullptr && XGetWindowAttributes (display, (Window) window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

unsigned long createWindow (int x, int y, int width, int height)
{
    auto* display = connection().display;
    if (display == nullptr)
        return 0;

    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), x, y, (unsigned int) width,
                                             (unsigned int) height, 0, 0, 0);
    XMapWindow (display, window);
    // A window manager maps it in its own time; the focus can go only to a viewable window.
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        XWindowAttributes attributes {};
        XSync (display, False);
        if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return (unsigned long) window;
}

void destroyWindow (unsigned long window)
{
    if (auto* display = connection().display)
    {
        XDestroyWindow (display, (Window) window);
        XSync (display, False);
    }
}

unsigned long focusWindow()
{
    auto* display = connection().display;
    if (display == nullptr)
        return 0;

    Window focus = 0;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);
    // PointerRoot is reported as 0, the same as no display or a focus of None.
    return focus == PointerRoot ? 0 : (unsigned long) focus;
}

std::optional<int> viewableWindowsTitled (const char* title)
{
    auto* display = connection().display;
    if (display == nullptr)
        return std::nullopt;

    // Grabbed, the server serves no other client: no window of theirs vanishes while it is read.
    XGrabServer (display);
    const auto count = countTitled (display, DefaultRootWindow (display), title);
    // XSync flushes the ungrab, so the server serves other clients again before this returns.
    XUngrabServer (display);
    XSync (display, False);
    return count;
}

bool focusIsWithin (unsigned long window)
{
    auto* display = connection().display;
    if (display == nullptr)
        return false;

    // Walks from the focus window up through its parents until it reaches the root or None, so a
    // focus on any descendant of window counts.
    for (auto w = (Window) focusWindow(); w != None && w != DefaultRootWindow (display);)
    {
        if (w == (Window) window)
            return true;

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // If a window in the chain is gone, the query fails and the answer is false. Only the
        // parent is used, and the child list is freed.
        if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        w = parent;
    }
    return false;
}

namespace
{
void collectWindowsOf (Display* display, Window parentWindow, int pid, int levels, std::vector<unsigned long>& found)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parentWindow, &root, &parent, &children, &count) == 0)
        return;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        // Unlike findWindowOf, this collects every match and does not search below a matching
        // window.
        if (belongsTo (display, children[i], pid))
            found.push_back (children[i]);
        else if (levels > 1)
            collectWindowsOf (display, children[i], pid, levels - 1, found);
    }
    if (children != nullptr)
        XFree (children);
}
} // namespace

std::vector<unsigned long> windowsOfProcess (int pid)
{
    std::vector<unsigned long> found;
    if (auto* display = connection().display)
    {
        XSync (display, False);
        collectWindowsOf (display, DefaultRootWindow (display), pid, 2, found);
    }
    return found;
}

std::string titleOf (unsigned long window)
{
    auto* display = connection().display;
    XTextProperty property {};
    if (display == nullptr || XGetWMName (display, (Window) window, &property) == 0 || property.value == nullptr)
        return {};
    // Copies nitems bytes as they are, with no encoding conversion. The title is empty when
    // WM_NAME is absent.
    std::string title (reinterpret_cast<const char*> (property.value), property.nitems);
    XFree (property.value);
    return title;
}

void nudge (unsigned long window)
{
    if (auto* display = connection().display)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = (Window) window;
        // A client message with a test atom and no data, delivered to the client that created the
        // window. XFlush sends it without waiting for the server.
        event.xclient.message_type = XInternAtom (display, "_VANDREL_TEST_NUDGE", False);
        event.xclient.format = 32;
        XSendEvent (display, (Window) window, False, NoEventMask, &event);
        XFlush (display);
    }
}
} // namespace XDisplay
