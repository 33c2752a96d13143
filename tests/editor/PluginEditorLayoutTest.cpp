/*
 * Checks that the editor built by EditorFixture matches the layout tables in EditorLayout:
 * children(), knobs(), attachmentOrder(), helpTexts(), groups(), gauges(), probes() and
 * timeKnobsByUnit(). Each TEST_F calls open() first and then compares the editor's children with
 * the table rows by index, name, class and bounds. The plain TEST cases check the tables against
 * each other without building an editor. Bindings are checked both ways: the test moves a
 * parameter in harness.processor.parameters and reads the control, then moves the control and
 * reads the parameter. A few hard-coded rows check chosen entries, so an edit that keeps the
 * tables consistent with each other still shows up.
 */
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
// Rotary angles below are written as multiples of pi.
constexpr float pi = juce::MathConstants<float>::pi;

// Maps a table kind to the class a built child of that kind must have, tested with dynamic_cast.
// toggle and lockToggle share ToggleButton, and button and moreSettingsButton share TextButton, so
// these pairs cannot tell each other apart.
bool isOfKind (juce::Component& c, ChildKind kind)
{
    switch (kind)
    {
        case ChildKind::gauge:
            return dynamic_cast<GaugeDrawing*> (&c) != nullptr;
        case ChildKind::infoBox:
            return dynamic_cast<InfoBox*> (&c) != nullptr;
        case ChildKind::knob:
            // Knobs must be MySlider, because later tests read its accent, reference and
            // highlightMode fields.
            return dynamic_cast<MySlider*> (&c) != nullptr;
        case ChildKind::toggle:
        case ChildKind::lockToggle:
            return dynamic_cast<juce::ToggleButton*> (&c) != nullptr;
        case ChildKind::button:
        case ChildKind::moreSettingsButton:
            return dynamic_cast<juce::TextButton*> (&c) != nullptr;
        case ChildKind::led:
            return dynamic_cast<LED*> (&c) != nullptr;
        case ChildKind::meter:
            return dynamic_cast<RMeter*> (&c) != nullptr;
        case ChildKind::descriptionField:
            return dynamic_cast<DescriptionField*> (&c) != nullptr;
        case ChildKind::menuBar:
            return dynamic_cast<MenuBar*> (&c) != nullptr;
        case ChildKind::advancedPanel:
            return dynamic_cast<ExtraParametersEditor*> (&c) != nullptr;
    }
    // Reached only for a kind value that matches no case, which then counts as a mismatch.
    return false;
}

using EditorLayoutTest = EditorFixture;
} // namespace

