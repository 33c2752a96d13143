/*
 * Checks how the time adapter turns the time settings, the tempo, MIDI note-ons and an LFO value
 * held in the time buffer into a delay time in seconds for each channel and sample. The fixture
 * turns glide off, applies the settings and prepares. Each render fills the buffer with the LFO
 * value, takes the pending changes and lets the adapter overwrite the buffer in place, so a
 * setting applied between renders counts from the next one. The per-unit test checks the TimeUnits
 * table against conversions written out by hand. Further cases cover defaults, note timing, delta,
 * unit switches, tempo, the 0 to 10 s limits, glide resets, non-finite inputs and release.
 */
#include <gtest/gtest.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterLayout.h"
#include "engine/PluginConstants.h"
#include "engine/TimeUnits.h"
#include "engine/delay/TimeComputerAdapter.h"
#include "support/StageSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Seconds per metre, shared by the "Meters" knob, the " dm" suffix and the expected values below.
constexpr double secondsPerMetre = 0.002914602156805596;

using Settings = std::vector<std::pair<juce::String, float>>;

// One note-on on channel 1 at a sample position; the tests also place it before and after the
// block.
juce::MidiBuffer noteOnAt (int position, int note)
{
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
    return notes;
}

double noteSeconds (double note)
{
    // Equal-tempered period with note 69 at 440 Hz: note 57 gives 1/220 s and note 45 gives 1/110
    // s.
    return 1.0 / (440.0 * std::pow (2.0, (note - 69.0) / 12.0));
}

class TimeComputerAdapterTest : public ::testing::Test
{
protected:
    // Glide off unless a test turns it on, so that each block shows its target.
    void prepare (const Settings& settings, double rate = sampleRate)
    {
        // Set before the settings, so a list that names timeSmoothing still wins.
        adapter->parameterChanged (ParamIDs::timeSmoothing, 0.0f);
        apply (settings);
        adapter->prepare (rate, blockSize);
        timeBuffer.setSize (2, blockSize);
    }

    void apply (const Settings& settings) { StageSettings::set (*adapter, settings); }

    // One block: the changes, then the time.
    void render (double bpm = 120.0, const juce::MidiBuffer& notes = {}, double lfoValue = 0.0, int n = blockSize)
    {
        // The whole buffer is filled even when n is smaller, so samples past n keep the LFO value;
        // the empty-block test reads that.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (timeBuffer.getWritePointer (ch), lfoValue, blockSize);
        // Changes are taken only here, so anything applied between renders takes effect on the
        // next render.
        adapter->takeParameterChanges();
        adapter->render (bpm, notes, timeBuffer, n);
    }

    double left (int i = blockSize - 1) const { return timeBuffer.getSample (0, i); }
    double right (int i = blockSize - 1) const { return timeBuffer.getSample (1, i); }

    // A fresh adapter with its built-in values, so no case inherits another case's settings.
    void renew() { adapter = std::make_unique<TimeComputerAdapter>(); }

    std::unique_ptr<TimeComputerAdapter> adapter = std::make_unique<TimeComputerAdapter>();
    juce::AudioBuffer<double> timeBuffer;
};

// Written out by hand, so that a unit added to the table fails the per-unit test until its
// entries are written: what the unit's knob value means in seconds, at 120 bpm and before any
// note arrives ...
struct KnobMeaning
{
    const char* unit;
    double (*seconds) (double knobValue);
};

const KnobMeaning knobMeanings[] = {
    { "Meters", [] (double metres) { return metres * secondsPerMetre; } },
    { "Samples", [] (double samples) { return samples / sampleRate; } },
    { "ms", [] (double milliseconds) { return milliseconds * 0.001; } },
    // The tempo time reaches the computer in single precision.
    { "BPM",
      [] (double division) {
          // The knob is an index into syncDivisions; at 120 bpm a quarter lasts 500 ms, so index
          // 11, which gives 0.375 s, has a value of 0.1875 there.
          return (double) (float) (60.0 / 120.0 * 1000.0 * syncDivisions.at ((int) division).second * 4.0) * 0.001;
      } },
    { "Hz", [] (double hertz) { return 1.0 / hertz; } },
    { "NN", [] (double note) { return noteSeconds (note); } },
    { "MIDI", [] (double semitones) { return noteSeconds (45.0 + semitones); } }, // tuned "NN" default
};

