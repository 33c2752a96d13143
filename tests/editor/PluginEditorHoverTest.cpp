#include <gtest/gtest.h>

#include "editor/ResizableEditorWrapper.h"
#include "editor/widgets/InfoBox.h"
#include "editor/widgets/MySlider.h"
#include "engine/state/Programs.h"
#include "engine/state/StateBlob.h"
#include "support/ComponentHarness.h"
#include "support/HostNotices.h"
#include "support/JucePrinters.h"
#include "support/ProcessorHarness.h"
#include "support/WindowedEditorFixture.h"

// The hover help through the real pointer of the X server: the editor in a window, as a host
// shows it, and the pointer moved over it as a user moves it.
namespace
{
constexpr int helpWaitMs = 1000; // several of the editor's 200 ms ticks

// Takes over the editor's ticks: a timer of the test's own, at the editor's period, delivers them
// and counts them, so that a check that nothing happened follows ticks that could have done it.
class TickRelay : private juce::Timer
{
public:
    explicit TickRelay (PluginEditor& e) : editor (e), period (e.getTimerInterval())
    {
        EXPECT_GT (period, 0) << "the editor ticks on its own";
        editor.stopTimer();
        startTimer (period);
    }

    ~TickRelay() override { stopTimer(); }

    // Dispatches messages until that many more ticks have been delivered.
    bool pass (int count)
    {
        const auto target = delivered + count;
        return ComponentHarness::pumpUntil ([this, target] { return delivered >= target; }, count * period + 10000);
    }

    // No tick between the two: what happens in between happens "within one tick".
    void pause() { stopTimer(); }
    void resume() { startTimer (period); }

private:
    void timerCallback() override
    {
        editor.timerCallback();
        ++delivered;
    }

    PluginEditor& editor;
    const int period;
    int delivered = 0;
};

struct EditorHover : WindowedEditorFixture
{
    void SetUp() override
    {
        WindowedEditorFixture::SetUp();
        harness.processor.addListener (&notices);
    }

    void TearDown() override
    {
        harness.processor.removeListener (&notices);
        WindowedEditorFixture::TearDown();
    }

    void pointAt (juce::Component& component, juce::Point<int> local = { 10, 10 })
    {
        ASSERT_TRUE (ComponentHarness::movePointerOver (component, local));
    }

    // Over the editor's own background, which has no help text.
    void pointAtNothing() { pointAt (editor(), { 270, 480 }); }

    bool fieldShows (const juce::String& text)
    {
        return ComponentHarness::pumpUntil ([this, text] { return field().getText() == text; }, helpWaitMs);
    }

    // Keys as the window system delivers them, to whatever has the focus.
    void type (const juce::String& text)
    {
        auto* peer = field().getPeer();
        ASSERT_NE (peer, nullptr);
        for (const auto c : text)
            peer->handleKeyPress (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
        // JUCE tells the editor of each edit by a message.
        ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    }

    // The index of the character drawn at the field's left edge.
    int firstShownCharacter() { return field().getTextIndexAt ({ field().getLeftIndent() + 2, 12 }); }

    // The brightest grey of the field's letters: what its text colour looks like on the editor.
    int brightestLetter()
    {
        const auto image = ComponentHarness::render (editor());
        const auto area = field().getBounds();
        int brightest = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getX() + 300; ++x)
                brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getGreen());
        return brightest;
    }

    HostNotices notices;
};

// Alpha a over the background 0x19: 0x19 + a * (0xff - 0x19) / 0xff.
constexpr int helpGrey = 0x19 + 0x60 * (0xff - 0x19) / 0xff;
constexpr int descriptionGrey = 0x19 + 0x90 * (0xff - 0x19) / 0xff;
} // namespace

TEST_F (EditorHover, HelpTextOfWhatIsUnderThePointerShowsInTheField)
{
    pointAt (child ("Feedback"), { 63, 60 });
    ASSERT_TRUE (fieldShows (dynamic_cast<MySlider&> (child ("Feedback")).getTooltip()));
    EXPECT_TRUE (editor().isShowingHelpText());
    EXPECT_EQ (field().findColour (juce::TextEditor::textColourId).getARGB(), 0x60ffffffu);
    EXPECT_NEAR (brightestLetter(), helpGrey, 8);

    pointAtNothing();
    ASSERT_TRUE (fieldShows (description()));
    EXPECT_FALSE (editor().isShowingHelpText());
    EXPECT_EQ (field().findColour (juce::TextEditor::textColourId).getARGB(), 0x90ffffffu);
    EXPECT_NEAR (brightestLetter(), descriptionGrey, 8);

    // Controls inside the children, and the wrapper's own button, have theirs too.
    auto& infoBox = dynamic_cast<InfoBox&> (child ("Details panel"));
    pointAt (*infoBox.getDelayLabel());
    EXPECT_TRUE (fieldShows ("Delay time as set by the Base Time knob"));
    pointAt (wrapper->getResetButton(), { 20, 10 });
    EXPECT_TRUE (fieldShows ("Reset plugin window size to 100%"));
    pointAt (child ("DW Lock"), { 9, 9 });
    EXPECT_TRUE (fieldShows ("Dry/Wet Lock (useful when browsing presets)"));
    pointAt (child ("Menu bar"), { 30, 15 });
    EXPECT_TRUE (fieldShows ("Undo last action"));

    // Hover help never tells the host that anything changed.
    pointAtNothing();
    TickRelay ticks (editor());
    ASSERT_TRUE (ticks.pass (2));
    EXPECT_EQ (notices.stateChanges, 0);
}

