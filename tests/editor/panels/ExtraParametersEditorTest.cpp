/*
 * Checks ExtraParametersEditor from the outside. It checks where each child sits, which help text
 * it carries, and how its knobs and toggles stay in step with the processor's parameters in both
 * directions. It also checks that a click on a caption reaches the right control, and that undo
 * and redo from a MenuBar built on the same processor reach changes made in this panel. Tables of
 * expected names, parameter IDs, bounds and tooltips drive the checks. The fixture looks children
 * up by type and name, because a toggle and its caption label share a name.
 */
#include <gtest/gtest.h>

#include "editor/lookandfeel/MyLookAndFeelExtra.h"
#include "editor/panels/ExtraParametersEditor.h"
#include "support/ProcessorHarness.h"
#include "tests/editor/panels/MenuBarTestSupport.h"
#include "tests/engine/state/StateTestSupport.h"

using namespace MenuBarTestSupport;

namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;

// One expected child. An empty parameterID means the child is bound to no parameter.
struct Control
{
    const char* name;
    const char* parameterID;
    juce::Rectangle<int> bounds;
    const char* tooltip;
};

// As laid out for the user: knobs widened over their captions, toggles, then the caption labels.
const Control knobs[] = {
    { "Interpolation quality", "interpolation", { 10, 18, 74, 17 }, "Fractional delay interpolation algorythm" },
    { "Glide smoothing",
      "timeSmtRatio",
      { 10, 58, 74, 17 },
      "Additional smoothing of delay time gliding (as a percentage of Glide Time)" },
    { "Stair steps", "numSteps", { 90, 18, 74, 17 }, "Number of steps for the \"Stair\" Modulation Waveform" },
    { "AM Phase",
      "amLen",
      { 90, 38, 74, 17 },
      "Amplitude Modulation shape tweak (fade in/out time as a funcion of modulation period)" },
    { "Knee", "duckKnee", { 180, 18, 74, 17 }, "Ducker Knee hardness (from soft to hard)" },
};
// The toggles carry no text of their own. The caption labels below sit directly to their right, 14
// pixels on.
const Control toggles[] = {
    { "Log glide", "timeLinSmoothing", { 10, 39, 14, 14 }, "Linear or logarithmic delay time gliding" },
    { "Ext ducking side chain",
      "duckSide",
      { 180, 39, 14, 14 },
      "Enables external side-chain for the Ducker and the Sidechain Modulation Waveform" },
    { "Rectify side chain",
      "rectSCinLFO",
      { 90, 59, 14, 14 },
      "Rectify and filter the side-chain for the Sidechain Modulation Waveform (i.e. compute the envelope)" },
    { "Mono input",
      "monoInput",
      { 180, 59, 14, 14 },
      "Mix the signal to mono before feeding it into the delay (the dry signal is unaffected)" },
};
// The captions repeat their toggle's tooltip, so hovering the text shows the same help as hovering
// the box.
const Control captions[] = {
    { "Log glide", "", { 24, 39, 48, 14 }, "Linear or logarithmic delay time gliding" },
    { "Ext-SC",
      "",
      { 194, 39, 48, 14 },
      "Enables external side-chain for the Ducker and the Sidechain Modulation Waveform" },
    { "Rectify SC",
      "",
      { 104, 59, 56, 14 },
      "Rectify and filter the side-chain for the Sidechain Modulation Waveform (i.e. compute the envelope)" },
    { "Mono mix",
      "",
      { 194, 59, 48, 14 },
      "Mix the signal to mono before feeding it into the delay (the dry signal is unaffected)" },
};

// Members are initialised in declaration order. The harness must come first so that processor is
// bound before the panel is built on it and its parameter state.
class ExtraParametersEditorTest : public ::testing::Test
{
protected:
    // Children of one kind with that name (a caption label and its toggle share "Log glide").
    template <typename Kind>
    Kind& child (const juce::String& name)
    {
        // Scans only direct children and returns the first one that matches both type and name.
        for (auto* c : panel.getChildren())
            if (auto* kind = dynamic_cast<Kind*> (c); kind != nullptr && c->getName() == name)
                return *kind;
        // Throws instead of returning null. Google Test reports an exception thrown in a test body
        // as a failure of that test.
        throw std::runtime_error (("no child " + name).toStdString());
    }

    // Looks the parameter up by ID in the processor's parameter state.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }
    // Returns the value in the parameter's own range, so it compares directly with the knob's
    // minimum and maximum.
    float value (const juce::String& id) { return StateTestSupport::rawValue (processor, id); }

    ProcessorHarness harness;
    VandrelAudioProcessor& processor = harness.processor;
    // The panel is built from the same parameter state that value() reads, so edits in the panel
    // show up in value() at once.
    ExtraParametersEditor panel { processor, processor.parameters };
};

