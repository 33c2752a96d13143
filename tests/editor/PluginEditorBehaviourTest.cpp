/*
 * Tests what the plugin editor shows and does for given processor parameters. Each test sets
 * parameters through the fixture's set, builds an editor with open(), looks up children by name,
 * and calls editor.reset() before the next case. Parameters set before open() test the state a new
 * editor builds. Parameters set after it test how a live editor reacts. Helpers read the visible
 * time knobs, the details panel's delay label and the time gauge's type. Other tests cover button
 * clicks, knob lighting, painted colours, the gauge's sample rate and probe activation.
 */
#include <gtest/gtest.h>
#include <iterator>

#include "editor/EditorColours.h"
#include "editor/gauges/GaugeDrawing.h"
#include "editor/widgets/InfoBox.h"
#include "editor/widgets/RMeter.h"
#include "engine/PluginConstants.h"
#include "engine/TimeUnits.h"
#include "support/ComponentHarness.h"
#include "support/EditorFixture.h"

using namespace EditorLayout;

namespace
{
using EditorBehaviour = EditorFixture;

// Walks timeKnobsByUnit() in its own order and keeps each name whose knob is visible. Callers
// compare the result with a one-name array, so exactly one time knob may be shown.
juce::StringArray visibleTimeKnobs (EditorFixture& f)
{
    juce::StringArray visible;
    for (const auto* name : timeKnobsByUnit())
        if (f.knob (name).isVisible())
            visible.add (name);
    return visible;
}

juce::String delayText (EditorFixture& f)
{
    // The reference dynamic_cast throws std::bad_cast if the child is not an InfoBox, which fails
    // the test instead of dereferencing null.
    return dynamic_cast<InfoBox&> (f.child ("Details panel")).getDelayLabel()->getText();
}

int timeGaugeType (EditorFixture& f)
{
    return dynamic_cast<GaugeDrawing&> (f.child ("Time gauge")).getType();
}

// Button::triggerClick posts a message rather than clicking at once. Pumping messages for 20 ms
// delivers it before the caller checks any state.
void click (juce::Button& button)
{
    button.triggerClick();
    ComponentHarness::pumpMessages (20);
}
} // namespace

// What the editor shows right after opening depends on the stored unit alone.
TEST_F (EditorBehaviour, OpensShowingTheStoredTimeUnit)
{
    // Holds one suffix per time-unit row, indexed by the row's unit value. The ASSERT_EQ keeps
    // this table as long as TimeUnits::rows(), so the lookups below cannot run past its end.
    const char* const suffixes[] { " dm", " smp", " ms", " %.", " Hz", " cnt", " cnt" };
    ASSERT_EQ (std::size (suffixes), TimeUnits::rows().size());

    for (const auto& row : TimeUnits::rows())
    {
        SCOPED_TRACE (row.name);
        // The unit serves both as the parameter value and as the index into timeKnobsByUnit() and
        // suffixes. This only works while the units are numbered from 0 in row order.
        const auto unit = (size_t) row.unit;
        set (ParamIDs::timeUnit, (float) unit);
        open();

        const auto* shownName = timeKnobsByUnit()[unit];
        EXPECT_EQ (visibleTimeKnobs (*this), juce::StringArray (shownName));
        // Whichever unit is stored, its knob sits in the same fixed rectangle.
        EXPECT_EQ (knob (shownName).getBounds(), juce::Rectangle<int> (77, 129, 126, 160));
        EXPECT_EQ (timeGaugeType (*this), row.gaugeType);
        EXPECT_EQ (knob ("Time delta").getTextValueSuffix(), suffixes[unit]);
        EXPECT_EQ (knob ("Mod amount").getTextValueSuffix(), suffixes[unit]);
        // The read-out must match the shown knob's own text for its current value, suffix
        // included.
        EXPECT_EQ (delayText (*this), knob (shownName).getTextFromValue (knob (shownName).getValue()));
        // Destroying the editor makes the next open() build a fresh one from the newly stored
        // unit.
        editor.reset();
    }
}