TEST_F (EditorHover, DescriptionChangedElsewhereShowsWithinATick)
{
    pointAtNothing();
    ASSERT_TRUE (fieldShows (description()));
    harness.processor.presetsHandler.setProgramDescription ("A loaded preset's words", true);
    EXPECT_TRUE (fieldShows ("A loaded preset's words"));

    // Also when the new description is empty.
    harness.processor.presetsHandler.setProgramDescription ({}, true);
    EXPECT_TRUE (fieldShows ({}));
}

TEST_F (EditorHover, TypingIsKeptAndToldToTheHostOnce)
{
    pointAtNothing();
    ASSERT_TRUE (fieldShows (description()));
    clickOn (field(), { 400, 12 });
    ASSERT_TRUE (field().hasKeyboardFocus (true));
    field().moveCaretToEnd();
    TickRelay ticks (editor());

    for (const auto* keys : { " and", " more", " words" })
    {
        field().insertTextAtCaret (keys);
        ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    }
    const auto typed =
        "Current settings are based on the default program. Click here to enter a description. and more words";
    EXPECT_EQ (description(), typed);

    // Once typing pauses, one notice.
    EXPECT_TRUE (ComponentHarness::pumpUntil ([this] { return notices.stateChanges > 0; }, helpWaitMs));
    ASSERT_TRUE (ticks.pass (3));
    EXPECT_EQ (notices.stateChanges, 1);

    // While the field has the focus and nothing with help is under the pointer, it is left alone.
    harness.processor.presetsHandler.setProgramDescription ("Changed elsewhere", false);
    ASSERT_TRUE (ticks.pass (3));
    EXPECT_EQ (field().getText(), typed);

    // A help text takes the focus away.
    pointAt (child ("Glide"), { 23, 20 });
    EXPECT_TRUE (fieldShows (dynamic_cast<MySlider&> (child ("Glide")).getTooltip()));
    EXPECT_FALSE (field().hasKeyboardFocus (true));
    EXPECT_EQ (description(), "Changed elsewhere");
}

// JUCE reports each edit one message late: a help text that arrives in between is not what the
// user typed.
TEST_F (EditorHover, HelpTextArrivingBeforeAnEditsNoticeIsNeverStored)
{
    pointAt (child ("Glide"), { 23, 20 });
    const auto help = dynamic_cast<MySlider&> (child ("Glide")).getTooltip();
    ASSERT_TRUE (fieldShows (help));

    // A click into the field while it still shows the help text starts from the description.
    field().grabKeyboardFocus();
    ASSERT_TRUE (field().hasKeyboardFocus (true));
    EXPECT_EQ (field().getText(), description());
    field().moveCaretToEnd();
    field().insertTextAtCaret ("!");

    // The next tick, with the pointer still over the knob, comes before the edit's notice.
    editor().timerCallback();
    EXPECT_EQ (field().getText(), help);
    // Then the edit's notice.
    ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());

    EXPECT_FALSE (description().contains (help));
    EXPECT_TRUE (description().endsWith ("description.!"));
}

TEST_F (EditorHover, ClickIntoTheFieldRightAfterLeavingAKnobTypesADescription)
{
    TickRelay ticks (editor());
    pointAt (child ("Glide"), { 23, 20 });
    const auto help = dynamic_cast<MySlider&> (child ("Glide")).getTooltip();
    ASSERT_TRUE (fieldShows (help));

    // Within one tick: onto the field and a click, while the field still holds the help text.
    ticks.pause();
    ComponentHarness::movePointerOver (field(), { 600, 12 });
    clickOn (field(), { 600, 12 });
    ASSERT_TRUE (field().hasKeyboardFocus (true));
    EXPECT_EQ (field().getText(), description()); // focused: typing starts from the description
    field().moveCaretToEnd();
    field().insertTextAtCaret ("?");
    ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    ticks.resume();
    ASSERT_TRUE (ticks.pass (2));

    EXPECT_FALSE (description().contains (help));
    EXPECT_TRUE (description().endsWith ("description.?"));
    EXPECT_EQ (field().getText(), description());
}

