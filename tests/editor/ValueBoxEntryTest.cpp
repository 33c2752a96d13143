#include <gtest/gtest.h>

#include "editor/panels/ExtraParametersEditor.h"
#include "support/EditorFixture.h"
#include "support/TypedTexts.h"
#include "support/WindowedEditorFixture.h"

#include <vector>

// What a user types into a knob's value box: the text the box shows, with or without its unit and
// blanks, sets the value that shows it; a text that is no value changes nothing, and the box shows
// the value again. Every knob of the main editor and of its advanced panel.

namespace
{
struct BoundKnob
{
    MySlider* knob;
    juce::RangedAudioParameter* parameter;
};

juce::String shownText (MySlider& knob)
{
    return knob.getTextFromValue (knob.getValue());
}

// Typed over the box's whole text, key by key, then taken.
void typeInto (MySlider& knob, const juce::String& text)
{
    knob.showValueBox (true);
    auto* box = knob.findValueBox();
    ASSERT_NE (box, nullptr);
    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    for (const auto c : text)
        editor->keyPressed (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
    // What Return does, without the trip through the message queue that the text field takes.
    box->hideEditor (false);
}

class ValueBoxEntry : public EditorFixture
{
protected:
    void SetUp() override { open(); }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *harness.processor.parameters.getParameter (id);
    }

    // Every knob bound to a parameter: the main editor's, then the advanced panel's.
    std::vector<BoundKnob> boundKnobs()
    {
        std::vector<BoundKnob> found;
        for (const auto* spec : EditorLayout::knobs())
            if (spec->parameterID != nullptr)
                found.push_back ({ &knob (spec->name), &parameter (*spec->parameterID) });

        auto& panel = dynamic_cast<ExtraParametersEditor&> (child ("Additional params"));
        for (const auto& spec : ExtraParametersEditor::controlTable())
            if (spec.isKnob)
                for (auto* c : panel.getChildren())
                    if (auto* panelKnob = dynamic_cast<MySlider*> (c);
                        panelKnob != nullptr && c->getName() == spec.name)
                        found.push_back ({ panelKnob, &parameter (spec.parameterID) });
        return found;
    }
};
} // namespace

TEST_F (ValueBoxEntry, TheShownTextTypedBackSetsTheValueThatShowsIt)
{
    const auto knobs = boundKnobs();
    // 32 in the main editor (the hidden time knobs among them), 5 in the advanced panel.
    ASSERT_EQ (knobs.size(), 37u);

    for (const auto& bound : knobs)
    {
        auto& knob = *bound.knob;
        auto& parameter = *bound.parameter;
        for (const auto value : TypedTexts::sampledValues (parameter))
        {
            parameter.setValueNotifyingHost (value);
            const auto shown = shownText (knob);
            // Typed from elsewhere, so that only a text read as that value brings it back.
            const auto elsewhere = parameter.getValue() < 0.5f ? 1.0f : 0.0f;

            for (const auto& typed : TypedTexts::waysToType (shown, knob.getTextValueSuffix()))
            {
                parameter.setValueNotifyingHost (elsewhere);
                typeInto (knob, typed);
                EXPECT_EQ (shownText (knob), shown) << knob.getName() << ": typed \"" << typed << "\"";
                EXPECT_EQ (knob.findValueBox()->getText(), shown) << knob.getName();
            }
        }
    }
}

TEST_F (ValueBoxEntry, ATextThatIsNoValueChangesNothingAndTheBoxShowsTheValueAgain)
{
    for (const auto& bound : boundKnobs())
    {
        auto& knob = *bound.knob;
        auto& parameter = *bound.parameter;
        // Neither an end nor a default, where a text read as 0 or as the first choice would not show.
        parameter.setValueNotifyingHost (0.37f);
        const auto before = parameter.getValue();
        const auto shown = shownText (knob);

        auto texts = TypedTexts::malformed();
        // Two values, and the unit alone or twice.
        texts.add (shown + " " + shown);
        const auto unit = knob.getTextValueSuffix().trim();
        if (unit.isNotEmpty())
            texts.addArray ({ unit, shown + " " + unit });

        for (const auto& typed : texts)
        {
            typeInto (knob, typed);
            EXPECT_EQ (parameter.getValue(), before) << knob.getName() << ": typed \"" << typed << "\"";
            EXPECT_EQ (knob.findValueBox()->getText(), shown) << knob.getName() << ": typed \"" << typed << "\"";
        }
    }
}