TEST_F (EditorBehaviour, InformationBoxReadsTheDefaultDelayTime)
{
    open();
    // The default time parameter reads as 500 ms in the details panel.
    EXPECT_EQ (delayText (*this), "500.0 ms");
}

TEST_F (EditorBehaviour, LfoSyncPicksTheSpeedKnobAtOpeningAndAfter)
{
    for (const bool synced : { false, true })
    {
        // Set before open(), so the constructor must choose the speed knob.
        set (ParamIDs::lfoSync, synced ? 1.0f : 0.0f);
        open();
        EXPECT_EQ (knob ("LFO freq.").isVisible(), ! synced);
        EXPECT_EQ (knob ("LFO speed").isVisible(), synced);

        // Flipped after open(), so the editor's parameter listener must swap the two knobs.
        set (ParamIDs::lfoSync, synced ? 0.0f : 1.0f);
        EXPECT_EQ (knob ("LFO freq.").isVisible(), synced);
        EXPECT_EQ (knob ("LFO speed").isVisible(), ! synced);
        editor.reset();
    }
}

TEST_F (EditorBehaviour, DuckingMetersShowOnlyWhileDucking)
{
    // A tiny positive amount, 0.01, must already show the meters; only exactly 0 hides them.
    for (const float amount : { 0.0f, 0.01f, 2.0f })
    {
        set (ParamIDs::duckAmt, amount);
        open();
        EXPECT_EQ (child ("Side chain meter").isVisible(), amount > 0.0f) << amount;
        EXPECT_EQ (child ("Gain reduction meter").isVisible(), amount > 0.0f) << amount;
        editor.reset();
    }

    set (ParamIDs::duckAmt, 0.0f);
    open();
    // Changes on a live editor must show and hide both meters without reopening it.
    set (ParamIDs::duckAmt, 0.5f);
    EXPECT_TRUE (child ("Side chain meter").isVisible());
    EXPECT_TRUE (child ("Gain reduction meter").isVisible());
    set (ParamIDs::duckAmt, 0.0f);
    EXPECT_FALSE (child ("Side chain meter").isVisible());
    EXPECT_FALSE (child ("Gain reduction meter").isVisible());
}

TEST_F (EditorBehaviour, SwitchingTheUnitSwapsKnobDialSuffixAndReadOut)
{
    open();
    // After open(), so the editor has to swap the knob, gauge, suffixes and read-out on the
    // change.
    set (ParamIDs::timeUnit, 3.0f); // "BPM"

    EXPECT_EQ (visibleTimeKnobs (*this), juce::StringArray ("Time (tempo)"));
    EXPECT_EQ (timeGaugeType (*this), 5);
    EXPECT_EQ (knob ("Time delta").getTextValueSuffix(), " %.");
    EXPECT_EQ (knob ("Mod amount").getTextValueSuffix(), " %.");
    auto& tempo = knob ("Time (tempo)");
    EXPECT_EQ (delayText (*this), tempo.getTextFromValue (tempo.getValue()));
    // With the tempo unit, the read-out is the sync division name, indexed by the knob's value
    // truncated to int.
    EXPECT_EQ (delayText (*this), syncDivisionNames[(int) tempo.getValue()]);

    set (ParamIDs::timeUnit, 2.0f);
    EXPECT_EQ (visibleTimeKnobs (*this), juce::StringArray ("Time (ms)"));
    // Switching back rebuilds the read-out from the still-default ms value.
    EXPECT_EQ (delayText (*this), "500.0 ms");
}

TEST_F (EditorBehaviour, OnlyTheShownTimeKnobWritesTheReadOut)
{
    open();
    // A change to a hidden time knob must not overwrite the read-out of the shown one.
    set (ParamIDs::timeHZ, 200.0f); // hidden: the read-out stays
    EXPECT_EQ (delayText (*this), "500.0 ms");
    set (ParamIDs::timeMS, 250.0f);
    EXPECT_EQ (delayText (*this), "250.0 ms");
}

