#include <gtest/gtest.h>
#include <algorithm>

#include "editor/EditorLayout.h"
#include "editor/gauges/GaugeDrawing.h"
#include "editor/panels/ExtraParametersEditor.h"
#include "editor/panels/MenuBar.h"
#include "editor/widgets/DescriptionField.h"
#include "editor/widgets/InfoBox.h"
#include "editor/widgets/LED.h"
#include "editor/widgets/RMeter.h"
#include "engine/PluginConstants.h"
#include "support/EditorFixture.h"

using namespace EditorLayout;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

bool isOfKind (juce::Component& c, ChildKind kind)
{
    switch (kind)
    {
        case ChildKind::gauge: return dynamic_cast<GaugeDrawing*> (&c) != nullptr;
        case ChildKind::infoBox: return dynamic_cast<InfoBox*> (&c) != nullptr;
        case ChildKind::knob: return dynamic_cast<MySlider*> (&c) != nullptr;
        case ChildKind::toggle:
        case ChildKind::lockToggle: return dynamic_cast<juce::ToggleButton*> (&c) != nullptr;
        case ChildKind::button:
        case ChildKind::moreSettingsButton: return dynamic_cast<juce::TextButton*> (&c) != nullptr;
        case ChildKind::led: return dynamic_cast<LED*> (&c) != nullptr;
        case ChildKind::meter: return dynamic_cast<RMeter*> (&c) != nullptr;
        case ChildKind::descriptionField: return dynamic_cast<DescriptionField*> (&c) != nullptr;
        case ChildKind::menuBar: return dynamic_cast<MenuBar*> (&c) != nullptr;
        case ChildKind::advancedPanel: return dynamic_cast<ExtraParametersEditor*> (&c) != nullptr;
    }
    return false;
}

using EditorLayoutTest = EditorFixture;
} // namespace

TEST_F (EditorLayoutTest, ChildrenAreBuiltInTableOrderWithTheirNamesClassesAndBounds)
{
    open();
    ASSERT_EQ (editor->getNumChildComponents(), (int) children().size());

    size_t knobCount = 0;
    for (size_t i = 0; i < children().size(); ++i)
    {
        const auto& spec = children()[i];
        SCOPED_TRACE (spec.name);
        auto* c = editor->getChildComponent ((int) i);
        EXPECT_EQ (c->getName(), spec.name);
        EXPECT_TRUE (isOfKind (*c, spec.kind));

        if (spec.kind == ChildKind::knob)
        {
            // Knobs are created in the knob table's order.
            ASSERT_LT (knobCount, knobs().size());
            EXPECT_EQ (knobs()[knobCount++], &spec);
            EXPECT_EQ (c->getBounds(), enlargedKnobBounds (spec.bounds));
        }
        else
        {
            EXPECT_EQ (c->getBounds(), spec.bounds);
        }
        EXPECT_FALSE (c->isTransformed());
    }
    EXPECT_EQ (knobCount, knobs().size());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1060, 525));
}

TEST_F (EditorLayoutTest, KnobsAreEnlargedForTheirValueBox)
{
    open();
    EXPECT_EQ (knob ("Glide").getBounds(), juce::Rectangle<int> (37, 328, 46, 80));
    for (const auto* name : { "Time (ms)", "Time (Hz)", "Fine tune", "Distance (meters)" })
        EXPECT_EQ (knob (name).getBounds(), juce::Rectangle<int> (77, 129, 126, 160)) << name;
    EXPECT_EQ (knob ("Feedback").getBounds(), juce::Rectangle<int> (597, 129, 126, 160));
}

