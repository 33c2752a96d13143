// Every stage runs a block on the settings it took last: a change posted after that waits for its
// next take, whichever of the stage's entry points the block calls. The processor takes every
// stage's changes once at the top of the block, then runs the stages.
#include <gtest/gtest.h>

#include "engine/ParameterIDs.h"
#include "engine/delay/KeysHistory.h"
#include "engine/delay/StereoDelay.h"
#include "engine/delay/TimeComputerAdapter.h"
#include "engine/modulation/AMWindow.h"
#include "engine/modulation/LFO.h"
#include "engine/modulation/Phasor.h"
#include "engine/output/Ducker.h"
#include "engine/output/OutputMixer.h"
#include "support/StageSettings.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{
// Every case runs at 48 kHz with 64-sample blocks.
constexpr double rate = 48000.0;
constexpr int blockSize = 64;

using Samples = std::vector<double>;
using Late = std::vector<std::pair<juce::String, float>>;

// Two overloads widen float or double samples into the shared double vector, so every stage's
// output compares the same way.
void append (Samples& out, const float* samples, int n)
{
    out.insert (out.end(), samples, samples + n);
}

void append (Samples& out, const double* samples, int n)
{
    out.insert (out.end(), samples, samples + n);
}

// Prepares a stage and takes its changes; posts `late` to the listener `postTo` picks; runs a block;
// takes again and runs a second block. Returns the outputs of the two blocks.
template <typename Stage>
std::pair<Samples, Samples> twoBlocks (
    const Late& late, std::function<void (Stage&)> prepare, std::function<void (Stage&, Samples&)> block,
    std::function<juce::AudioProcessorValueTreeState::Listener&(Stage&)> postTo =
        [] (Stage& s) -> juce::AudioProcessorValueTreeState::Listener& { return s; })
{
    Stage stage;
    prepare (stage);
    // The first take absorbs the prepare settings, so only the late change is left pending.
    stage.takeParameterChanges();
    StageSettings::set (postTo (stage), late);

    std::pair<Samples, Samples> out;
    // This block runs before the late change is taken and must match the baseline run.
    block (stage, out.first);
    // After this take the late change is in force and the second block must differ from the
    // baseline.
    stage.takeParameterChanges();
    block (stage, out.second);
    return out;
}

// One row of the parameterised test: its printed name, the late changes to post, and a runner that
// returns both blocks for any list of changes.
struct StageCase
{
    const char* name;
    Late late;
    std::function<std::pair<Samples, Samples> (const Late&)> run;
};

StageCase outputMixer()
{
    // Prepared with drywet at 1, the late change drops drywet to 0 and inputGain to -12. Each
    // block goes through both applyInputGain and process, so neither entry point may take the
    // change early.
    return { "OutputMixer", { { ParamIDs::drywet, 0.0f }, { ParamIDs::inputGain, -12.0f } }, [] (const Late& late) {
                return twoBlocks<OutputMixer> (
                    late,
                    [] (OutputMixer& m) {
                        StageSettings::prepareWith (m, { { ParamIDs::drywet, 1.0f } }, rate);
                    },
                    [] (OutputMixer& m, Samples& out) {
                        juce::AudioBuffer<float> main (2, blockSize), work (2, blockSize);
                        for (int ch = 0; ch < 2; ++ch)
                        {
                            juce::FloatVectorOperations::fill (main.getWritePointer (ch), 0.25f, blockSize);
                            juce::FloatVectorOperations::fill (work.getWritePointer (ch), 0.5f, blockSize);
                        }
                        m.applyInputGain (work, blockSize);
                        m.process (main, work, blockSize, 2);
                        append (out, main.getReadPointer (0), blockSize);
                    });
            } };
}

StageCase phasor()
{
    return { "Phasor", { { ParamIDs::speedHz, 10.0f } }, [] (const Late& late) {
                return twoBlocks<Phasor> (
                    late, [] (Phasor& p) { p.prepare (rate); },
                    [] (Phasor& p, Samples& out) {
                        juce::AudioBuffer<double> phases (2, blockSize);
                        // Fixed transport arguments, so the two blocks can differ only through the
                        // speedHz change and the phase carried over.
                        p.process (120.0, 0.0, false, phases, blockSize);
                        append (out, phases.getReadPointer (0), blockSize);
                    });
            } };
}