// ... and what a number of steps of "Time delta" and "Mod amount" does to a time, by the suffix
// those knobs show for the unit.
struct SuffixMeaning
{
    const char* suffix;
    double (*withSteps) (double seconds, double steps);
};

const SuffixMeaning suffixMeanings[] = {
    { " dm", [] (double seconds, double decimetres) { return seconds + decimetres * 0.1 * secondsPerMetre; } },
    { " smp", [] (double seconds, double samples) { return seconds + samples / sampleRate; } },
    { " ms", [] (double seconds, double milliseconds) { return seconds + milliseconds * 0.001; } },
    { " %.", [] (double seconds, double thousandths) { return seconds * (1.0 + thousandths * 0.001); } },
    { " Hz", [] (double seconds, double hertz) { return 1.0 / (1.0 / seconds + hertz); } },
    { " cnt", [] (double seconds, double cents) { return seconds / std::pow (2.0, cents / 1200.0); } },
};

class EachTimeUnit : public TimeComputerAdapterTest, public ::testing::WithParamInterface<int>
{
protected:
    const TimeUnits::Row& row() const { return TimeUnits::rows()[(size_t) GetParam()]; }

    void expectBoth (double expectedLeft, double expectedRight, const char* what)
    {
        // Checks the first and last sample of each channel with a relative tolerance, so with
        // glide off the whole block must hold the value.
        EXPECT_NEAR (left (0), expectedLeft, expectedLeft * 1e-9) << what;
        EXPECT_NEAR (left(), expectedLeft, expectedLeft * 1e-9) << what;
        EXPECT_NEAR (right (0), expectedRight, expectedRight * 1e-9) << what;
        EXPECT_NEAR (right(), expectedRight, expectedRight * 1e-9) << what;
    }
};

struct UnitCase
{
    const char* name;
    Settings settings;
    double bpm;
    double expected;
};
} // namespace

TEST_F (TimeComputerAdapterTest, EveryUnitConvertsToSeconds)
{
    // A value of 0.05 Hz would last 20 s, yet 10 s comes back; at 90 bpm a quarter is 666.67 ms,
    // rounded to float before it becomes seconds.
    const std::vector<UnitCase> cases {
        { "Meters 10",
          { { ParamIDs::timeUnit, 0.0f }, { ParamIDs::timeMTName, 10.0f } },
          120.0,
          10.0 * secondsPerMetre },
        { "Samples 1024",
          { { ParamIDs::timeUnit, 1.0f }, { ParamIDs::timeSmpName, 1024.0f } },
          120.0,
          1024.0 / 48000.0 },
        { "ms 500", { { ParamIDs::timeUnit, 2.0f }, { ParamIDs::timeMS, 500.0f } }, 120.0, 0.5 },
        { "BPM 1/8d at 120", { { ParamIDs::timeUnit, 3.0f }, { ParamIDs::timeBPM, 11.0f } }, 120.0, 0.375 },
        // The tempo time reaches the computer in single precision.
        { "BPM 1/4 at 90",
          { { ParamIDs::timeUnit, 3.0f }, { ParamIDs::timeBPM, 13.0f } },
          90.0,
          (float) (60.0 / 90.0 * 1000.0) * 0.001 },
        { "Hz 50", { { ParamIDs::timeUnit, 4.0f }, { ParamIDs::timeHZ, 50.0f } }, 120.0, 0.02 },
        { "Hz 0.1 is the longest", { { ParamIDs::timeUnit, 4.0f }, { ParamIDs::timeHZ, 0.05f } }, 120.0, 10.0 },
        { "NN 45", { { ParamIDs::timeUnit, 5.0f }, { ParamIDs::timeNN, 45.0f } }, 120.0, 1.0 / 110.0 },
        { "NN 69", { { ParamIDs::timeUnit, 5.0f }, { ParamIDs::timeNN, 69.0f } }, 120.0, 1.0 / 440.0 },
        { "MIDI before any note", { { ParamIDs::timeUnit, 6.0f } }, 120.0, 1.0 / 110.0 },
    };

    for (const auto& c : cases)
    {
        renew();
        prepare (c.settings);
        render (c.bpm);
        EXPECT_NEAR (left (0), c.expected, 1e-12) << c.name;
        EXPECT_NEAR (right (blockSize - 1), c.expected, 1e-12) << c.name;
    }
}