// Sweep, drag settings, suffix, and what the attachment gives: range and double-click default.
TEST_F (EditorLayoutTest, EachKnobIsSetUpFromItsRowAndItsParameter)
{
    open();
    for (const auto* row : knobs())
    {
        SCOPED_TRACE (row->name);
        auto& k = knob (row->name);
        const auto& spec = row->knob;

        const auto rotary = k.getRotaryParameters();
        const auto start = spec.arc == 1.5f ? 1.25f * pi : 1.6f * pi;
        const auto end = spec.arc == 1.5f ? 2.75f * pi : 2.4f * pi;
        ASSERT_TRUE (spec.arc == 1.5f || spec.arc == 0.8f);
        EXPECT_NEAR (rotary.startAngleRadians, start, 1.0e-5f);
        EXPECT_NEAR (rotary.endAngleRadians, end, 1.0e-5f);
        EXPECT_TRUE (rotary.stopAtEnd);

        EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_TRUE (k.getVelocityBasedMode());
        EXPECT_EQ (k.getVelocitySensitivity(), (double) spec.sensitivity);
        EXPECT_EQ (k.getVelocityThreshold(), 1);
        EXPECT_EQ (k.getVelocityOffset(), 0.03);
        EXPECT_TRUE (k.getVelocityModeIsSwappable());
        EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::NoTextBox);

        EXPECT_EQ (k.accent, spec.accent);
        EXPECT_EQ (k.reference, spec.reference);
        EXPECT_EQ (k.highlightMode, spec.highlightMode);

        auto* parameter = harness.processor.parameters.getParameter (*row->parameterID);
        ASSERT_NE (parameter, nullptr);
        const auto range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ ((float) k.getMinimum(), range.start);
        EXPECT_FLOAT_EQ ((float) k.getMaximum(), range.end);
        EXPECT_TRUE (k.isDoubleClickReturnEnabled());
        EXPECT_FLOAT_EQ ((float) k.getDoubleClickReturnValue(), range.convertFrom0to1 (parameter->getDefaultValue()));
        EXPECT_FLOAT_EQ ((float) k.getValue(), range.convertFrom0to1 (parameter->getValue()));
    }

    // Fixed suffixes; the two that follow the time unit read " ms" at the default unit.
    const std::pair<const char*, const char*> suffixes[] {
        { "Time (ms)", " ms" }, { "Glide", " s" },     { "LFO freq.", " Hz" },  { "Input gain", " dB" },
        { "Time (NN)", " NN" }, { "Fine tune", " St" }, { "Time (samples)", " smp" }, { "Distance (meters)", " m" },
        { "Time delta", " ms" }, { "Mod amount", " ms" }, { "Feedback", "" },   { "LFO speed", "" },
        { "Time (tempo)", "" },  { "Ducking threshold", " dB" },
    };
    for (const auto& [name, suffix] : suffixes)
        EXPECT_EQ (knob (name).getTextValueSuffix(), suffix) << name;
}

TEST_F (EditorLayoutTest, EveryBoundControlFollowsAndSetsItsParameter)
{
    open();
    auto& parameters = harness.processor.parameters;

    for (const auto* id : attachmentOrder())
    {
        SCOPED_TRACE (id->toStdString());
        auto* parameter = parameters.getParameter (*id);
        ASSERT_NE (parameter, nullptr);

        const auto* knobSpec = [id]() -> const ChildSpec* {
            for (const auto* k : knobs())
                if (*k->parameterID == *id)
                    return k;
            return nullptr;
        }();

        parameter->setValueNotifyingHost (0.75f);
        if (knobSpec != nullptr)
        {
            auto& k = knob (knobSpec->name);
            EXPECT_NEAR (k.valueToProportionOfLength (k.getValue()), parameter->getValue(), 1.0e-4);
            k.setValue (k.getMinimum(), juce::sendNotificationSync);
            EXPECT_EQ (parameter->getValue(), 0.0f);
        }
        else
        {
            const ChildSpec* toggle = nullptr;
            for (const auto& c : children())
                if (c.parameterID != nullptr && *c.parameterID == *id)
                    toggle = &c;
            ASSERT_NE (toggle, nullptr);
            auto& button = dynamic_cast<juce::Button&> (child (toggle->name));
            EXPECT_TRUE (button.getToggleState());
            button.setToggleState (false, juce::sendNotificationSync);
            EXPECT_EQ (parameter->getValue(), 0.0f);
        }
    }

    // The advanced panel's nine and the note priority have no control here.
    for (const auto& id : { ParamIDs::interpolation, ParamIDs::timeSmtRatio, ParamIDs::numSteps, ParamIDs::amLen,
                            ParamIDs::duckKnee, ParamIDs::timeLinSmoothing, ParamIDs::duckSide,
                            ParamIDs::rectSCinLFO, ParamIDs::monoInput, ParamIDs::voicesteal })
        EXPECT_EQ (std::count_if (attachmentOrder().begin(), attachmentOrder().end(),
                                  [&id] (const juce::String* bound) { return *bound == id; }),
                   0)
            << id;
}

