#include "support/ComponentHarness.h"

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
    return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale));
}

juce::File scratchFolder()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VANDREL_TEST_TMP", {});
    auto folder = fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment)
                                               : juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                     .getChildFile ("vandrel-tests");
    folder.createDirectory();
    return folder;
}

juce::File savePng (const juce::Image& image, const juce::String& fileName)
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VANDREL_RENDER_DIR", {});
    const auto folder = fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment)
                                                     : scratchFolder().getChildFile ("renders");
    folder.createDirectory();

    auto file = folder.getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return {};
    return file;
}

void pumpMessages (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMilliseconds);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
           && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace ComponentHarness
