#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "HostedVandrel.h"
#include "support/ComponentHarness.h"
#include "support/ScratchHome.h"
#include "support/WindowManager.h"
#include "support/XDisplay.h"

// The built plug-in opens its own editor in a host's window, as a DAW shows it: the host asks
// for the editor, puts it in a window of its own and the plug-in draws into it. A window manager
// runs, as on a desktop: it activates a window that is clicked, and the window learns of its
// focus late.
namespace
{
const juce::Point<int> windowPosition { 100, 100 };

// The plug-in's settings file, so that every test opens at 100 %.
juce::File sizeSettings()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config/Vandrel/Vandrel.settings");
}

// How the plug-in reads and writes it: XML.
juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

class HostEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (host.isLoaded()) << host.loadError();
        VANDREL_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (WindowManager::isRunning()) << "no window manager: openbox did not start";
        // Only ever a scratch HOME's settings file, never the user's.
        ASSERT_TRUE (ScratchHome::holds (sizeSettings())) << sizeSettings().getFullPathName();
        sizeSettings().deleteFile();
        ComponentHarness::movePointerTo ({ 5, 5 });
        host.prepare (48000.0, 512);
        xErrorsBefore = ComponentHarness::xErrorCount();
    }

    void TearDown() override { EXPECT_EQ (ComponentHarness::xErrorCount(), xErrorsBefore); }

    // Opens the editor in a window of the host's, which the window manager manages as it does a
    // DAW's plug-in window (undecorated, where it is put); null when the plug-in gave none.
    std::unique_ptr<juce::AudioProcessorEditor> openEditor()
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (host.plugin().createEditorIfNeeded());
        if (editor == nullptr)
            return nullptr;
        editor->setTopLeftPosition (windowPosition);
        editor->addToDesktop (0);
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

    // The plug-in's value for a parameter, in its own units.
    float plainValue (const juce::String& id)
    {
        return denormalise (hostParameter (id), host.parameter (id).getValue());
    }

    // A click at a point of the editor's design (its scale is 100 %), with the pointer brought
    // there first as a user's hand does: the window manager acts on the pointer's arrival too.
    static void clickAt (int x, int y)
    {
        const auto point = windowPosition + juce::Point<int> (x, y);
        ComponentHarness::movePointerTo (point);
        ComponentHarness::pumpMessages (settleMs);
        XDisplay::clickAt (point.x, point.y);
    }

    // A click into the editor's window, which then has the keyboard focus of the X server.
    void clickIntoWindowAt (const juce::AudioProcessorEditor& editor, int x, int y)
    {
        clickAt (x, y);
        const auto window = (unsigned long) (juce::pointer_sized_uint) editor.getPeer()->getNativeHandle();
        ASSERT_TRUE (ComponentHarness::pumpUntil ([window] { return XDisplay::focusIsWithin (window); }, 5000))
            << "the click left the focus elsewhere";
        ComponentHarness::pumpMessages (settleMs);
    }

    // A click into the description line, then the text typed.
    void typeDescription (const juce::AudioProcessorEditor& editor, const char* text)
    {
        clickIntoWindowAt (editor, 300, 512);
        XDisplay::typeText (text);
        ASSERT_TRUE (ComponentHarness::pumpUntil ([this, text] { return programDescription() == text; }, 3000))
            << programDescription();
    }

    // Another program's window (the DAW's own, say) below the editor's.
    void showOtherWindow()
    {
        otherWindow.setBounds (windowPosition.x, windowPosition.y + 600, 300, 100);
        otherWindow.addToDesktop (0);
        otherWindow.setVisible (true);
        // The window manager maps it in its own time (seconds on a busy machine); the focus can go
        // only to a viewable window.
        const auto window = (unsigned long) (juce::pointer_sized_uint) otherWindow.getPeer()->getNativeHandle();
        ASSERT_TRUE (ComponentHarness::pumpUntil ([window] { return XDisplay::isViewable (window); }, 10000));
    }

    // The other window takes the keyboard focus, as when the window manager activates it.
    void giveOtherWindowTheFocus()
    {
        XDisplay::setFocus ((unsigned long) (juce::pointer_sized_uint) otherWindow.getPeer()->getNativeHandle());
    }

    // The user turns to another program's window, which the window manager activates: the
    // editor's window loses the keyboard focus.
    void leaveForAnotherWindow()
    {
        showOtherWindow();
        // The pointer arrives in it once the window manager has put it on the screen.
        ASSERT_TRUE (ComponentHarness::movePointerTo (windowPosition + juce::Point<int> (150, 650)));
        giveOtherWindowTheFocus();
        ASSERT_TRUE (ComponentHarness::pumpUntil ([this] { return otherWindow.getPeer()->isFocused(); }, 5000));
        ComponentHarness::pumpMessages (settleMs);
    }

    // Long enough for the X server's events to reach the plug-in and be dealt with.
    static constexpr int settleMs = 300;
    // The knob shows its value box after a tick of its hover timer.
    static constexpr int valueBoxWaitMs = 500;

    WindowManager windowManager;
    juce::Component otherWindow;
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

