#include <gtest/gtest.h>

#include "editor/ResizableEditorWrapper.h"
#include "editor/widgets/KeyboardFocus.h"
#include "editor/widgets/MySlider.h"
#include "editor/widgets/WindowFocusMemory.h"
#include "support/ComponentHarness.h"
#include "support/WindowedEditorFixture.h"
#include "support/XDisplay.h"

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

    // A click as JUCE takes it from the X server: the window grabs the server's focus first.
    // Nothing it posted is dealt with yet, as when a host acts on the same click.
    void clickFromTheServer (juce::Component& component, juce::Point<int> local)
    {
        ASSERT_TRUE (ComponentHarness::movePointerOver (component, local));
        peer().toFront (true);
        WindowedEditorFixture::clickOn (component, local);
    }

    bool windowHasFocus()
    {
        return XDisplay::focusIsWithin ((unsigned long) (juce::pointer_sized_uint) peer().getNativeHandle());
    }

    // The Feedback knob's value box, shown as the pointer shows it.
    juce::Label& valueBox()
    {
        auto& knob = dynamic_cast<MySlider&> (child ("Feedback"));
        knob.showValueBox (true);
        return *knob.findValueBox();
    }

    // The user's own description, which a click edits where it lands.
    void describe (const juce::String& text)
    {
        harness.processor.presetsHandler.setProgramDescription (text, false);
        ASSERT_TRUE (ComponentHarness::pumpUntil ([this, text] { return field().getText() == text; }, 1000));
    }
};

// Another program's window (the host's own), which takes the X server's keyboard focus as a
// window manager gives it; keys that reach it are lost.
class HostWindow
{
public:
    HostWindow() : window (XDisplay::createWindow (100, 700, 300, 100)) {}
    ~HostWindow() { XDisplay::destroyWindow (window); }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    void takeFocus() { XDisplay::setFocus (window); }
    bool hasFocus() const { return XDisplay::focusIsWithin (window); }
    static juce::Point<int> centre() { return { 250, 750 }; }

private:
    const unsigned long window;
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

// Ardour's plug-in window, activated by the window manager for the same click, takes the X
// server's focus back just after JUCE took it for the click: the window takes it back, and what
// the user types reaches the field. JUCE learns of the loss, or (the host quicker than the
// window's focus-in) never learns that the window had the focus.
struct FocusTakenAfterAClick
{
    const char* name;
    bool intoValueBox; // else into the description
    bool windowLearnsOfTheLoss;
};

void PrintTo (const FocusTakenAfterAClick& taken, std::ostream* out)
{
    *out << taken.name;
}

class FocusTakenByTheHost : public EditorFocus, public testing::WithParamInterface<FocusTakenAfterAClick>
{
};

TEST_P (FocusTakenByTheHost, TheTypedKeysReachTheClickedField)
{
    HostWindow host;
    if (GetParam().intoValueBox)
    {
        auto& box = valueBox();
        clickFromTheServer (box, box.getLocalBounds().getCentre());
    }
    else
    {
        describe ("typed words");
        // Right of the text: the caret goes to its end.
        clickFromTheServer (field(), { 500, 12 });
    }
    ASSERT_TRUE (windowHasFocus());

    host.takeFocus();
    if (GetParam().windowLearnsOfTheLoss)
        peer().handleFocusLoss();
    ComponentHarness::pumpUntil ([this] { return windowHasFocus(); }, 2 * WindowFocusMemory::takeBackPeriodMs);

    if (GetParam().intoValueBox)
    {
        XDisplay::typeText ("0.25");
        XDisplay::pressKey ("Return");
        EXPECT_TRUE (ComponentHarness::pumpUntil ([this] { return value ("feedback") == 0.25f; }, 3000))
            << value ("feedback");
    }
    else
    {
        XDisplay::typeText (" too");
        EXPECT_TRUE (ComponentHarness::pumpUntil ([this] { return description() == "typed words too"; }, 3000))
            << description();
    }
}

INSTANTIATE_TEST_SUITE_P (EditorFocus, FocusTakenByTheHost,
                          testing::Values (FocusTakenAfterAClick { "ValueBox", true, true },
                                           FocusTakenAfterAClick { "ValueBoxUnaware", true, false },
                                           FocusTakenAfterAClick { "Description", false, true },
                                           FocusTakenAfterAClick { "DescriptionUnaware", false, false }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// The window takes the focus back for a click into a text field only, once, and only while the
// user still points at the field: otherwise the focus is the host's to give.
TEST_F (EditorFocus, TheHostKeepsTheFocusWhereTheUserLeftTheField)
{
    HostWindow host;
    const auto waitOutTheClick = [] { ComponentHarness::pumpMessages (WindowFocusMemory::takeBackPeriodMs + 300); };

    {
        SCOPED_TRACE ("a click on a knob");
        clickFromTheServer (child ("Feedback"), { 63, 62 });
        host.takeFocus();
        waitOutTheClick();
        EXPECT_TRUE (host.hasFocus());
    }
    {
        SCOPED_TRACE ("the pointer gone to the host's window");
        clickFromTheServer (field(), { 300, 12 });
        ASSERT_TRUE (ComponentHarness::movePointerTo (HostWindow::centre()));
        host.takeFocus();
        waitOutTheClick();
        EXPECT_TRUE (host.hasFocus());
    }
    {
        SCOPED_TRACE ("the host taking it a second time");
        clickFromTheServer (field(), { 300, 12 });
        host.takeFocus();
        ASSERT_TRUE (
            ComponentHarness::pumpUntil ([this] { return windowHasFocus(); }, WindowFocusMemory::takeBackPeriodMs));
        host.takeFocus();
        waitOutTheClick();
        EXPECT_TRUE (host.hasFocus());
    }
}