// The orders the rows cannot carry are lists: each names every row it concerns, once.
TEST (EditorLayoutTables, OrderListsNameEachOfTheirRowsOnce)
{
    for (const auto& row : children())
    {
        SCOPED_TRACE (row.name);
        const auto attachments =
            std::count_if (attachmentOrder().begin(), attachmentOrder().end(), [&row] (const juce::String* id) {
                return row.parameterID != nullptr && *id == *row.parameterID;
            });
        EXPECT_EQ (attachments, row.parameterID != nullptr ? 1 : 0);

        const auto texts = std::count_if (helpTexts().begin(), helpTexts().end(), [&row] (const HelpText& help) {
            return juce::String (help.control) == row.name;
        });
        EXPECT_EQ (texts, row.helpText != nullptr ? 1 : 0);
    }

    for (const auto* id : attachmentOrder())
        EXPECT_NE (findBoundTo (*id), nullptr) << *id;
    for (const auto& help : helpTexts())
        EXPECT_NE (help.text, nullptr) << help.control;
}

// Names in the other lists are rows of the kind the list needs.
TEST (EditorLayoutTables, ListsNameRowsOfTheirKind)
{
    auto expectKind = [] (const char* name, std::initializer_list<ChildKind> kinds) {
        const auto* row = findChild (name);
        ASSERT_NE (row, nullptr) << name;
        EXPECT_NE (std::find (kinds.begin(), kinds.end(), row->kind), kinds.end()) << name;
    };

    for (const auto& spec : gauges())
        expectKind (spec.name, { ChildKind::gauge });
    for (const auto& link : probes())
        expectKind (link.display, { ChildKind::led, ChildKind::meter });
    for (const auto& group : groups())
        for (const auto& list : { group.members, group.dependents })
            for (const auto* name : list)
                expectKind (name, { ChildKind::knob });
    for (const auto* name : timeKnobsByUnit())
        expectKind (name, { ChildKind::knob });
}

TEST (EditorLayoutTables, EveryRoleIsOnExactlyOneRow)
{
    for (int i = 0; i < (int) Role::numRoles; ++i)
    {
        const auto hasRole = [i] (const ChildSpec& row) { return row.role == (Role) i; };
        EXPECT_EQ (std::count_if (children().begin(), children().end(), hasRole), 1) << "role " << i;
    }
}

TEST_F (EditorLayoutTest, EveryRoleFindsTheChildOfItsRow)
{
    open();
    for (int i = 0; i < (int) Role::numRoles; ++i)
    {
        const auto index = indexOf ((Role) i);
        ASSERT_LT (index, children().size()) << "role " << i;
        EXPECT_EQ (editor->findChild ((Role) i), editor->getChildComponent ((int) index)) << "role " << i;
    }

    // A few, written out.
    const std::pair<Role, const char*> named[] {
        { Role::timeUnitKnob, "Time unit" },
        { Role::lfoSpeedKnob, "LFO speed" },
        { Role::saturationTypeKnob, "Saturation type" },
        { Role::extraEditor, "Additional params" },
        { Role::lockButton, "DW Lock" },
        { Role::descriptionEditor, "Program description" },
    };
    for (const auto& [role, name] : named)
        EXPECT_EQ (editor->findChild (role), &child (name)) << name;
}