// What a user does in a DAW: types a description, goes to the DAW's own window and comes back
// with a click. The window manager then activates the plug-in's window, and the window learns
// that it has the focus only after the click has put the focus somewhere in it.
TEST_F (HostEditorTest, AValueTypedIntoAKnobsBoxAfterTheDescriptionReachesTheParameter)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pluginHasDrawn());
    typeDescription (*editor, "typed words");

    leaveForAnotherWindow();
    // The Feedback knob's value box shows while the pointer rests on the knob.
    ASSERT_TRUE (ComponentHarness::movePointerTo (windowPosition + juce::Point<int> (660, 200)));
    ComponentHarness::pumpMessages (valueBoxWaitMs);
    clickIntoWindowAt (*editor, 660, 280);
    XDisplay::typeText ("0.25");
    XDisplay::pressKey ("Return");

    EXPECT_TRUE (
        ComponentHarness::pumpUntil ([this] { return std::abs (plainValue ("feedback") - 0.25f) < 1.0e-4f; }, 3000))
        << plainValue ("feedback");
    EXPECT_EQ (programDescription(), "typed words");
}

TEST_F (HostEditorTest, AClickIntoTheUsersOwnDescriptionPlacesTheCaretWhereItLands)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pluginHasDrawn());
    typeDescription (*editor, "typed words");

    leaveForAnotherWindow();
    // Right of the text: the caret goes to its end.
    clickIntoWindowAt (*editor, 500, 512);
    XDisplay::typeText (" too");

    EXPECT_TRUE (ComponentHarness::pumpUntil ([this] { return programDescription() == "typed words too"; }, 3000))
        << programDescription();
}

// Ardour's plug-in window, activated by the window manager for the same click, can take the
// keyboard focus back just after the plug-in took it for the click: what the user types still
// reaches the field clicked.
TEST_F (HostEditorTest, TypingReachesTheClickedFieldWhenTheHostTakesTheFocusJustAfterTheClick)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pluginHasDrawn());
    showOtherWindow();
    const auto window = (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle();

    const auto clickThenLoseTheFocus = [this, window] (int x, int y) {
        clickAt (x, y);
        // The plug-in has taken the focus for the click; its release follows.
        ASSERT_TRUE (ComponentHarness::pumpUntil ([window] { return XDisplay::focusIsWithin (window); }, 5000));
        ComponentHarness::pumpMessages (50);
        giveOtherWindowTheFocus();
        ComponentHarness::pumpUntil ([window] { return XDisplay::focusIsWithin (window); }, 3000);
    };

    {
        SCOPED_TRACE ("the description line");
        clickThenLoseTheFocus (300, 512);
        // The click selected the system's own description: typing replaces it.
        XDisplay::typeText ("typed words");
        EXPECT_TRUE (ComponentHarness::pumpUntil ([this] { return programDescription() == "typed words"; }, 3000))
            << programDescription();
    }
    {
        SCOPED_TRACE ("a knob's value box");
        // The Feedback knob's value box shows while the pointer rests on the knob.
        ASSERT_TRUE (ComponentHarness::movePointerTo (windowPosition + juce::Point<int> (660, 200)));
        ComponentHarness::pumpMessages (valueBoxWaitMs);
        clickThenLoseTheFocus (660, 280);
        XDisplay::typeText ("0.25");
        XDisplay::pressKey ("Return");
        EXPECT_TRUE (
            ComponentHarness::pumpUntil ([this] { return std::abs (plainValue ("feedback") - 0.25f) < 1.0e-4f; }, 3000))
            << plainValue ("feedback");
    }
}

// In a DAW Space is the transport key: a click on a control must leave no key to the editor.
// Return on a focused switch clicked it, and after a click on a blank spot the focus went to the
// first control that takes it, UNDO.
TEST_F (HostEditorTest, SpaceAndReturnChangeNothingAfterAClickOnTheEditor)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pluginHasDrawn());

    const auto feedback = host.parameter ("feedback").getValue();
    // An undoable change: the Mute switch clicked on.
    clickAt (430, 230);
    ASSERT_TRUE (ComponentHarness::pumpUntil ([this] { return plainValue ("mute") == 1.0f; }, 3000));

    const struct
    {
        const char* what;
        juce::Point<int> at;
    } clicks[] {
        { "nothing: the switch keeps the last click", {} },
        { "a blank spot", { 400, 40 } },
        { "the Feedback knob", { 660, 191 } },
        { "the Test button", { 300, 230 } },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        if (c.at != juce::Point<int>())
            clickAt (c.at.x, c.at.y);
        ComponentHarness::pumpMessages (settleMs);

        for (const auto* key : { "Return", "space" })
            XDisplay::pressKey (key);
        ComponentHarness::pumpMessages (settleMs);

        EXPECT_EQ (plainValue ("mute"), 1.0f);
        EXPECT_EQ (host.parameter ("feedback").getValue(), feedback);
    }
}

// Ardour opens a plug-in's window at the size it remembers for it: that size is shown, and the
// user's stored choice stays.
TEST_F (HostEditorTest, ASizeTheHostSetsAtOpeningIsNotStored)
{
    {
        juce::PropertiesFile settings (sizeSettings(), settingsOptions());
        settings.setValue ("sizeRatio", 1.0);
        ASSERT_TRUE (settings.save());
    }

    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pluginHasDrawn());
    editor->setSize (1325, 656);
    // The plug-in draws at the new size: the big lit knob at 125 % of its place.
    ASSERT_TRUE (ComponentHarness::pumpUntil ([] { return screenAt (1150, 239) == 0xe5e5e5u; }, 3000))
        << describe (screenAt (1150, 239));
    editor.reset();

    juce::PropertiesFile settings (sizeSettings(), settingsOptions());
    EXPECT_EQ (settings.getDoubleValue ("sizeRatio", -1.0), 1.0);
}
