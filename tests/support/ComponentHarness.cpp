/*
 * Helpers for component tests on an X display: snapshots and their pixels at logical coordinates,
 * a scratch folder, PNG files, and JUCE's message loop stepped by hand. pumpUntil is the core:
 * pumpMessages, dispatchPostedMessages, DesktopWindow and movePointerTo all wait through it, each
 * with a timeout. Environment variables choose the scratch and render folders and whether a
 * display is required.
 */
#include "support/ComponentHarness.h"

#include "support/XDisplay.h"

namespace juce
{
// JUCE's own step of the message loop (juce_events). Used instead of runDispatchLoopUntil, which
// exists only where modal loops are compiled in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace ComponentHarness
{
juce::Image render (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale)
{
    // Logical coordinates are scaled and rounded: at scale 2, the point (10.3, 4.7) reads pixel
    // (21, 9).
    return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale));
}

juce::String argbAt (const juce::Image& image, float x, float y, float scale)
{
    return pixelAt (image, x, y, scale).toString();
}

juce::File scratchFolder()
{
    // VANDREL_TEST_TMP when set and not empty, else vandrel-tests in the temporary folder; the
    // folder is created on each call.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VANDREL_TEST_TMP", {});
    auto folder = fromEnvironment.isNotEmpty()
                      ? juce::File (fromEnvironment)
                      : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vandrel-tests");
    folder.createDirectory();
    return folder;
}

juce::File savePng (const juce::Image& image, const juce::String& fileName)
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VANDREL_RENDER_DIR", {});
    const auto folder =
        fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment) : scratchFolder().getChildFile ("renders");
    folder.createDirectory();

    auto file = folder.getChildFile (fileName);
    // JUCE's FileOutputStream writes after the end of an existing file, so an old image is deleted
    // first; a failed write returns an empty File.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return {};
    return file;
}

void pumpMessages (int milliseconds)
{
    // The condition never holds, so this always runs the whole time.
    pumpUntil ([] { return false; }, milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    // A negative timeout counts as 0: the condition is checked once and, if false, false is
    // returned without dispatching anything.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMilliseconds);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        // With nothing pending, a 1 ms sleep keeps the loop from spinning.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

bool dispatchPostedMessages (int timeoutMilliseconds)
{
    // The flag is shared so it outlives a timeout that returns before the callback runs; the
    // callback queues behind what was posted earlier, so true means those messages were
    // dispatched.
    auto arrived = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([arrived] { *arrived = true; });
    return pumpUntil ([arrived] { return *arrived; }, timeoutMilliseconds);
}

bool hasDisplay()
{
    // When XDisplay::prepare fails, JUCE's displays are not asked for.
    return XDisplay::prepare() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

bool displayRequired()
{
    return juce::SystemStats::getEnvironmentVariable ("VANDREL_REQUIRE_DISPLAY", {}).isNotEmpty();
}

DesktopWindow::DesktopWindow (juce::Component& contentToShow, juce::Point<int> screenPosition) : content (contentToShow)
{
    XDisplay::prepare();
    content.setTopLeftPosition (screenPosition);
    content.addToDesktop (0);
    content.setVisible (true);
    // Up to 2 s for the window to show; a window that never shows is not reported here.
    pumpUntil ([this] { return content.isShowing(); }, 2000);
    // Let the server map the window before the pointer goes near it.
    pumpMessages (50);
}

DesktopWindow::~DesktopWindow()
{
    // Only takes the component off the desktop; the caller still owns it.
    content.removeFromDesktop();
}

bool movePointerTo (juce::Point<int> screenPosition)
{
    XDisplay::warpPointer (screenPosition.x, screenPosition.y);
    // JUCE reads the position live from the server; what shows that its events arrived is the
    // component it has under the mouse.
    auto& desktop = juce::Desktop::getInstance();
    return pumpUntil (
        [&desktop, screenPosition] {
            // Both sides may be null over empty screen, which also counts as the events having
            // arrived.
            return desktop.getMainMouseSource().getComponentUnderMouse() == desktop.findComponentAt (screenPosition);
        },
        2000);
}

bool movePointerOver (juce::Component& component, juce::Point<int> localPosition)
{
    return movePointerTo (component.localPointToGlobal (localPosition));
}

int xErrorCount()
{
    return XDisplay::errorCount();
}
} // namespace ComponentHarness