TEST_F (EditorLayoutTest, HelpTextsAreSetOnExactlyTheirControls)
{
    open();
    juce::StringArray withText;
    for (auto* c : editor->getChildren())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (c); client != nullptr && client->getTooltip().isNotEmpty())
            withText.add (c->getName());

    juce::StringArray expected;
    for (const auto& help : helpTexts())
    {
        expected.add (help.control);
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (child (help.control)).getTooltip(), help.text) << help.control;
    }
    withText.sort (false);
    expected.sort (false);
    EXPECT_EQ (withText, expected);

    // Texts with quotes and signs, verbatim.
    EXPECT_EQ (knob ("Level delta").getTooltip(),
               "Level difference between channels (aka \"pan\"; absolute values > 1 bring back the channel with "
               "inverted polarity; dry signal is unaffected)");
    EXPECT_EQ (knob ("Saturation type").getTooltip(),
               "Saturation type. Realistic effects are achieved by setting a Saturation Amount <= 0.5 and Routing = "
               "\"fbk+out\".");
    EXPECT_EQ (dynamic_cast<juce::Button&> (child ("DW Lock")).getTooltip(), "Dry/Wet Lock (useful when browsing presets)");
}

TEST_F (EditorLayoutTest, GroupsHoldTheirKnobs)
{
    open();
    // Filled in table order, the feedback group before the filter group.
    ASSERT_EQ (groups().size(), 6u);
    EXPECT_EQ (groups()[4].group, feedbackGroup);
    EXPECT_EQ (groups()[5].group, filterGroup);

    int memberships = 0;
    for (const auto& g : groups())
        for (const auto& list : { g.members, g.dependents })
            for (const auto* name : list)
            {
                EXPECT_NE (editor->findKnob (name), nullptr) << name;
                ++memberships;
            }
    EXPECT_EQ (memberships, 7 + 5 + 2 + 3 + 2 + 3);
}

TEST_F (EditorLayoutTest, ButtonsAndFieldStartAsSetUp)
{
    open();
    for (const auto* name : { "MIDI to Test", "MIDI to Tap", "Mute", "LFO sync", "Test", "Tap tempo", "DW Lock" })
        EXPECT_EQ (dynamic_cast<juce::Button&> (child (name)).getButtonText(), "") << name;

    auto& more = dynamic_cast<juce::TextButton&> (child ("More settings"));
    EXPECT_EQ (more.getButtonText(), ">");
    EXPECT_EQ (more.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff808080u);
    EXPECT_EQ (more.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff808080u);

    auto& field = dynamic_cast<juce::TextEditor&> (child ("Program description"));
    EXPECT_FALSE (field.isMultiLine());
    EXPECT_FALSE (field.isReadOnly());
    EXPECT_EQ (field.getText(), "Current settings are based on the default program. Click here to enter a description.");
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId).getARGB(), 0x80ffffffu);
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId })
        EXPECT_EQ (field.findColour (id).getAlpha(), 0);

    EXPECT_NE (dynamic_cast<MyLookAndFeel*> (&editor->getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<MyLookAndFeelLock*> (&child ("DW Lock").getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<MyLookAndFeel*> (&knob ("Glide").getLookAndFeel()), nullptr);
}

TEST_F (EditorLayoutTest, GaugesAreCentredAndTypedWithTheProcessorsRate)
{
    open();
    const struct
    {
        const char* name;
        int type;
        float x, y;
    } expected[] { { "Time gauge", 4, 116.0f, 118.5f }, { "Feedback gauge", 1, 116.0f, 118.5f }, { "DryWet gauge", 0, 116.0f, 119.0f } };

    for (const auto& e : expected)
    {
        auto& gauge = dynamic_cast<GaugeDrawing&> (child (e.name));
        EXPECT_EQ (gauge.getType(), e.type) << e.name;
        EXPECT_EQ (gauge.getCentre(), juce::Point<float> (e.x, e.y)) << e.name;
    }
    EXPECT_EQ (dynamic_cast<GaugeDrawing&> (child ("Time gauge")).getSampleRate(), 48000.0);
}
