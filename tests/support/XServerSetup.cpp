#include "support/XServerSetup.h"

#include <X11/Xlib.h>
#include <atomic>
#include <cstdio>

namespace XServerSetup
{
namespace
{
std::atomic<int> errorCount { 0 };

int countError (Display* d, XErrorEvent* e)
{
    char text[256] = {};
    XGetErrorText (d, e->error_code, text, sizeof (text));
    fprintf (stderr, "X error %s request %d.%d resource %lx\n", text, e->request_code, e->minor_code, e->resourceid);
    ++errorCount;
    return 0;
}

// What a window manager would have created; JUCE looks these up without creating them.
const char* const windowManagerAtoms[] = {
    "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
    "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_RESIZE",
};
} // namespace

bool prepare()
{
    // Kept open: an X server without clients resets, and its atoms go with it.
    static Display* const display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    for (const auto* name : windowManagerAtoms)
        XInternAtom (display, name, False);
    XSync (display, False);

    XSetErrorHandler (countError);
    return true;
}

int errors()
{
    return errorCount.load();
}
} // namespace XServerSetup