TEST_F (EditorBehaviour, TestAndTapButtonsRaiseTheProcessorsRequests)
{
    open();
    auto& processor = harness.processor;
    click (dynamic_cast<juce::Button&> (child ("Test")));
    // A second click leaves the request raised; it is a flag, not a toggle.
    click (dynamic_cast<juce::Button&> (child ("Test")));
    EXPECT_TRUE (processor.testImpulseRequested.load());
    // Clicking Test must not also raise the tap request.
    EXPECT_FALSE (processor.tapRequested.load());

    click (dynamic_cast<juce::Button&> (child ("Tap tempo")));
    EXPECT_TRUE (processor.tapRequested.load());

    // The next block takes both.
    juce::AudioBuffer<float> block (4, 256);
    // One cleared block of 4 channels by 256 samples is enough for the processor to take and clear
    // both pending requests.
    block.clear();
    harness.process (block);
    EXPECT_FALSE (processor.testImpulseRequested.load());
    EXPECT_FALSE (processor.tapRequested.load());
}

TEST_F (EditorBehaviour, MoreSettingsSwapsInformationBoxAndAdvancedPanel)
{
    open();
    auto& more = dynamic_cast<juce::Button&> (child ("More settings"));
    EXPECT_TRUE (child ("Details panel").isVisible());
    EXPECT_FALSE (child ("Additional params").isVisible());

    click (more);
    EXPECT_TRUE (editor->isShowingAdvanced());
    EXPECT_FALSE (child ("Details panel").isVisible());
    EXPECT_TRUE (child ("Additional params").isVisible());
    // The button text tells which panel is showing: "<" while advanced, ">" otherwise.
    EXPECT_EQ (more.getButtonText(), "<");

    // A new editor starts with the information box, whatever the last one showed.
    editor.reset();
    // The advanced view is not kept between editors.
    open();
    EXPECT_FALSE (editor->isShowingAdvanced());
    EXPECT_TRUE (child ("Details panel").isVisible());

    auto& again = dynamic_cast<juce::Button&> (child ("More settings"));
    click (again);
    // Two clicks return to the details panel.
    click (again);
    EXPECT_TRUE (child ("Details panel").isVisible());
    EXPECT_FALSE (child ("Additional params").isVisible());
    EXPECT_EQ (again.getButtonText(), ">");
}

TEST_F (EditorBehaviour, LockToggleShowsAndSetsTheDryWetLock)
{
    for (const bool locked : { false, true })
    {
        // The lock is set on the processor before the editor exists, so the toggle must read it
        // when built. A click must then flip both the toggle and the processor's lock.
        harness.processor.setParamLocked (ParamIDs::drywet, locked);
        open();
        auto& lock = dynamic_cast<juce::Button&> (child ("DW Lock"));
        EXPECT_EQ (lock.getToggleState(), locked);
        EXPECT_EQ (harness.processor.isParamLocked (ParamIDs::drywet), locked);

        click (lock);
        EXPECT_EQ (lock.getToggleState(), ! locked);
        EXPECT_EQ (harness.processor.isParamLocked (ParamIDs::drywet), ! locked);
        editor.reset();
    }
}