// Each unit of the table, with its knob away from its default: the adapter listens to the knob,
// routes it to the unit's computer, and counts "Time delta" and "Mod amount" in the steps the
// unit's suffix names.
TEST_P (EachTimeUnit, FollowsItsKnobAndCountsDeltaAndModulationInItsSuffixSteps)
{
    const auto& unit = row();
    const auto knob = *unit.knobParameter;
    // The entries are looked up by unit name and suffix; a missing one stops the test with a
    // message saying what to write down.
    const auto* meaning = std::find_if (std::begin (knobMeanings), std::end (knobMeanings),
                                        [&] (const KnobMeaning& m) { return juce::String (m.unit) == unit.name; });
    const auto* steps = std::find_if (std::begin (suffixMeanings), std::end (suffixMeanings),
                                      [&] (const SuffixMeaning& m) { return juce::String (m.suffix) == unit.suffix; });
    ASSERT_NE (meaning, std::end (knobMeanings)) << "write down what the knob of \"" << unit.name << "\" means";
    ASSERT_NE (steps, std::end (suffixMeanings)) << "write down what a step in \"" << unit.suffix << "\" is";

    const auto& ids = adapter->getParameterIDs();
    // getParameterIDs holds pointers, so each is dereferenced for the comparison.
    EXPECT_TRUE (std::any_of (ids.begin(), ids.end(), [&] (const juce::String* id) { return *id == knob; }))
        << "the adapter does not listen to " << knob;

    // A knob value the computer cannot have started from.
    const auto range = parameterRange (knob);
    // 30% of the knob's normalised range, snapped to a legal value; it must differ from the
    // default, or the test could not tell that the knob was read.
    const auto value = range.snapToLegalValue (range.convertFrom0to1 (0.3f));
    ASSERT_NE (value, parameterDefault (knob));
    const auto seconds = meaning->seconds (value);

    // The unit is set in prepare and the knob only afterwards, so the render has to pick the knob
    // up as a change.
    prepare ({ { ParamIDs::timeUnit, (float) unit.unit } });
    apply ({ { knob, value } });
    render();
    expectBoth (seconds, seconds, "the knob");

    constexpr float delta = 12.0f;
    apply ({ { ParamIDs::timeDelta, delta } });
    render();
    // A positive delta lengthens the right channel only.
    expectBoth (seconds, steps->withSteps (seconds, delta), "\"Time delta\" on the right");

    // The LFO at its top moves both channels by the whole amount.
    renew();
    prepare ({ { ParamIDs::timeUnit, (float) unit.unit }, { knob, value }, { ParamIDs::timeModAmt, delta } });
    // An LFO value of 1 applies the whole modulation amount.
    render (120.0, {}, 1.0);
    expectBoth (steps->withSteps (seconds, delta), steps->withSteps (seconds, delta), "\"Mod amount\"");
}