// The LFO renders in place over the phases; skip renders only a waveform that carries state.
StageCase lfo (bool skipped)
{
    const float shape = skipped ? 11.0f : 2.0f; // "S&H", "Square"
    return { skipped ? "LFOSkip" : "LFO", { { ParamIDs::shape, shape } }, [skipped] (const Late& late) {
                return twoBlocks<LFO> (
                    late, [] (LFO& l) { l.prepare (rate); },
                    [skipped] (LFO& l, Samples& out) {
                        juce::AudioBuffer<double> buffer (2, blockSize);
                        juce::AudioBuffer<float> sideChain (1, blockSize);
                        sideChain.clear();
                        for (int ch = 0; ch < 2; ++ch)
                            for (int i = 0; i < blockSize; ++i)
                                buffer.setSample (ch, i, (i % 16) / 16.0);
                        // The frequency is set identically in every block, so it cannot account
                        // for a difference between runs.
                        l.setFrequency (1.0);
                        if (skipped)
                            l.skip (buffer, sideChain, blockSize);
                        else
                            l.process (buffer, sideChain, blockSize);
                        append (out, buffer.getReadPointer (0), blockSize);
                    });
            } };
}

StageCase amWindow()
{
    return { "AMWindow", { { ParamIDs::amAmount, 0.0f } }, [] (const Late& late) {
                return twoBlocks<AMWindow> (
                    late,
                    [] (AMWindow& w) {
                        // Prepared with amLen and amAmount at 1, passing blockSize rather than the
                        // rate; the late change takes amAmount to 0.
                        StageSettings::prepareWith (w, { { ParamIDs::amLen, 1.0f }, { ParamIDs::amAmount, 1.0f } },
                                                    blockSize);
                    },
                    [] (AMWindow& w, Samples& out) {
                        juce::AudioBuffer<float> work (2, blockSize);
                        juce::AudioBuffer<double> phases (2, blockSize);
                        for (int ch = 0; ch < 2; ++ch)
                        {
                            juce::FloatVectorOperations::fill (work.getWritePointer (ch), 1.0f, blockSize);
                            // Every phase is the constant 0.1, so the window's output depends on
                            // its settings and not on the input.
                            juce::FloatVectorOperations::fill (phases.getWritePointer (ch), 0.1, blockSize);
                        }
                        w.process (work, phases, blockSize);
                        append (out, work.getReadPointer (0), blockSize);
                    });
            } };
}

StageCase ducker()
{
    return { "Ducker", { { ParamIDs::duckAmt, 0.0f } }, [] (const Late& late) {
                return twoBlocks<Ducker> (
                    late,
                    [] (Ducker& d) {
                        // Prepared with threshold -60 and duckAmt 1 against a constant side chain
                        // of 1.0; the late change takes duckAmt to 0.
                        StageSettings::prepareWith (d, { { ParamIDs::threshold, -60.0f }, { ParamIDs::duckAmt, 1.0f } },
                                                    rate);
                    },
                    [] (Ducker& d, Samples& out) {
                        juce::AudioBuffer<float> work (2, blockSize), sideChain (1, blockSize);
                        for (int ch = 0; ch < 2; ++ch)
                            juce::FloatVectorOperations::fill (work.getWritePointer (ch), 1.0f, blockSize);
                        juce::FloatVectorOperations::fill (sideChain.getWritePointer (0), 1.0f, blockSize);
                        d.process (work, sideChain, blockSize);
                        append (out, work.getReadPointer (0), blockSize);
                    });
            } };
}

StageCase timeAdapter()
{
    return { "TimeComputerAdapter", { { ParamIDs::timeMS, 100.0f } }, [] (const Late& late) {
                return twoBlocks<TimeComputerAdapter> (
                    late,
                    [] (TimeComputerAdapter& a) {
                        // timeSmoothing is 0 at prepare, and the late change sets timeMS to 100.
                        StageSettings::prepareWith (a, { { ParamIDs::timeSmoothing, 0.0f } }, rate, blockSize);
                    },
                    [] (TimeComputerAdapter& a, Samples& out) {
                        juce::AudioBuffer<double> times (2, blockSize);
                        times.clear();
                        // Fixed tempo and default second argument, so the two blocks can differ
                        // only through the settings.
                        a.render (120.0, {}, times, blockSize);
                        append (out, times.getReadPointer (0), blockSize);
                    });
            } };
}