TEST_F (EditorLayoutTest, ChildrenAreBuiltInTableOrderWithTheirNamesClassesAndBounds)
{
    // open() builds the editor; each fixture test must call it before touching editor or knob().
    open();
    // Equal counts mean every child comes from exactly one row, with nothing extra and nothing
    // left out.
    ASSERT_EQ (editor->getNumChildComponents(), (int) children().size());

    size_t knobCount = 0;
    // The same index walks the table and the editor's children, so the stacking order must equal
    // the table order.
    for (size_t i = 0; i < children().size(); ++i)
    {
        const auto& spec = children()[i];
        // Names the row in any failure message from this iteration.
        SCOPED_TRACE (spec.name);
        auto* c = editor->getChildComponent ((int) i);
        EXPECT_EQ (c->getName(), spec.name);
        EXPECT_TRUE (isOfKind (*c, spec.kind));

        // knobs() holds pointers into children(), so comparing with &spec checks that the knob
        // table lists the knob rows in the same sequence as children().
        if (spec.kind == ChildKind::knob)
        {
            // Knobs are created in the knob table's order.
            ASSERT_LT (knobCount, knobs().size());
            EXPECT_EQ (knobs()[knobCount++], &spec);
            // Knobs are not placed at their row's bounds but at enlargedKnobBounds of them; every
            // other kind uses the row's bounds as they stand.
            EXPECT_EQ (c->getBounds(), enlargedKnobBounds (spec.bounds));
        }
        else
        {
            EXPECT_EQ (c->getBounds(), spec.bounds);
        }
        // At design size no child carries a transform; scaling is done by the wrapper, not here.
        EXPECT_FALSE (c->isTransformed());
    }
    // After the loop, every knob table entry must have been matched by some knob row.
    EXPECT_EQ (knobCount, knobs().size());
    // The editor sits at the design size, 1060 x 525.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1060, 525));

    // A few children written out, by their place in the stacking order (the last one included).
    const struct
    {
        int index;
        const char* name;
        ChildKind kind;
        juce::Rectangle<int> bounds;
    } written[] {
        { 0, "DryWet gauge", ChildKind::gauge, { 804, 72, 232, 208 } },
        { 3, "Details panel", ChildKind::infoBox, { 280, 110, 240, 80 } },
        { 4, "Time (ms)", ChildKind::knob, { 77, 129, 126, 160 } },
        { 27, "MIDI to Test", ChildKind::toggle, { 359, 219, 22, 22 } },
        { 37, "LFO speed", ChildKind::knob, { 377, 328, 46, 80 } },
        { 41, "Menu bar", ChildKind::menuBar, { 0, 0, 1060, 30 } },
        { 46, "More settings", ChildKind::moreSettingsButton, { 500, 113, 17, 17 } },
        { 50, "Ducking amount", ChildKind::knob, { 817, 328, 46, 80 } },
        { 52, "Program description", ChildKind::descriptionField, { 16, 500, 968, 25 } },
    };
    // The knob rows here hold bounds after enlargement, for example "Time (ms)" at 77, 129, 126,
    // 160. Index 52 being the last child means there are 53 children.
    for (const auto& w : written)
    {
        auto* c = editor->getChildComponent (w.index);
        // ASSERT returns from the whole test body, so a missing child stops all the remaining
        // rows.
        ASSERT_NE (c, nullptr) << w.name;
        EXPECT_EQ (c->getName(), w.name);
        EXPECT_TRUE (isOfKind (*c, w.kind)) << w.name;
        EXPECT_EQ (c->getBounds(), w.bounds) << w.name;
    }
}