INSTANTIATE_TEST_SUITE_P (UnitsTable, EachTimeUnit, ::testing::Range (0, (int) TimeUnits::numUnits),
                          [] (const ::testing::TestParamInfo<int>& unitIndex) {
                              // Test names may hold only letters, digits and underscores, so the
                              // unit's name is stripped to those and prefixed with its index.
                              const auto name = juce::String (TimeUnits::rows()[(size_t) unitIndex.param].name)
                                                    .retainCharacters ("abcdefghijklmnopqrstuvwxyz"
                                                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
                              return std::to_string (unitIndex.param) + "_" + name.toStdString();
                          });

TEST_F (TimeComputerAdapterTest, EveryComputerStartsFromItsParametersDefault)
{
    // Only the unit is chosen: each computer shows the value it was built with.
    const std::pair<int, double> cases[] = {
        { 0, 10.0 * secondsPerMetre },
        { 1, 1024.0 / 48000.0 },
        { 2, 0.5 },
        { 3, 0.375 },
        { 4, 1.0 / 50.0 },
        { 5, 1.0 / 110.0 },
        { 6, 1.0 / 110.0 },
    };

    for (const auto& [unit, expected] : cases)
    {
        renew();
        prepare ({ { ParamIDs::timeUnit, (float) unit } });
        render();
        EXPECT_NEAR (left (0), expected, 1e-12) << unit;
        EXPECT_NEAR (right(), expected, 1e-12) << unit;
    }
}

TEST_F (TimeComputerAdapterTest, MidiUnitFollowsNoteOnsSampleAccurately)
{
    prepare ({ { ParamIDs::timeUnit, 6.0f } });

    render (120.0, noteOnAt (0, 57));
    EXPECT_NEAR (left (0), 1.0 / 220.0, 1e-12);

    // Note 81, which is 880 Hz, arrives at sample 200: up to sample 199 both channels keep 1/220
    // s, and both switch at 200.
    render (120.0, noteOnAt (200, 81));
    EXPECT_NEAR (left (199), 1.0 / 220.0, 1e-12);
    EXPECT_NEAR (right (199), 1.0 / 220.0, 1e-12);
    EXPECT_NEAR (left (200), 1.0 / 880.0, 1e-12);
    EXPECT_NEAR (right (200), 1.0 / 880.0, 1e-12);

    // A note-off changes nothing.
    juce::MidiBuffer noteOff;
    noteOff.addEvent (juce::MidiMessage::noteOff (1, 81), 10);
    render (120.0, noteOff);
    EXPECT_NEAR (left (0), 1.0 / 880.0, 1e-12);
}

TEST_F (TimeComputerAdapterTest, NoteOnsOutsideTheBlockAreClamped)
{
    prepare ({ { ParamIDs::timeUnit, 6.0f } });

    // A position before the block is treated as sample 0.
    render (120.0, noteOnAt (-40, 57));
    EXPECT_NEAR (left (0), 1.0 / 220.0, 1e-12);

    // A position past the end lands on the last sample, so only sample 511 changes.
    render (120.0, noteOnAt (blockSize + 100, 81));
    EXPECT_NEAR (left (blockSize - 2), 1.0 / 220.0, 1e-12);
    EXPECT_NEAR (left (blockSize - 1), 1.0 / 880.0, 1e-12);
}

TEST_F (TimeComputerAdapterTest, DeltaLengthensOneChannelOnly)
{
    struct DeltaCase
    {
        const char* name;
        Settings settings;
        double expectedLeft;
        double expectedRight;
    };

    // A negative delta lengthens the left by its size instead: 100 ms with -200 gives a left of
    // 0.3 s. The BPM row scales 0.375 s by 1.1, 1200 cents halve the period, and the Meters row
    // adds 10 decimetres to 10 m.
    const std::vector<DeltaCase> cases {
        { "ms +100 on the right", { { ParamIDs::timeMS, 500.0f }, { ParamIDs::timeDelta, 100.0f } }, 0.5, 0.6 },
        { "ms -100 on the left", { { ParamIDs::timeMS, 500.0f }, { ParamIDs::timeDelta, -100.0f } }, 0.6, 0.5 },
        { "ms -200 on 100", { { ParamIDs::timeMS, 100.0f }, { ParamIDs::timeDelta, -200.0f } }, 0.3, 0.1 },
        { "BPM +100 thousandths", { { ParamIDs::timeUnit, 3.0f }, { ParamIDs::timeDelta, 100.0f } }, 0.375, 0.4125 },
        { "NN +1200 cents: octave up",
          { { ParamIDs::timeUnit, 5.0f }, { ParamIDs::timeNN, 45.0f }, { ParamIDs::timeDelta, 1200.0f } },
          1.0 / 110.0,
          1.0 / 220.0 },
        { "Meters +10 decimetres",
          { { ParamIDs::timeUnit, 0.0f }, { ParamIDs::timeDelta, 10.0f } },
          10.0 * secondsPerMetre,
          11.0 * secondsPerMetre },
    };

    for (const auto& c : cases)
    {
        renew();
        prepare (c.settings);
        render();
        EXPECT_NEAR (left(), c.expectedLeft, 1e-12) << c.name;
        EXPECT_NEAR (right(), c.expectedRight, 1e-12) << c.name;
    }
}

TEST_F (TimeComputerAdapterTest, UnitSwitchResendsDeltaToNewComputer)
{
    prepare ({});
    // The default unit is ms at 500, so a delta of 100 puts the right at 0.6 s.
    apply ({ { ParamIDs::timeDelta, 100.0f } });
    render();
    EXPECT_NEAR (right(), 0.6, 1e-12);

    // After switching to samples, the delta of 100 counts in samples: 1024 and 1124.
    apply ({ { ParamIDs::timeUnit, 1.0f } });
    render();
    EXPECT_NEAR (left(), 1024.0 / sampleRate, 1e-12);
    EXPECT_NEAR (right(), 1124.0 / sampleRate, 1e-12);
}

TEST_F (TimeComputerAdapterTest, FineTuningMovesOnlyMidiUnit)
{
    // A tune of 1 raises the played note 57 by a semitone, to 58.
    prepare ({ { ParamIDs::timeUnit, 6.0f }, { ParamIDs::timeTune, 1.0f } });
    render (120.0, noteOnAt (0, 57));
    EXPECT_NEAR (left(), noteSeconds (58.0), 1e-12);

    // The NN unit ignores the tune and shows its note 45.
    apply ({ { ParamIDs::timeUnit, 5.0f } });
    render();
    EXPECT_NEAR (left(), 1.0 / 110.0, 1e-12);
}

TEST_F (TimeComputerAdapterTest, TempoChangesAndHostileTempos)
{
    prepare ({ { ParamIDs::timeUnit, 3.0f } });

    render (120.0);
    EXPECT_NEAR (left(), 0.375, 1e-12);
    render (60.0);
    EXPECT_NEAR (left(), 0.75, 1e-12);

    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 0.0, -60.0 })
    {
        // Rendering at 60 bpm first shows that a bad tempo does not keep the last good one: each
        // case gives the 120 bpm time, 0.375 s.
        render (60.0);
        render (bad);
        EXPECT_NEAR (left(), 0.375, 1e-12) << bad;
        EXPECT_NEAR (right(), 0.375, 1e-12) << bad;
    }

    // Absurdly slow tempos stay finite and come back cleanly.
    render (1e-300);
    EXPECT_DOUBLE_EQ (left(), 10.0);
    render (120.0);
    EXPECT_NEAR (left(), 0.375, 1e-12);
}

