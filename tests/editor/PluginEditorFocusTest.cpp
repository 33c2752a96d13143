#include <gtest/gtest.h>

#include "editor/ResizableEditorWrapper.h"
#include "editor/widgets/KeyboardFocus.h"
#include "editor/widgets/MySlider.h"
#include "support/ComponentHarness.h"
#include "support/WindowedEditorFixture.h"

// Where the keys go: only into a text field the user clicked or tabbed into, also when the window
// is told late that it has the focus (JUCE then hands the focus back to what had it before).
namespace
{
void forEachComponent (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    visit (root);
    for (auto* child : root.getChildren())
        forEachComponent (*child, visit);
}

struct EditorFocus : WindowedEditorFixture
{
    juce::ComponentPeer& peer() { return *wrapper->getPeer(); }
    float value (const char* id) { return harness.processor.parameters.getRawParameterValue (id)->load(); }
    // A click, and what it posted.
    void clickOn (juce::Component& component, juce::Point<int> local)
    {
        WindowedEditorFixture::clickOn (component, local);
        ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    }

    // Keys as the window system delivers them; whether anything used each one.
    bool press (const juce::KeyPress& key)
    {
        const auto used = peer().handleKeyPress (key);
        EXPECT_TRUE (ComponentHarness::dispatchPostedMessages());
        return used;
    }

    void type (const juce::String& text)
    {
        for (const auto c : text)
            press (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
    }
};
} // namespace

TEST_F (EditorFocus, OnlyTextFieldsTakeTheKeyboardFocus)
{
    // A value box as the pointer shows it: a text field too.
    auto& knob = dynamic_cast<MySlider&> (child ("Feedback"));
    knob.showValueBox (true);
    ASSERT_NE (knob.findValueBox(), nullptr);

    int textFields = 0;
    forEachComponent (*wrapper, [&textFields] (juce::Component& c) {
        if (KeyboardFocus::takesText (c))
        {
            ++textFields;
            EXPECT_TRUE (c.getWantsKeyboardFocus()) << c.getName();
            return;
        }
        // What lies inside a text field is JUCE's own.
        for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
            if (KeyboardFocus::takesText (*p))
                return;
        EXPECT_FALSE (c.getWantsKeyboardFocus()) << c.getName();
        EXPECT_FALSE (c.getMouseClickGrabsKeyboardFocus()) << c.getName();
    });
    EXPECT_EQ (textFields, 2); // the description and the value box
}

// Return on a focused switch clicked it; after a click on a blank spot JUCE gave the focus to the
// first control that took it, UNDO, and Return undid the last change.
TEST_F (EditorFocus, KeysThatNoTextFieldWantsChangeNothing)
{
    clickOn (child ("Mute"), { 11, 11 });
    ASSERT_EQ (value ("mute"), 1.0f);

    const struct
    {
        const char* what;
        juce::Component* clicked;
        juce::Point<int> at;
    } clicks[] {
        { "the Mute switch, clicked last", nullptr, {} },
        { "a blank spot", &editor(), { 400, 40 } },
        { "the Feedback knob", &child ("Feedback"), { 63, 62 } },
        { "the menu bar's name", &child ("Menu bar"), { 400, 15 } },
        { "the reset button", &wrapper->getResetButton(), { 5, 5 } },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        if (c.clicked != nullptr)
            clickOn (*c.clicked, c.at);
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
        for (const auto& key : { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey),
                                 juce::KeyPress (juce::KeyPress::rightKey) })
            EXPECT_FALSE (press (key)) << key.getTextDescription();
        EXPECT_EQ (value ("mute"), 1.0f);
        EXPECT_EQ (value ("feedback"), 0.0f);
    }
}

// A window that gets the focus with nothing focused in it lets JUCE look for the first control
// that takes the focus: with buttons out of the way, that would be the description, and a Space
// meant for the host would replace it.
TEST_F (EditorFocus, AWindowActivatedWithNothingFocusedFocusesNothing)
{
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    peer().handleFocusGain();

    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    EXPECT_FALSE (press (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (field().getText(), description());
}

// The window learns that it has the focus after a click has already put it somewhere (as under a
// window manager): the focus stays where the click put it.
TEST_F (EditorFocus, ALateFocusInKeepsTheValueBoxTheClickOpened)
{
    clickOn (field(), { 300, 12 });
    ASSERT_TRUE (field().hasKeyboardFocus (true));
    // The user goes to another window, and comes back with a click into a value box.
    peer().handleFocusLoss();

    auto& knob = dynamic_cast<MySlider&> (child ("Feedback"));
    knob.showValueBox (true);
    auto* box = knob.findValueBox();
    ASSERT_NE (box, nullptr);
    clickOn (*box, box->getLocalBounds().getCentre());
    ASSERT_TRUE (box->isBeingEdited());
    peer().handleFocusGain();

    EXPECT_TRUE (box->hasKeyboardFocus (true));
    type ("0.25");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (value ("feedback"), 0.25f);
}

TEST_F (EditorFocus, ALateFocusInKeepsTheCaretWhereTheClickPutIt)
{
    harness.processor.presetsHandler.setProgramDescription ("typed words", false);
    ASSERT_TRUE (ComponentHarness::pumpUntil ([this] { return field().getText() == "typed words"; }, 1000));
    clickOn (field(), { 300, 12 });
    peer().handleFocusLoss();

    // Right of the text: the caret goes to its end.
    clickOn (field(), { 500, 12 });
    peer().handleFocusGain();
    type (" too");

    EXPECT_EQ (description(), "typed words too");
}