// Glide keeps a 46 x 80 box. The four time knobs share one 126 x 160 rectangle, and the visibility
// checks later show which of them are hidden.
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
        // Both sweeps are centred on 2 pi. An arc of 1.5 runs from (2 - 0.75) pi = 1.25 pi to 2.75
        // pi, and an arc of 0.8 runs from 1.6 pi to 2.4 pi.
        const auto start = spec.arc == 1.5f ? 1.25f * pi : 1.6f * pi;
        const auto end = spec.arc == 1.5f ? 2.75f * pi : 2.4f * pi;
        // Only these two arcs are allowed, so the two-way choice above covers every row.
        ASSERT_TRUE (spec.arc == 1.5f || spec.arc == 0.8f);
        EXPECT_NEAR (rotary.startAngleRadians, start, 1.0e-5f);
        EXPECT_NEAR (rotary.endAngleRadians, end, 1.0e-5f);
        EXPECT_TRUE (rotary.stopAtEnd);

        EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_TRUE (k.getVelocityBasedMode());
        EXPECT_EQ (k.getVelocitySensitivity(), (double) spec.sensitivity);
        // The threshold of 1 and offset of 0.03 are the same for every knob; only the sensitivity
        // comes from the row.
        EXPECT_EQ (k.getVelocityThreshold(), 1);
        EXPECT_EQ (k.getVelocityOffset(), 0.03);
        EXPECT_TRUE (k.getVelocityModeIsSwappable());
        EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::NoTextBox);

        EXPECT_EQ (k.accent, spec.accent);
        EXPECT_EQ (k.reference, spec.reference);
        EXPECT_EQ (k.highlightMode, spec.highlightMode);

        // Every knob row must carry a parameter ID, because it is dereferenced without a null
        // check.
        auto* parameter = harness.processor.parameters.getParameter (*row->parameterID);
        ASSERT_NE (parameter, nullptr);
        const auto range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ ((float) k.getMinimum(), range.start);
        EXPECT_FLOAT_EQ ((float) k.getMaximum(), range.end);
        EXPECT_TRUE (k.isDoubleClickReturnEnabled());
        // getDefaultValue is normalised to 0..1, so convertFrom0to1 turns it into the real value a
        // double-click returns to.
        EXPECT_FLOAT_EQ ((float) k.getDoubleClickReturnValue(), range.convertFrom0to1 (parameter->getDefaultValue()));
        // The knob opens at the parameter's current value, converted the same way.
        EXPECT_FLOAT_EQ ((float) k.getValue(), range.convertFrom0to1 (parameter->getValue()));
    }

    // Fixed suffixes; the two that follow the time unit read " ms" at the default unit.
    const std::pair<const char*, const char*> suffixes[] {
        { "Time (ms)", " ms" },       { "Glide", " s" },
        { "LFO freq.", " Hz" },       { "Input gain", " dB" },
        { "Time (NN)", " NN" },       { "Fine tune", " St" },
        { "Time (samples)", " smp" }, { "Distance (meters)", " m" },
        { "Time delta", " ms" },      { "Mod amount", " ms" },
        { "Feedback", "" },           { "LFO speed", "" },
        { "Time (tempo)", "" },       { "Ducking threshold", " dB" },
    };
    // "Time delta" and "Mod amount" follow the time unit, and read " ms" because the editor opens
    // at the default unit.
    for (const auto& [name, suffix] : suffixes)
        EXPECT_EQ (knob (name).getTextValueSuffix(), suffix) << name;

    // A few knobs written out: sweep start (times pi), drag sensitivity, accent, reference, mode.
    const struct
    {
        const char* name;
        float startTimesPi;
        float sensitivity;
        bool accent;
        float reference;
        int mode;
    } written[] {
        { "Time unit", 1.6f, 4.0f, false, 6.0f, 5 },    { "Channels polarity", 1.6f, 4.0f, true, 0.0f, 0 },
        { "LFO shape", 1.25f, 1.5f, false, -1.0f, 3 },  { "LPF freq.", 1.25f, 0.8f, false, 20000.0f, 4 },
        { "Stereo width", 1.25f, 0.8f, true, 1.0f, 0 }, { "Time (tempo)", 1.25f, 1.5f, false, -1.0f, 1 },
    };
    // reference and mode are compared exactly as stored, including the -1 and 20000 values.
    for (const auto& w : written)
    {
        SCOPED_TRACE (w.name);
        auto& k = knob (w.name);
        EXPECT_NEAR (k.getRotaryParameters().startAngleRadians, w.startTimesPi * pi, 1.0e-5f);
        EXPECT_EQ (k.getVelocitySensitivity(), (double) w.sensitivity);
        EXPECT_EQ (k.accent, w.accent);
        EXPECT_EQ (k.reference, w.reference);
        EXPECT_EQ (k.highlightMode, w.mode);
    }

    // At the default unit and without LFO sync, the other units' time knobs and the LFO speed are hidden.
    for (const auto* name : { "Glide", "Time unit", "Ducking amount", "LFO freq." })
        EXPECT_TRUE (knob (name).isVisible()) << name;
    // Hidden knobs still exist as children; only their visibility is off.
    for (const auto* name : { "LFO speed", "Time (Hz)", "Fine tune" })
        EXPECT_FALSE (knob (name).isVisible()) << name;
}