TEST_F (TimeComputerAdapterTest, DivisionChangeIsPickedUpByNextRender)
{
    prepare ({ { ParamIDs::timeUnit, 3.0f } });
    render (120.0);
    apply ({ { ParamIDs::timeBPM, 13.0f } }); // "1/4"
    render (120.0);
    EXPECT_NEAR (left(), 0.5, 1e-12);
}

TEST_F (TimeComputerAdapterTest, OutputIsClippedToZeroAndTenSeconds)
{
    // 5 s plus a delta of 12 s would put the right at 17 s; it is held at 10 s while the left
    // stays at 5 s.
    prepare ({ { ParamIDs::timeMS, 5000.0f }, { ParamIDs::timeDelta, 12000.0f } });
    render();
    EXPECT_NEAR (left(), 5.0, 1e-12);
    EXPECT_DOUBLE_EQ (right(), 10.0);

    renew();
    prepare ({ { ParamIDs::timeMS, 10.0f }, { ParamIDs::timeModAmt, 1000.0f } });
    // An LFO of -1 with 1000 ms of modulation takes 10 ms to -990 ms on both channels, which is
    // held at 0.
    render (120.0, {}, -1.0);
    EXPECT_DOUBLE_EQ (left(), 0.0);
    EXPECT_DOUBLE_EQ (right(), 0.0);
}

TEST_F (TimeComputerAdapterTest, GlideStartsFromTargetAfterEveryPrepare)
{
    // Default glide 0.5 s: neither the first block nor the one after a re-prepare sweeps.
    adapter->prepare (sampleRate, blockSize);
    timeBuffer.setSize (2, blockSize);
    render();
    EXPECT_NEAR (left (0), 0.5, 1e-12);
    EXPECT_NEAR (right (blockSize - 1), 0.5, 1e-12);

    // Applied before the re-prepare and taken at the render after it; the first sample already
    // shows 0.1 s.
    apply ({ { ParamIDs::timeMS, 100.0f } });
    adapter->prepare (44100.0, blockSize);
    render();
    EXPECT_NEAR (left (0), 0.1, 1e-12);
    EXPECT_NEAR (right (blockSize - 1), 0.1, 1e-12);

    // A computer first activated later starts from its own target too.
    apply ({ { ParamIDs::timeUnit, 4.0f } });
    render();
    EXPECT_NEAR (left (0), 0.02, 1e-12);
}

