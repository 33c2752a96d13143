#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Renders components in-process, reads their pixels and runs the message loop, so that editor
// tests can see what a user would see. Rendering needs no display; anything that opens a window
// or moves the pointer needs an X server (the test command starts Xvfb).
namespace ComponentHarness
{
// The component as it paints now, at the given scale (children included).
juce::Image render (juce::Component& component, float scale = 1.0f);

// A pixel of a rendered image in unscaled component coordinates.
juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale = 1.0f);

// The same as an ARGB hex string ("ffe5e5e5"), which reads well in a failed expectation.
juce::String argbAt (const juce::Image& image, float x, float y, float scale = 1.0f);

// Writes the image as PNG into the render folder (VANDREL_RENDER_DIR, else the test scratch
// folder) and returns the file.
juce::File savePng (const juce::Image& image, const juce::String& fileName);

// Dispatches messages (timers, async updates, X events) for the given time.
void pumpMessages (int milliseconds);

// Dispatches messages until the condition holds or the time is up; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

// Dispatches every message posted before the call (JUCE's queue is first in, first out: a
// marker posted now arrives after them); false if the marker did not arrive in time.
bool dispatchPostedMessages (int timeoutMilliseconds = 5000);

// True when an X server is reachable (windows and the pointer can be used). Call it before
// anything else touches the desktop: it prepares the server for JUCE's windows.
bool hasDisplay();

// True where an X server must be reachable: the test command, which always starts one, sets
// VANDREL_REQUIRE_DISPLAY.
bool displayRequired();

// Shows a component as a borderless top-level window at a screen position for as long as it
// lives. Needs hasDisplay().
class DesktopWindow
{
public:
    DesktopWindow (juce::Component& content, juce::Point<int> screenPosition);
    ~DesktopWindow();

    DesktopWindow (const DesktopWindow&) = delete;
    DesktopWindow& operator= (const DesktopWindow&) = delete;

private:
    juce::Component& content;
};

// Moves the real pointer, as a user would, and waits until JUCE has seen it arrive; returns
// whether it did.
bool movePointerTo (juce::Point<int> screenPosition);

// The same, onto a point of a component inside a window (local coordinates).
bool movePointerOver (juce::Component& component, juce::Point<int> localPosition);

// X errors reported to this process: JUCE's windows should cause none.
int xErrorCount();

// A scratch folder for this test process, created on first use.
juce::File scratchFolder();
} // namespace ComponentHarness

// In a test or its SetUp: without an X server the test is skipped, or fails where one is required.
#define VANDREL_SKIP_WITHOUT_DISPLAY()                                                                                 \
    if (ComponentHarness::hasDisplay())                                                                                \
    {                                                                                                                  \
    }                                                                                                                  \
    else if (ComponentHarness::displayRequired())                                                                      \
        GTEST_FAIL() << "no X server, though VANDREL_REQUIRE_DISPLAY says the test command gave one";                  \
    else                                                                                                               \
        GTEST_SKIP() << "needs an X server"