// A drag on the knob as the mouse makes it: down, a move per step of dy pixels, up.
void drag (juce::Slider& knob, float dy, int steps = 2)
{
    // A synthetic mouse event from the main mouse source. No real pointer moves.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (float y, bool dragged) {
        // Each event has its mouse-down position at (8, 8), the knob as both source and event
        // component, and one click. Only the y position and the dragged flag change between
        // events.
        return juce::MouseEvent (mouse, { 8.0f, y }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now,
                                 { 8.0f, 8.0f }, now, 1, dragged);
    };
    // The sequence is down, then steps moves, then up. This gives the knob one whole gesture, so
    // the parameter sees a single begin and end.
    knob.mouseDown (event (8.0f, false));
    for (int i = 1; i <= steps; ++i)
        knob.mouseDrag (event (8.0f + dy * (float) i, true));
    knob.mouseUp (event (8.0f + dy * (float) steps, true));
}
} // namespace

// The constructor alone must produce the layout, tooltips and knob behaviour. No resize or show is
// needed first.
TEST_F (ExtraParametersEditorTest, ControlsSitWhereTheirCaptionsAreAndCarryTheirHelp)
{
    EXPECT_EQ (panel.getName(), "Extra parameters editor");
    EXPECT_EQ (panel.getLocalBounds(), juce::Rectangle<int> (0, 0, 256, 80));
    EXPECT_NE (dynamic_cast<MyLookAndFeelExtra*> (&panel.getLookAndFeel()), nullptr);
    // Five knobs, four toggles and four captions make 13 children. An extra child would fail here
    // even if it matched no table.
    EXPECT_EQ (panel.getNumChildComponents(), 13);

    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.name);
        auto& knob = child<MySlider> (k.name);
        EXPECT_EQ (knob.getBounds(), k.bounds);
        EXPECT_EQ (knob.getTooltip(), k.tooltip);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        const auto rotary = knob.getRotaryParameters();
        // A start angle of pi and an end angle of 3 pi give one full turn of 2 pi.
        EXPECT_EQ (rotary.startAngleRadians, pi);
        EXPECT_EQ (rotary.endAngleRadians, 3.0f * pi);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_TRUE (knob.getVelocityBasedMode());
        EXPECT_EQ (knob.getVelocityThreshold(), 1);
        EXPECT_DOUBLE_EQ (knob.getVelocityOffset(), 0.03);
        EXPECT_TRUE (knob.getVelocityModeIsSwappable());
    }
    EXPECT_DOUBLE_EQ (child<MySlider> ("Interpolation quality").getVelocitySensitivity(), 4.0);
    // Compared against the float converted to double. The sensitivity is set from a float, and
    // 1.5f and 0.8f widen to their float values.
    EXPECT_DOUBLE_EQ (child<MySlider> ("Stair steps").getVelocitySensitivity(), (double) 1.5f);
    EXPECT_DOUBLE_EQ (child<MySlider> ("Knee").getVelocitySensitivity(), (double) 0.8f);

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.name);
        auto& toggle = child<juce::ToggleButton> (t.name);
        EXPECT_EQ (toggle.getBounds(), t.bounds);
        EXPECT_EQ (toggle.getTooltip(), t.tooltip);
        EXPECT_EQ (toggle.getButtonText(), "");
    }

    for (const auto& c : captions)
    {
        SCOPED_TRACE (c.name);
        auto& label = child<juce::Label> (c.name);
        EXPECT_EQ (label.getBounds(), c.bounds);
        EXPECT_EQ (label.getTooltip(), c.tooltip);
        EXPECT_EQ (label.getText(), "");
        EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());
    }
}

TEST_F (ExtraParametersEditorTest, EachControlFollowsItsParameterAndSetsIt)
{
    // The knobs are checked in turn. Each one is left at its minimum, which does not affect the
    // next knob's checks.
    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.name);
        auto& knob = child<MySlider> (k.name);
        auto& p = parameter (k.parameterID);
        // The knob's range is the parameter's own.
        EXPECT_EQ (knob.getMinimum(), p.getNormalisableRange().start);
        EXPECT_EQ (knob.getMaximum(), p.getNormalisableRange().end);

        // setValueNotifyingHost takes a normalised value. The knob must show the same point in its
        // own range, which is convertFrom0to1(0.8).
        p.setValueNotifyingHost (0.8f);
        EXPECT_FLOAT_EQ ((float) knob.getValue(), p.convertFrom0to1 (0.8f));

        // The knob set to its lowest: the parameter follows.
        knob.setValue (knob.getMinimum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (k.parameterID), p.getNormalisableRange().start);
    }

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.name);
        auto& toggle = child<juce::ToggleButton> (t.name);
        // Turning the parameter on first makes the toggle's follow visible, and gives the click a
        // known state to flip.
        parameter (t.parameterID).setValueNotifyingHost (1.0f);
        EXPECT_TRUE (toggle.getToggleState());

        // One click turns the toggle from on to off, so the parameter must read 0.
        click (toggle);
        EXPECT_EQ (value (t.parameterID), 0.0f);
    }
}