// The texts the system writes itself are replaced by what the user types; a description of the
// user's own is edited where the click lands.
TEST_F (EditorHover, ClickIntoTheSystemsOwnDescriptionSelectsItSoTypingReplacesIt)
{
    const struct
    {
        juce::String description;
        bool replaced;
    } cases[] {
        { PresetsHandler::defaultProgramDescription, true },
        { Programs::randomProgramDescription, true },
        { StateBlob::programDescriptionOf (juce::XmlElement ("VandrelParameters"), "Warm"), true },
        { "Long echoes for the chorus, with the tape colour turned up and a little spring in the feedback", false },
    };

    pointAtNothing();
    int x = 120;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        harness.processor.presetsHandler.setProgramDescription (c.description, true);
        ASSERT_TRUE (fieldShows (c.description));

        // Each click elsewhere: two at one place would be a double click.
        clickOn (field(), { x += 60, 12 });
        ASSERT_TRUE (field().hasKeyboardFocus (true));
        type ("New");

        if (c.replaced)
        {
            EXPECT_EQ (description(), "New");
        }
        else
        {
            EXPECT_EQ (description().length(), c.description.length() + 3);
            EXPECT_TRUE (description().contains ("New"));
            EXPECT_FALSE (description().startsWith ("New"));
            EXPECT_FALSE (description().endsWith ("New"));
        }
        field().giveAwayKeyboardFocus();
    }
}

// The field shows the start of a description too long for it, also after the user has typed
// its end.
TEST_F (EditorHover, ALongDescriptionShowsItsBeginning)
{
    juce::String words;
    while (words.length() < 400)
        words << "echo " << juce::String (words.length()) << " ";
    const auto longDescription = "Begins here: " + words;

    pointAtNothing();
    harness.processor.presetsHandler.setProgramDescription (longDescription, true);
    ASSERT_TRUE (
        ComponentHarness::pumpUntil ([this] { return field().getText().startsWith ("Begins here:"); }, helpWaitMs));
    EXPECT_EQ (firstShownCharacter(), 0);

    clickOn (field(), { 200, 12 });
    ASSERT_TRUE (field().hasKeyboardFocus (true));
    field().moveCaretToEnd();
    type (" end");
    ASSERT_TRUE (description().endsWith (" end"));
    EXPECT_GT (firstShownCharacter(), 0); // while typing, the caret is in view

    field().giveAwayKeyboardFocus();
    EXPECT_TRUE (ComponentHarness::pumpUntil ([this] { return firstShownCharacter() == 0; }, helpWaitMs));
    EXPECT_TRUE (field().getText().startsWith ("Begins here:"));
    EXPECT_TRUE (description().endsWith (" end"));
}

// A description of any length costs the field only what it can show: what it draws is cut to
// its width, and the whole text a state keeps is back for editing.
TEST_F (EditorHover, AHugeDescriptionIsCutToTheFieldBeforeItIsDrawn)
{
    const auto longest = "Based on " + juce::String::repeatedString ("a very long name ", 60000);
    const auto huge = longest.substring (0, StateBlob::maxDescriptionLength);
    pointAtNothing();
    harness.processor.presetsHandler.setProgramDescription (longest, true);
    ASSERT_TRUE (
        ComponentHarness::pumpUntil ([this] { return field().getText().startsWith ("Based on "); }, helpWaitMs));

    const auto shown = field().getText();
    EXPECT_LE (shown.length(), field().getWidth());
    EXPECT_TRUE (shown.endsWith (juce::String::charToString (0x2026)));
    EXPECT_TRUE (huge.startsWith (shown.dropLastCharacters (1)));
    EXPECT_LE (field().getFont().getStringWidthFloat (shown), (float) field().getWidth());
    EXPECT_EQ (description(), huge);

    // Nothing changed: the next ticks leave the field alone.
    TickRelay ticks (editor());
    ASSERT_TRUE (ticks.pass (3));
    EXPECT_EQ (description(), huge);

    // A short description is shown whole.
    harness.processor.presetsHandler.setProgramDescription ("Short", true);
    EXPECT_TRUE (fieldShows ("Short"));
}

// What the user types or pastes stops at the longest description a state keeps, so the field never
// shows more than is saved.
TEST_F (EditorHover, TypingStopsAtTheLongestDescriptionAStateKeeps)
{
    pointAtNothing();
    harness.processor.presetsHandler.setProgramDescription ("Mine", true);
    ASSERT_TRUE (fieldShows ("Mine"));

    clickOn (field(), { 200, 12 });
    ASSERT_TRUE (field().hasKeyboardFocus (true));
    field().moveCaretToEnd();
    field().insertTextAtCaret (juce::String::repeatedString ("x", StateBlob::maxDescriptionLength));
    type ("yz");

    const auto kept = "Mine" + juce::String::repeatedString ("x", StateBlob::maxDescriptionLength - 4);
    EXPECT_EQ (field().getText(), kept);
    EXPECT_EQ (description(), kept);
}