// The line and, through its owner's take, the multieffect that runs before it.
StageCase stereoDelay (bool effect)
{
    // The effect case posts Saturation and the plain case posts levelDelta, each from a prepared
    // levelDelta of 0.
    Late late { { effect ? ParamIDs::Saturation : ParamIDs::levelDelta, 1.0f } };
    return { effect ? "MultieffectOfTheDelay" : "StereoDelay", late, [effect] (const Late& l) {
                return twoBlocks<StereoDelay> (
                    l,
                    [] (StereoDelay& d) {
                        StageSettings::prepareWith (d, { { ParamIDs::levelDelta, 0.0f } }, rate, blockSize);
                    },
                    [] (StereoDelay& d, Samples& out) {
                        juce::AudioBuffer<float> work (2, blockSize);
                        juce::AudioBuffer<double> times (2, blockSize);
                        for (int ch = 0; ch < 2; ++ch)
                        {
                            for (int i = 0; i < blockSize; ++i)
                                work.setSample (ch, i, 0.9f * (float) std::sin (0.3 * i));
                            // Every read time is the constant 10.0 / rate, about 0.000208.
                            juce::FloatVectorOperations::fill (times.getWritePointer (ch), 10.0 / rate, blockSize);
                        }
                        // Each block appends the multieffect's output and then the delayed read,
                        // so a change that reaches either one shows in the compared samples.
                        d.multieffect.processBlock (work, blockSize);
                        append (out, work.getReadPointer (0), blockSize);
                        // The block is written before it is read, and the write index advances
                        // only afterwards, so this block's own samples are in the line when they
                        // are read.
                        d.write (work, blockSize);
                        d.read (work, times, blockSize);
                        d.advanceWriteIndex (blockSize);
                        append (out, work.getReadPointer (0), blockSize);
                    },
                    [effect] (StereoDelay& d) -> juce::AudioProcessorValueTreeState::Listener& {
                        if (effect)
                            return d.multieffect;
                        return d;
                    });
            } };
}

StageCase keysHistory()
{
    return { "KeysHistory", { { ParamIDs::voicesteal, 0.0f } }, [] (const Late& late) {
                // The output MIDI buffer is handed to prepare and written by every block, and it
                // outlives twoBlocks because both lambdas capture it by reference.
                juce::MidiBuffer output;
                return twoBlocks<KeysHistory> (
                    late, [&output] (KeysHistory& k) { k.prepare (output); },
                    [&output] (KeysHistory& k, Samples& out) {
                        juce::MidiBuffer input;
                        // Two overlapping notes, 64 released before 60, and the late change sets
                        // voicesteal to 0.
                        input.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                        input.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 1);
                        input.addEvent (juce::MidiMessage::noteOff (1, 64), 2);
                        input.addEvent (juce::MidiMessage::noteOff (1, 60), 3);
                        k.process (input, output, blockSize);
                        // Each output event contributes its raw bytes, so the comparison covers
                        // the event order and every byte of each event.
                        for (const auto event : output)
                            for (int b = 0; b < event.numBytes; ++b)
                                out.push_back (event.data[b]);
                    });
            } };
}

class StageSnapshotTest : public ::testing::TestWithParam<StageCase>
{
};

// Lets gtest print a failing row by its case name instead of raw bytes.
void PrintTo (const StageCase& c, std::ostream* os)
{
    *os << c.name;
}

TEST_P (StageSnapshotTest, AChangeAfterTheTakeWaitsForTheNextTake)
{
    const auto& c = GetParam();
    // Running with no late changes gives the baseline that both blocks of the changed run are
    // compared with.
    const auto quiet = c.run ({});
    const auto changed = c.run (c.late);

    EXPECT_EQ (changed.first, quiet.first) << "the block after the late change";
    EXPECT_NE (changed.second, quiet.second) << "the block after the next take";
}

// The case names become the test names, so each one must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P (Stages, StageSnapshotTest,
                          ::testing::Values (outputMixer(), phasor(), lfo (false), lfo (true), amWindow(), ducker(),
                                             timeAdapter(), stereoDelay (false), stereoDelay (true), keysHistory()),
                          [] (const ::testing::TestParamInfo<StageCase>& row) { return row.param.name; });
} // namespace