TEST_F (ExtraParametersEditorTest, ACaptionAnswersForItsControl)
{
    // getComponentAt only finds components that are visible.
    panel.setVisible (true);
    // Anywhere over a knob's caption is the knob; a toggle's caption is its label, which only
    // carries the help text: clicking it changes nothing.
    EXPECT_EQ (panel.getComponentAt (83, 26), &child<MySlider> ("Interpolation quality"));
    // AM Phase covers x 90 to 163 and y 38 to 54, so (160, 46) falls inside its right-hand part.
    EXPECT_EQ (panel.getComponentAt (160, 46), &child<MySlider> ("AM Phase"));
    // At x = 86 the point is in the gap between the first knob's right edge at 84 and the Stair
    // steps knob at 90, so the panel itself answers.
    EXPECT_EQ (panel.getComponentAt (86, 26), &panel);

    auto& caption = child<juce::Label> ("Rectify SC");
    // The Rectify SC caption spans x 104 to 159 and y 59 to 72.
    EXPECT_EQ (panel.getComponentAt (130, 66), &caption);
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (mouse, { 5.0f, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &caption, &caption, now,
                                  { 5.0f, 5.0f }, now, 1, false);
    // Called through the Component base, where the mouse handlers are public. Virtual dispatch
    // still runs the label's own overrides.
    auto& asComponent = static_cast<juce::Component&> (caption);
    asComponent.mouseDown (press);
    asComponent.mouseUp (press);
    // Whatever the click posted has run.
    ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    // The toggle was never set in this test, so the raw value stays 0 only if the click reached no
    // control.
    EXPECT_EQ (value ("rectSCinLFO"), 0.0f);
    EXPECT_FALSE (caption.isBeingEdited());
}

// The bar shares the processor's parameter state, and with it that state's undo manager. Changes
// made in this panel are therefore in the bar's undo history.
TEST_F (ExtraParametersEditorTest, TheMenuBarUndoesAndRedoesChangesMadeHere)
{
    auto script = std::make_shared<DialogScript>();
    MenuBar bar (processor, processor.parameters, std::make_unique<FakeDialogs> (script));

    auto& knob = child<MySlider> ("Glide smoothing");
    const auto knobBefore = value ("timeSmtRatio");
    drag (knob, -20.0f);
    const auto knobAfter = value ("timeSmtRatio");
    // Confirms that the upward drag raised the value, so the undo below has a real change to
    // revert.
    ASSERT_GT (knobAfter, knobBefore);
    // The parameter state records a change on its own timer; the user is never faster.
    ComponentHarness::pumpMessages (200);

    auto& toggle = child<juce::ToggleButton> ("Mono input");
    click (toggle);
    ASSERT_EQ (value ("monoInput"), 1.0f);

    auto& undo = buttonNamed (bar, "Undo button");
    auto& redo = buttonNamed (bar, "Redo button");
    const auto settle = [&] (const juce::String& id, float expected) {
        return ComponentHarness::pumpUntil ([&] { return value (id) == expected; }, 2000);
    };
    // Gives the toggle's change the same time to be recorded before Undo is pressed.
    ComponentHarness::pumpMessages (200);

    // Undo reverts the latest change first. The toggle returns to 0 while the knob keeps
    // knobAfter, and the second Undo brings the knob back.
    click (undo);
    EXPECT_TRUE (settle ("monoInput", 0.0f));
    EXPECT_EQ (value ("timeSmtRatio"), knobAfter);
    click (undo);
    EXPECT_TRUE (settle ("timeSmtRatio", knobBefore));
    // The knob's range is the parameter's own, so its value must equal the raw value after the
    // undo.
    EXPECT_EQ (knob.getValue(), knobBefore);

    // Redo replays in the original order: first the knob, then the toggle.
    click (redo);
    EXPECT_TRUE (settle ("timeSmtRatio", knobAfter));
    click (redo);
    EXPECT_TRUE (settle ("monoInput", 1.0f));
    EXPECT_TRUE (toggle.getToggleState());
}

TEST_F (ExtraParametersEditorTest, AKnobTurnedPastItsEndStopsThere)
{
    auto& knob = child<MySlider> ("Knee");
    // An upward drag of -30 must stop at Knee's top end of 1. A downward drag of +30 must stop at
    // its bottom end of 0.01.
    for (const auto& [dy, end] : { std::pair (-30.0f, 1.0f), std::pair (30.0f, 0.01f) })
    {
        // The 200 steps drive the knob far past the end of its range.
        drag (knob, dy, 200);
        EXPECT_FLOAT_EQ (value ("duckKnee"), end);
        // A further drag in the same direction must not wrap around or leave the end, which the
        // knob's stop-at-end setting requires.
        drag (knob, dy, 20);
        EXPECT_FLOAT_EQ (value ("duckKnee"), end);
    }
}