TEST_F (EditorLayoutTest, EveryBoundControlFollowsAndSetsItsParameter)
{
    open();
    auto& parameters = harness.processor.parameters;

    // attachmentOrder lists pointers to parameter IDs in the order the attachments are made.
    for (const auto* id : attachmentOrder())
    {
        SCOPED_TRACE (id->toStdString());
        auto* parameter = parameters.getParameter (*id);
        ASSERT_NE (parameter, nullptr);

        // Finds the knob row bound to this ID. Null means the ID belongs to a button row.
        const auto* knobSpec = [id]() -> const ChildSpec* {
            for (const auto* k : knobs())
                if (*k->parameterID == *id)
                    return k;
            return nullptr;
        }();

        // 0.75 is a normalised value, so after the attachment runs the control must follow it.
        parameter->setValueNotifyingHost (0.75f);
        if (knobSpec != nullptr)
        {
            auto& k = knob (knobSpec->name);
            // valueToProportionOfLength gives the knob's position in 0..1, which compares directly
            // with the parameter's normalised value.
            EXPECT_NEAR (k.valueToProportionOfLength (k.getValue()), parameter->getValue(), 1.0e-4);
            // A synchronous notification makes the attachment write the parameter before the next
            // line reads it; the knob's minimum maps to normalised 0.
            k.setValue (k.getMinimum(), juce::sendNotificationSync);
            EXPECT_EQ (parameter->getValue(), 0.0f);
        }
        else
        {
            // Scans every row and keeps the last one bound to the ID; the table test below proves
            // there is only one.
            const ChildSpec* toggle = nullptr;
            for (const auto& c : children())
                if (c.parameterID != nullptr && *c.parameterID == *id)
                    toggle = &c;
            ASSERT_NE (toggle, nullptr);
            auto& button = dynamic_cast<juce::Button&> (child (toggle->name));
            // After 0.75 the button must read as on; turning it off must write normalised 0.
            EXPECT_TRUE (button.getToggleState());
            button.setToggleState (false, juce::sendNotificationSync);
            EXPECT_EQ (parameter->getValue(), 0.0f);
        }
    }

    // The advanced panel's nine and the note priority have no control here.
    for (const auto& id : { ParamIDs::interpolation, ParamIDs::timeSmtRatio, ParamIDs::numSteps, ParamIDs::amLen,
                            ParamIDs::duckKnee, ParamIDs::timeLinSmoothing, ParamIDs::duckSide, ParamIDs::rectSCinLFO,
                            ParamIDs::monoInput, ParamIDs::voicesteal })
        EXPECT_EQ (std::count_if (attachmentOrder().begin(), attachmentOrder().end(),
                                  [&id] (const juce::String* bound) { return *bound == id; }),
                   0)
            << id;

    // A few bindings written out: the parameter moves the control named here.
    const std::pair<const juce::String&, const char*> bindings[] {
        { ParamIDs::duckAmt, "Ducking amount" },     { ParamIDs::FxType, "Saturation type" },
        { ParamIDs::timeSmpName, "Time (samples)" }, { ParamIDs::speedSync, "LFO speed" },
        { ParamIDs::midiTap, "MIDI to Tap" },
    };
    // Each named control must follow its parameter set to 1.0: a slider ends at its maximum and a
    // button reads as on.
    for (const auto& [id, name] : bindings)
    {
        auto* parameter = parameters.getParameter (id);
        parameter->setValueNotifyingHost (1.0f);
        // The pointer cast chooses between slider and button; the reference cast in the else
        // branch throws if the child is neither.
        if (auto* slider = dynamic_cast<juce::Slider*> (&child (name)))
            EXPECT_EQ (slider->getValue(), slider->getMaximum()) << name;
        else
            EXPECT_TRUE (dynamic_cast<juce::Button&> (child (name)).getToggleState()) << name;
    }

    // The order, in a few places: the ducking amount and threshold right after the routing, the
    // four toggles after the output gain, the hidden time knobs last.
    const std::pair<size_t, const juce::String&> places[] {
        { 0, ParamIDs::timeMS },     { 18, ParamIDs::FxRouting },  { 19, ParamIDs::duckAmt },
        { 20, ParamIDs::threshold }, { 24, ParamIDs::outputGain }, { 25, ParamIDs::midiImp },
        { 28, ParamIDs::lfoSync },   { 29, ParamIDs::speedSync },
    };
    // Guards the highest index read below, 29.
    ASSERT_GT (attachmentOrder().size(), 29u);
    for (const auto& [index, id] : places)
        EXPECT_EQ (*attachmentOrder()[index], id) << index;
    // The hidden time knobs are bound last, and timeMTName ends the list.
    EXPECT_EQ (*attachmentOrder().back(), ParamIDs::timeMTName);
}