TEST_F (TimeComputerAdapterTest, NoNanFromHostileInputs)
{
    const auto allInRange = [this] (int n) {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                if (! (timeBuffer.getSample (ch, i) >= 0.0 && timeBuffer.getSample (ch, i) <= 10.0))
                    return false;
        return true;
    };

    for (const double rate : { 8000.0, 384000.0 })
    {
        for (int unit = 0; unit < TimeUnits::numUnits; ++unit)
        {
            renew();
            // Every unit at both sample rates, with a modulation of 12000 steps and a two-second
            // glide set after prepare.
            prepare ({ { ParamIDs::timeUnit, (float) unit }, { ParamIDs::timeModAmt, 12000.0f } }, rate);
            apply ({ { ParamIDs::timeSmoothing, 2.0f } });

            render (120.0, noteOnAt (3, 127), std::nan (""));
            EXPECT_TRUE (allInRange (blockSize)) << "NaN LFO, unit " << unit;

            apply ({ { ParamIDs::timeMS, std::nanf ("") },
                     { ParamIDs::timeDelta, INFINITY },
                     { ParamIDs::timeHZ, 0.0f } });
            // A NaN tempo, note 0 and a full LFO, on top of a NaN ms knob, an infinite delta and 0
            // Hz.
            render (std::nan (""), noteOnAt (0, 0), 1.0);
            EXPECT_TRUE (allInRange (blockSize)) << "extreme settings, unit " << unit;

            render (120.0, {}, 0.0);
            EXPECT_TRUE (allInRange (blockSize)) << "recovered, unit " << unit;
            // A left time above 0 shows that the bad values have not left the glide stuck.
            EXPECT_GT (left(), 0.0) << "glide state not poisoned, unit " << unit;
        }
    }
}

TEST_F (TimeComputerAdapterTest, EveryTimeParameterIgnoresNonFiniteValues)
{
    juce::StringArray ids;
    for (const auto* id : adapter->getParameterIDs())
        ids.add (*id);
    ASSERT_EQ (ids.size(), 6 + TimeUnits::numUnits); // the unit, each unit's knob, glide and modulation

    for (const auto& id : ids)
        for (const auto value : { std::nanf (""), INFINITY, -INFINITY })
        {
            SCOPED_TRACE (id + " = " + juce::String (value));
            renew();
            // Division 11 at 120 bpm, 0.375 s, is the value that every non-finite input must leave
            // unchanged.
            prepare ({ { ParamIDs::timeUnit, 3.0f }, { ParamIDs::timeBPM, 11.0f } });

            apply ({ { id, value } });
            // With the LFO at 0.5, a non-finite modulation amount would move the time away from
            // 0.375 s if it were taken.
            render (120.0, {}, 0.5);
            // The unit stays 3 even when timeUnit itself gets the non-finite value.
            EXPECT_EQ (adapter->getActiveUnit(), 3);
            EXPECT_NEAR (left (0), 0.375, 1e-12);
            EXPECT_NEAR (right(), 0.375, 1e-12);
        }
}

TEST_F (TimeComputerAdapterTest, AChangeAfterTheBlocksSnapshotWaitsForTheNextBlock)
{
    prepare ({ { ParamIDs::timeMS, 500.0f } });

    // The processor takes the block's settings, sees no modulation and skips the LFO, so the
    // buffer still holds the raw phase; then a "Mod amount" change lands.
    adapter->takeParameterChanges();
    ASSERT_FALSE (adapter->usesModulation());
    apply ({ { ParamIDs::timeModAmt, 12000.0f } });

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (timeBuffer.getWritePointer (ch), 0.9, blockSize);
    adapter->render (120.0, {}, timeBuffer, blockSize);
    EXPECT_NEAR (left(), 0.5, 1e-12);
    EXPECT_NEAR (right(), 0.5, 1e-12);

    // The next block takes it.
    render (120.0, {}, 0.5);
    EXPECT_GT (left(), 0.5);
}

TEST_F (TimeComputerAdapterTest, EmptyBlocksAndReleasedBuffersAreHarmless)
{
    prepare ({});
    // With n at 0, the adapter writes nothing and the 0.25 filled in by render stays.
    render (120.0, {}, 0.25, 0);
    EXPECT_DOUBLE_EQ (left (0), 0.25) << "a 0-sample block writes nothing";

    adapter->release();
    render (120.0, {}, 0.25);
    EXPECT_DOUBLE_EQ (left (0), 0.25) << "after release nothing is rendered";

    // A new prepare restores the default 0.5 s.
    adapter->prepare (sampleRate, blockSize);
    render();
    EXPECT_NEAR (left (0), 0.5, 1e-12);
}