TEST_F (ValueBoxEntry, ReadsTheTimeUnitsOfTheDeltaAndModulationKnobs)
{
    // Their unit follows the time unit: each unit's own is a value, another unit's is not.
    const struct
    {
        int unit;
        const char* typed;
        bool isValue; // 120; else nothing changes
    } cases[] = {
        { 2, "120 ms", true }, { 2, "120ms", true },   { 2, "120", true },          { 2, "120 Hz", false },
        { 4, "120 Hz", true }, { 4, "120 hz", true },  { 4, "120 ms", false },      { 3, "120 %.", true },
        { 0, "120 dm", true }, { 1, "120 smp", true }, { 1, "120 smp smp", false },
    };

    for (const auto* id : { "timeDelta", "timeModAmt" })
    {
        auto& shownBy = knob (EditorLayout::findBoundTo (id)->name);
        for (const auto& c : cases)
        {
            set ("timeUnit", (float) c.unit);
            set (id, 120.0f);
            const auto at120 = shownText (shownBy);
            set (id, 7.0f);
            const auto before = shownText (shownBy);

            typeInto (shownBy, c.typed);
            EXPECT_EQ (shownText (shownBy), c.isValue ? at120 : before)
                << id << ", unit " << c.unit << ", typed \"" << c.typed << "\"";
        }
    }
}

namespace
{
struct WindowedValueBox : WindowedEditorFixture
{
    juce::ComponentPeer& peer() { return *wrapper->getPeer(); }
    float feedback() { return harness.processor.parameters.getRawParameterValue ("feedback")->load(); }

    // The Feedback knob's value box, shown as the pointer shows it.
    juce::Label& valueBox()
    {
        auto& knob = dynamic_cast<MySlider&> (child ("Feedback"));
        knob.showValueBox (true);
        return *knob.findValueBox();
    }

    void click (juce::Component& component, juce::Point<int> local)
    {
        clickOn (component, local);
        ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    }

    // Keys as the window system delivers them.
    void type (const juce::String& text)
    {
        for (const auto c : text)
            peer().handleKeyPress (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
        peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    }
};
} // namespace

// Ardour opened the box on a double click: JUCE's text field selected the word under the second
// click, "250" of "0.250", and "0.3" typed over it left "0.0.3", which set Feedback to 0.
TEST_F (WindowedValueBox, ADoubleClickSelectsTheWholeValue)
{
    harness.set ("feedback", 0.25f);
    auto& box = valueBox();
    ASSERT_EQ (box.getText(), "0.250");

    // On the digits after the point.
    const juce::Point<int> onTheFraction { box.getWidth() / 2 + 8, box.getHeight() / 2 };
    click (box, onTheFraction);
    click (box, onTheFraction);
    auto* text = box.getCurrentTextEditor();
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->getHighlightedText(), "0.250");

    type ("0.3");
    EXPECT_EQ (box.getText(), "0.300");
    EXPECT_NEAR (feedback(), 0.3f, 1.0e-6f);
}

TEST_F (WindowedValueBox, KeysThatTypeNoValueChangeNothing)
{
    harness.set ("feedback", 0.25f);
    auto& box = valueBox();
    click (box, box.getLocalBounds().getCentre());
    ASSERT_TRUE (box.isBeingEdited());

    type ("0.0.3");
    EXPECT_EQ (feedback(), 0.25f);
    EXPECT_FALSE (box.isBeingEdited());
    EXPECT_EQ (box.getText(), "0.250");
}