// The orders the rows cannot carry are lists: each names every row it concerns, once.
TEST (EditorLayoutTables, OrderListsNameEachOfTheirRowsOnce)
{
    // Runs without an editor. A row with a parameter ID appears exactly once in attachmentOrder,
    // and a row without one never appears; help texts follow the same rule, matched by control
    // name.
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

    // Every listed ID must resolve through findBoundTo. With the per-row counts above, this leaves
    // no ID that belongs to no row.
    for (const auto* id : attachmentOrder())
        EXPECT_NE (findBoundTo (*id), nullptr) << *id;
    // A help entry without text would set an empty tooltip.
    for (const auto& help : helpTexts())
        EXPECT_NE (help.text, nullptr) << help.control;
}

// Names in the other lists are rows of the kind the list needs.
TEST (EditorLayoutTables, ListsNameRowsOfTheirKind)
{
    // ASSERT inside the lambda returns only from the lambda, so a missing name skips its kind
    // check while the loops go on.
    auto expectKind = [] (const char* name, std::initializer_list<ChildKind> kinds) {
        const auto* row = findChild (name);
        ASSERT_NE (row, nullptr) << name;
        EXPECT_NE (std::find (kinds.begin(), kinds.end(), row->kind), kinds.end()) << name;
    };

    for (const auto& spec : gauges())
        expectKind (spec.name, { ChildKind::gauge });
    // A probe's display must be an LED or a meter.
    for (const auto& link : probes())
        expectKind (link.display, { ChildKind::led, ChildKind::meter });
    // Group members and dependents alike must name knob rows.
    for (const auto& group : groups())
        for (const auto& list : { group.members, group.dependents })
            for (const auto* name : list)
                expectKind (name, { ChildKind::knob });
    for (const auto* name : timeKnobsByUnit())
        expectKind (name, { ChildKind::knob });
}

// The loop covers every value below numRoles, so each one must sit on exactly one row.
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
        // indexOf gives the row's index, which is also the child's index because children are
        // built in table order.
        const auto index = indexOf ((Role) i);
        // Guards the index before getChildComponent reads it.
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

// Tooltips must appear on exactly the controls listed in helpTexts, with the listed text.
TEST_F (EditorLayoutTest, HelpTextsAreSetOnExactlyTheirControls)
{
    open();
    juce::StringArray withText;
    // Collects every child whose tooltip is not empty, whether or not the tables expect one.
    for (auto* c : editor->getChildren())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (c);
            client != nullptr && client->getTooltip().isNotEmpty())
            withText.add (c->getName());

    juce::StringArray expected;
    for (const auto& help : helpTexts())
    {
        expected.add (help.control);
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (child (help.control)).getTooltip(), help.text)
            << help.control;
    }
    // Stacking order and help order differ, so both lists are sorted before the comparison; false
    // makes the sort case-sensitive.
    withText.sort (false);
    expected.sort (false);
    EXPECT_EQ (withText, expected);

    // Texts with quotes and signs, verbatim.
    EXPECT_EQ (knob ("Level delta").getTooltip(),
               "Level difference between channels (aka \"pan\"; absolute values > 1 bring back the channel with "
               "inverted polarity; dry signal is unaffected)");
    // Compared verbatim, including the quotes and the <= sign.
    EXPECT_EQ (knob ("Saturation type").getTooltip(),
               "Saturation type. Realistic effects are achieved by setting a Saturation Amount <= 0.5 and Routing = "
               "\"fbk+out\".");
    EXPECT_EQ (dynamic_cast<juce::Button&> (child ("DW Lock")).getTooltip(),
               "Dry/Wet Lock (useful when browsing presets)");

    // The order they are set in, in a few places: the time knobs first, "LPF freq." before
    // "Saturation", the buttons last.
    const std::pair<size_t, const char*> places[] {
        { 0, "Time (ms)" },   { 4, "Fine tune" },       { 6, "Distance (meters)" }, { 20, "LPF freq." },
        { 21, "Saturation" }, { 25, "Ducking amount" }, { 32, "MIDI to Test" },
    };
    // Guards the highest index read below, 32.
    ASSERT_GT (helpTexts().size(), 32u);
    for (const auto& [index, name] : places)
        EXPECT_STREQ (helpTexts()[index].control, name) << index;
    EXPECT_STREQ (helpTexts().back().control, "DW Lock");
}

