#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HostedVandrel.h"
#include "support/ComponentHarness.h"
#include "support/ScratchHome.h"
#include "support/XDisplay.h"

// The built plug-in opens its own editor in a host's window, as a DAW shows it: the host asks
// for the editor, puts it in a window of its own and the plug-in draws into it.
namespace
{
const juce::Point<int> windowPosition { 100, 100 };

// The plug-in's settings file, so that every test opens at 100 %.
juce::File sizeSettings()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config/Vandrel/Vandrel.settings");
}

class HostEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (host.isLoaded()) << host.loadError();
        VANDREL_SKIP_WITHOUT_DISPLAY();
        // Only ever a scratch HOME's settings file, never the user's.
        ASSERT_TRUE (ScratchHome::holds (sizeSettings())) << sizeSettings().getFullPathName();
        sizeSettings().deleteFile();
        ComponentHarness::movePointerTo ({ 5, 5 });
        host.prepare (48000.0, 512);
        xErrorsBefore = ComponentHarness::xErrorCount();
    }

    void TearDown() override { EXPECT_EQ (ComponentHarness::xErrorCount(), xErrorsBefore); }

    // Opens the editor in a window of the host's; false when the plug-in gave none.
    std::unique_ptr<juce::AudioProcessorEditor> openEditor()
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (host.plugin().createEditorIfNeeded());
        if (editor == nullptr)
            return nullptr;
        editor->setTopLeftPosition (windowPosition);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        return editor;
    }

    // What the X server shows at a point of the editor's design (its scale is 100 %).
    static std::optional<unsigned int> screenAt (int x, int y)
    {
        return XDisplay::pixelAt (windowPosition.x + x, windowPosition.y + y);
    }

    static juce::String describe (std::optional<unsigned int> pixel)
    {
        return pixel.has_value() ? juce::String::toHexString ((int) *pixel) : juce::String ("no pixel");
    }

    // The description in the plug-in's state, as the host would save it.
    juce::String programDescription()
    {
        juce::MemoryBlock hostState;
        host.plugin().getStateInformation (hostState);
        juce::MemoryBlock component;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* child = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (child->getAllSubText());
        if (auto state = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
            return state->getStringAttribute ("ProgramDescription");
        return "(no state)";
    }

    // The plug-in has drawn once the big lit knob shows.
    static bool pluginHasDrawn()
    {
        return ComponentHarness::pumpUntil ([] { return screenAt (920, 191) == 0xe5e5e5u; }, 3000);
    }

    HostedVandrel host;
    int xErrorsBefore = 0;
};

// Audio with host automation between blocks, on a thread of its own.
class AudioThread
{
public:
    explicit AudioThread (HostedVandrel& h) : host (h), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    void run()
    {
        const auto noise = makeNoise (2, 512, 0.3f, 7);
        juce::Random random (3);
        const char* const automated[] { "timeUnit", "timeMS", "duckAmt", "lfoSync", "feedback", "Saturation" };

        while (running)
        {
            host.render (noise);
            host.setNormalised (automated[random.nextInt (juce::numElementsInArray (automated))], random.nextFloat());
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    HostedVandrel& host;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace

TEST_F (HostEditorTest, OpensItsOwnEditorAtTheDesignSize)
{
    ASSERT_TRUE (host.plugin().hasEditor());
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);

    ASSERT_TRUE (pluginHasDrawn());
    EXPECT_EQ (editor->getWidth(), 1060);
    EXPECT_EQ (editor->getHeight(), 525);
    EXPECT_EQ (screenAt (400, 40), 0x191919u); // the editor's own background
    EXPECT_EQ (screenAt (400, 150), 0x000000u); // the display behind the information box

    // A picture of it for the documentation, when asked for.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("VANDREL_RENDER_DIR", {});
    if (folder.isNotEmpty())
    {
        ComponentHarness::pumpMessages (500);
        juce::ChildProcess import;
        const auto crop =
            juce::String ("1060x525+") + juce::String (windowPosition.x) + "+" + juce::String (windowPosition.y);
        ASSERT_TRUE (
            import.start (juce::StringArray { "import", "-window", "root", "-crop", crop, "+repage",
                                              juce::File (folder).getChildFile ("vst3-host.png").getFullPathName() }));
        import.waitForProcessToFinish (20000);
        EXPECT_EQ (import.getExitCode(), 0u);
    }

    editor.reset();
    EXPECT_EQ (host.plugin().getActiveEditor(), nullptr);
}

// A click into the description line gives the plug-in's view the keyboard focus of the X server,
// and what is typed then goes into the line, also when the window manager activates the host's
// window after that click (as when a host restores the window at start): a host that embeds the
// view (XEmbed, as JUCE's hosting does) hands the focus back to it.
TEST_F (HostEditorTest, TypingReachesTheDescriptionLineAfterAClickIntoIt)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pluginHasDrawn());
    ASSERT_EQ (programDescription(),
               "Current settings are based on the default program. Click here to enter a description.");

    const auto focusBefore = XDisplay::focusWindow();
    XDisplay::clickAt (windowPosition.x + 300, windowPosition.y + 512);
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return XDisplay::focusWindow() != focusBefore; }, 3000));

    // The host has dealt with its window's activation once it has seen the move sent after it.
    const auto hostWindow = (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle();
    XDisplay::sendTakeFocus (hostWindow);
    XDisplay::moveWindow (hostWindow, windowPosition.x + 1, windowPosition.y);
    ASSERT_TRUE (
        ComponentHarness::pumpUntil ([&] { return editor->getScreenPosition().x == windowPosition.x + 1; }, 3000));

    // The click selected the system's own description: typing replaces it.
    XDisplay::typeText ("typed words");
    EXPECT_TRUE (ComponentHarness::pumpUntil ([this] { return programDescription() == "typed words"; }, 3000))
        << programDescription();

    editor.reset();
}

TEST_F (HostEditorTest, OpensAndClosesAgainAndAgainWhileProcessing)
{
    AudioThread audio (host);

    for (int opening = 0; opening < 10; ++opening)
    {
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);
        if (opening % 3 == 0)
            EXPECT_TRUE (pluginHasDrawn()) << opening;
        else
            ComponentHarness::pumpMessages (50);
        editor.reset();
        ComponentHarness::pumpMessages (20);
    }
    EXPECT_GT (audio.blocks.load(), 10);
}

TEST_F (HostEditorTest, FollowsAutomationWhileOpen)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pluginHasDrawn());

    {
        AudioThread audio (host);
        ComponentHarness::pumpMessages (1500);
        EXPECT_GT (audio.blocks.load(), 10);
    }
    // The plug-in reports its last changes back to the host; let that settle.
    ComponentHarness::pumpMessages (500);

    // A host's change reaches the knobs: both big knobs of the right-hand panels drawn dim at 0.
    host.set ("feedback", 0.0f);
    host.set ("drywet", 0.0f);
    const auto bothDim = [this] {
        host.renderSilence (512);
        return screenAt (660, 191) == 0x3f3f3fu && screenAt (920, 191) == 0x3f3f3fu;
    };
    EXPECT_TRUE (ComponentHarness::pumpUntil (bothDim, 3000))
        << describe (screenAt (660, 191)) << " " << describe (screenAt (920, 191));

    host.set ("drywet", 0.5f);
    EXPECT_TRUE (ComponentHarness::pumpUntil (
        [this] {
            host.renderSilence (512);
            return screenAt (920, 191) == 0xe5e5e5u;
        },
        3000));

    editor.reset();
    host.renderSilence (512);
}