// Each case sets parameters (in their own units) on top of the defaults and lists the knobs lit.
TEST_F (EditorBehaviour, KnobsAreLitExactlyWhenTheyHaveAnEffect)
{
    using Settings = std::vector<std::pair<juce::String, float>>;
    // Knobs lit with every parameter at its default.
    const juce::StringArray defaultsLit { "Time (ms)", "Time unit", "Glide", "Dry Wet" };
    // Takes its argument by value and appends the default-lit names, so each case lists only what
    // it adds.
    auto with = [&defaultsLit] (juce::StringArray more) {
        more.addArray (defaultsLit);
        return more;
    };
    using namespace ParamIDs;

    const struct
    {
        const char* what;
        Settings settings;
        juce::StringArray lit;
    } cases[] {
        { "defaults", {}, defaultsLit },
        { "AM only lights the LFO rate", { { amAmount, 0.5f } }, with ({ "AM amount", "LFO freq." }) },
        { "modulation lights rate and shape",
          { { timeModAmt, 10.0f } },
          with ({ "Mod amount", "LFO freq.", "LFO shape" }) },
        { "phase needs modulation", { { phaseDelta, 0.5f } }, defaultsLit },
        { "phase with modulation",
          { { timeModAmt, 10.0f }, { phaseDelta, 0.5f } },
          with ({ "Mod amount", "LFO freq.", "LFO shape", "Phase delta" }) },
        { "synced rate", { { lfoSync, 1.0f }, { amAmount, 0.5f } }, with ({ "AM amount", "LFO speed" }) },
        { "no delay time", { { timeMS, 0.0f } }, { "Dry Wet" } },
        { "no delay time, modulated",
          { { timeMS, 0.0f }, { timeModAmt, 10.0f } },
          { "Time unit", "Mod amount", "LFO freq.", "LFO shape", "Dry Wet" } },
        { "no delay time, a time delta",
          { { timeMS, 0.0f }, { timeDelta, 5.0f } },
          { "Time delta", "Time unit", "Glide", "Dry Wet" } },
        { "MIDI unit", { { timeUnit, 6.0f } }, { "Time unit", "Glide", "Dry Wet" } },
        { "MIDI unit without glide", { { timeUnit, 6.0f }, { timeSmoothing, 0.0f } }, { "Time unit", "Dry Wet" } },
        { "MIDI unit, transposed",
          { { timeUnit, 6.0f }, { timeTune, 0.5f } },
          { "Fine tune", "Time unit", "Glide", "Dry Wet" } },
        { "Hz unit", { { timeUnit, 4.0f } }, { "Time (Hz)", "Time unit", "Glide", "Dry Wet" } },
        { "samples unit at 0", { { timeUnit, 1.0f }, { timeSmpName, 0.0f } }, { "Dry Wet" } },
        { "ducking", { { duckAmt, 0.5f } }, with ({ "Ducking amount", "Ducking release", "Ducking threshold" }) },
        { "filters open", { { FxRouting, 1.0f }, { feedback, 0.5f } }, with ({ "Feedback" }) },
        { "saturation in an empty loop", { { Saturation, 0.3f }, { FxRouting, 1.0f }, { feedback, 0.0f } }, with ({}) },
        { "saturation in a feedback loop",
          { { Saturation, 0.3f }, { FxRouting, 1.0f }, { feedback, 0.5f } },
          with ({ "Feedback", "FX topology", "Saturation", "Saturation type" }) },
        { "and a high-pass",
          { { Saturation, 0.3f }, { FxRouting, 1.0f }, { feedback, 0.5f }, { HPF, 100.0f } },
          with ({ "Feedback", "FX topology", "Saturation", "Saturation type", "HPF freq." }) },
        { "low-pass before the delay",
          { { LPF, 5000.0f }, { FxRouting, 0.0f } },
          with ({ "FX topology", "LPF freq." }) },
        { "cross-talk needs feedback", { { xtalk, 0.5f } }, defaultsLit },
        { "cross-talk with feedback", { { xtalk, 0.5f }, { feedback, -0.5f } }, with ({ "Feedback", "X-Talk" }) },
        { "width, polarity, levels",
          { { width, 0.5f }, { polarity, 1.0f }, { levelDelta, 0.2f }, { inputGain, -3.0f }, { outputGain, 3.0f } },
          with ({ "Stereo width", "Channels polarity", "Level delta", "Input gain", "Output gain" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts again from the defaults, so settings from the previous case cannot
        // light knobs in this one.
        for (auto* parameter : harness.processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        for (const auto& [id, value] : c.settings)
            set (id, value);

        open();
        auto lit = litKnobs();
        auto expected = c.lit;
        // Sorting both lists case-insensitively makes the check ignore order. Joining them puts
        // both lists in a failure message.
        lit.sort (false);
        expected.sort (false);
        EXPECT_EQ (lit.joinIntoString (", "), expected.joinIntoString (", "));
        editor.reset();
    }
}

// Painting works the dimming out: the lit knobs show their lit faces without anyone asking.
TEST_F (EditorBehaviour, PaintDrawsKnobsLitAndDim)
{
    // Cross-talk is set while feedback stays at its default. Per the cases above, X-Talk then has
    // no effect and must be drawn dim.
    set (ParamIDs::xtalk, 0.5f);
    open();
    auto faceAt = [this] (const char* name) {
        const auto bounds = knob (name).getBounds().toFloat();
        // Samples a point on the knob's vertical centre line, just inside the top of its face. For
        // a 60-pixel-wide knob the radius is 27.5, and the sample lands 28.75 pixels below the
        // knob's top.
        const auto radius = bounds.getWidth() / 2.0f - 2.5f;
        // Rendering again on every call makes each check see the current state, with no repaint
        // asked for.
        const auto image = ComponentHarness::render (*editor);
        return ComponentHarness::pixelAt (image, bounds.getCentreX(), bounds.getY() + radius + 1.25f);
    };

    EXPECT_EQ (faceAt ("Dry Wet"), EditorColours::lit);
    EXPECT_EQ (faceAt ("Feedback"), EditorColours::dim);
    EXPECT_EQ (faceAt ("X-Talk"), EditorColours::accentDim);

    set (ParamIDs::feedback, 0.5f);
    // Raising feedback relights Feedback and switches X-Talk to its lit accent colour at the next
    // paint.
    EXPECT_EQ (faceAt ("Feedback"), EditorColours::lit);
    EXPECT_EQ (faceAt ("X-Talk"), EditorColours::accentLit);
}

// The samples dial follows the host's rate, checked on the editor's timer.
TEST (EditorSampleRate, TimeGaugeFollowsTheProcessorsRate)
{
    // The processor is never prepared, so it reports a rate of 0.
    VandrelAudioProcessor processor; // never prepared: rate 0
    PluginEditor editor (processor, processor.parameters);
    auto& gauge = dynamic_cast<GaugeDrawing&> (*editor.findChild ("Time gauge"));
    // With no valid rate, the gauge falls back to 44100 Hz.
    EXPECT_EQ (gauge.getSampleRate(), 44100.0);

    processor.setRateAndBufferSizeDetails (96000.0, 512);
    processor.prepareToPlay (96000.0, 512);
    // The gauge reads the rate on the editor's timer, so the test waits up to 1000 ms rather than
    // checking at once.
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&gauge] { return gauge.getSampleRate() == 96000.0; }, 1000));

    processor.setRateAndBufferSizeDetails (std::numeric_limits<double>::quiet_NaN(), 512);
    // A NaN rate also counts as invalid and brings back the 44100 Hz fallback.
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&gauge] { return gauge.getSampleRate() == 44100.0; }, 1000));
}

TEST_F (EditorBehaviour, DisplaysSwitchTheirProbesOnWhileOpen)
{
    auto& p = harness.processor;
    // The side chain and gain reduction probes come from getters that return pointers; the rest
    // are members taken by address.
    const Probe* probes[] { &p.outputProbeLeft,    &p.outputProbeRight,       &p.lfoProbeLeft, &p.lfoProbeRight,
                            p.getSideChainProbe(), p.getGainReductionProbe(), &p.pitchProbe };

    for (const auto* probe : probes)
        EXPECT_FALSE (probe->isActive());
    open();
    // Opening an editor switches every display probe on.
    for (const auto* probe : probes)
        EXPECT_TRUE (probe->isActive());

    auto& meter = dynamic_cast<RMeter&> (child ("Gain reduction meter"));
    // The meters must read the processor's own probes: the same objects, not copies.
    EXPECT_EQ (meter.getSource(), p.getGainReductionProbe());
    EXPECT_EQ (dynamic_cast<RMeter&> (child ("Side chain meter")).getSource(), p.getSideChainProbe());

    editor.reset();
    // Destroying the editor switches every probe off again.
    for (const auto* probe : probes)
        EXPECT_FALSE (probe->isActive());
}