// Every name in each group's members and dependents must resolve to a knob on the built editor.
TEST_F (EditorLayoutTest, GroupsHoldTheirKnobs)
{
    open();
    // Filled in table order, the feedback group before the filter group.
    ASSERT_EQ (groups().size(), 6u);
    // Groups are filled in table order, so the feedback and filter groups are the last two of the
    // six.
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
    // 22 names in total across the six groups' members and dependents, so adding or dropping one
    // changes this sum.
    EXPECT_EQ (memberships, 7 + 5 + 2 + 3 + 2 + 3);
}

TEST_F (EditorLayoutTest, ButtonsAndFieldStartAsSetUp)
{
    open();
    // These buttons carry no text.
    for (const auto* name : { "MIDI to Test", "MIDI to Tap", "Mute", "LFO sync", "Test", "Tap tempo", "DW Lock" })
        EXPECT_EQ (dynamic_cast<juce::Button&> (child (name)).getButtonText(), "") << name;

    auto& more = dynamic_cast<juce::TextButton&> (child ("More settings"));
    EXPECT_EQ (more.getButtonText(), ">");
    // The arrow is the same grey whether the button is on or off.
    EXPECT_EQ (more.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff808080u);
    EXPECT_EQ (more.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff808080u);

    auto& field = dynamic_cast<juce::TextEditor&> (child ("Program description"));
    EXPECT_FALSE (field.isMultiLine());
    EXPECT_FALSE (field.isReadOnly());
    EXPECT_EQ (field.getText(),
               "Current settings are based on the default program. Click here to enter a description.");
    // The text is white at alpha 0x80. The background and both outlines are fully transparent, so
    // only the text shows.
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId).getARGB(), 0x80ffffffu);
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId })
        EXPECT_EQ (field.findColour (id).getAlpha(), 0);

    // The editor uses MyLookAndFeel, DW Lock overrides it with MyLookAndFeelLock, and Glide shows
    // that knobs keep the editor's look.
    EXPECT_NE (dynamic_cast<MyLookAndFeel*> (&editor->getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<MyLookAndFeelLock*> (&child ("DW Lock").getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<MyLookAndFeel*> (&knob ("Glide").getLookAndFeel()), nullptr);
}

// Each gauge has a type and a centre in its own coordinates; the time gauge also takes the
// processor's sample rate, 48000 here.
TEST_F (EditorLayoutTest, GaugesAreCentredAndTypedWithTheProcessorsRate)
{
    open();
    const struct
    {
        const char* name;
        int type;
        float x, y;
    } expected[] { { "Time gauge", 4, 116.0f, 118.5f },
                   { "Feedback gauge", 1, 116.0f, 118.5f },
                   { "DryWet gauge", 0, 116.0f, 119.0f } };

    // The reference cast throws if a named child is not a GaugeDrawing.
    for (const auto& e : expected)
    {
        auto& gauge = dynamic_cast<GaugeDrawing&> (child (e.name));
        EXPECT_EQ (gauge.getType(), e.type) << e.name;
        EXPECT_EQ (gauge.getCentre(), juce::Point<float> (e.x, e.y)) << e.name;
    }
    EXPECT_EQ (dynamic_cast<GaugeDrawing&> (child ("Time gauge")).getSampleRate(), 48000.0);
}
