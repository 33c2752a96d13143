// Every parameter, changed between two blocks after prepareToPlay, is heard within the next block.
// A stage left out of the block's take, a slot its take never reads, a snapshot taken before the
// tap sets the time, or a parameter that no stage hears all leave that block as it would have been.
#include <gtest/gtest.h>

#include <vector>

#include "support/SameSamples.h"
#include "tests/engine/ProcessorTestSupport.h"

namespace
{
using namespace ProcessorTests;
namespace ID = ParamIDs;

constexpr double rate = 44100.0;
constexpr int blockSize = 256;
constexpr int warmUpBlocks = 8;

// Where each parameter is heard, when the common setting below does not let it be; a parameter that
// several listeners hear has a row for each, in a setting where only that one changes the output.
struct Hearing
{
    juce::String id;
    const char* through;
    Settings setting {}; // besides the common one, before prepare
    Settings underWay {}; // set after the first block: still gliding when the parameter changes
};

// Dry and wet both heard; a short time, a fractional number of samples (for the interpolation), that
// a change moves at once (no glide).
const Settings common { { ID::timeMS, 2.5f }, { ID::timeSmoothing, 0.0f } };

// The LFO moves the time between 10 and 30 ms.
const Settings modulated { { ID::timeMS, 20.0f }, { ID::timeModAmt, 10.0f } };
// A glide from 2.5 to 10 ms, under way when the parameter changes.
const Settings gliding { { ID::timeSmoothing, 0.5f } };
const Settings glideTo { { ID::timeMS, 10.0f } };
const Settings ducking { { ID::duckAmt, 1.0f } };

const std::vector<Hearing>& hearings()
{
    static const std::vector<Hearing> rows {
        { ID::xtalk, "the delay", { { ID::feedback, 0.5f } } },
        { ID::FxRouting, "the delay", { { ID::Saturation, 0.5f } } },
        { ID::FxType, "the multieffect", { { ID::Saturation, 0.5f } } },

        { ID::timeUnit, "the time adapter" },
        { ID::timeMTName, "the time adapter", { { ID::timeUnit, 0.0f }, { ID::timeMTName, 1.0f } } },
        { ID::timeSmpName, "the time adapter", { { ID::timeUnit, 1.0f }, { ID::timeSmpName, 100.0f } } },
        { ID::timeBPM, "the time adapter", { { ID::timeUnit, 3.0f }, { ID::timeBPM, 0.0f } } },
        { ID::timeHZ, "the time adapter", { { ID::timeUnit, 4.0f } } },
        { ID::timeNN, "the time adapter", { { ID::timeUnit, 5.0f } } },
        { ID::timeTune, "the time adapter", { { ID::timeUnit, 6.0f } } },
        { ID::timeSmoothing, "the time adapter", gliding, glideTo },
        { ID::timeLinSmoothing, "the time adapter", gliding, glideTo },
        { ID::timeSmtRatio, "the time adapter", gliding, glideTo },

        // The note history, heard through the test impulses of its notes or the time they set.
        { ID::timeUnit, "the note history (held notes dropped: the next note's impulse at full velocity)",
          gliding + Settings { { ID::drywet, 0.0f }, { ID::midiImp, 1.0f } } },
        { ID::timeSmoothing, "the note history (legato notes' impulses)", { { ID::midiImp, 1.0f } } },
        { ID::midiImp,
          "the note history (held notes dropped: the next note sets the time)",
          { { ID::timeUnit, 6.0f }, { ID::voicesteal, 0.0f }, { ID::midiImp, 1.0f } } },
        { ID::voicesteal, "the note history", { { ID::midiImp, 1.0f } } },

        { ID::lfoSync, "the phasor", modulated },
        { ID::speedHz, "the phasor", modulated },
        { ID::speedSync, "the phasor", modulated + Settings { { ID::lfoSync, 1.0f } } },
        { ID::phaseDelta, "the phasor", modulated },
        { ID::shape, "the LFO", modulated },
        { ID::numSteps, "the LFO", modulated + Settings { { ID::shape, 7.0f } } },
        { ID::rectSCinLFO, "the LFO", modulated + Settings { { ID::shape, 12.0f } } },

        { ID::amLen, "the amplitude window", { { ID::amAmount, 1.0f } } },

        { ID::threshold, "the ducker", ducking },
        { ID::duckAmt, "the ducker", { { ID::threshold, -60.0f } } },
        { ID::duckRel, "the ducker", ducking + Settings { { ID::threshold, -40.0f } } },
        { ID::duckKnee, "the ducker", ducking + Settings { { ID::threshold, -20.0f } } },

        // Read raw by the block.
        { ID::duckSide, "the side chain", ducking + Settings { { ID::threshold, -60.0f } } },
        { ID::midiImp, "the test impulses" },
        { ID::midiTap, "the tap, which sets the time before the block's take" },
    };
    return rows;
}

// The last warm-up block holds a note; the block after the change plays two more, 192 samples
// apart (a MIDI tap of 4.5 ms).
juce::MidiBuffer notes()
{
    juce::MidiBuffer midi;
    const int changeBlock = warmUpBlocks * blockSize;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), changeBlock - blockSize);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), changeBlock + 32);
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), changeBlock + 224);
    return midi;
}

// Different noise on each main channel; the side chain stays silent.
juce::AudioBuffer<float> noise (int numSamples)
{
    juce::Random random (7);
    juce::AudioBuffer<float> input (4, numSamples);
    input.clear();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            input.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    return input;
}

// Sets the parameter to the end of its range farther from where it stands.
void changeFar (ProcessorHarness& h, const juce::String& id)
{
    auto* parameter = h.processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);
}

struct Played
{
    juce::AudioBuffer<float> warmUp, next;
};

// Prepares in the row's setting, plays the warm-up, changes the parameter or not, plays one block.
Played play (const Hearing& row, bool change)
{
    ProcessorHarness h (rate, blockSize);
    h.processor.setRandomSeed (1);
    configure (h, common + row.setting);

    const auto input = noise ((warmUpBlocks + 1) * blockSize);
    const auto midi = notes();
    const auto blocks = [&] (int first, int count) {
        juce::AudioBuffer<float> part (input.getNumChannels(), count * blockSize);
        for (int ch = 0; ch < part.getNumChannels(); ++ch)
            part.copyFrom (ch, 0, input, ch, first * blockSize, part.getNumSamples());
        juce::MidiBuffer partMidi;
        partMidi.addEvents (midi, first * blockSize, part.getNumSamples(), -first * blockSize);
        return h.run (part, partMidi);
    };

    // A glide set before the first block would start from its target.
    blocks (0, 1);
    for (const auto& [id, value] : row.underWay)
        h.set (id, value);

    Played played;
    played.warmUp = blocks (1, warmUpBlocks - 1);
    if (change)
        changeFar (h, row.id);
    played.next = blocks (warmUpBlocks, 1);
    return played;
}

bool same (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (SameSamples::firstDifference (a.getReadPointer (ch), b.getReadPointer (ch), a.getNumSamples()) >= 0)
            return false;
    return true;
}

// A parameter without a row is heard in the common setting.
std::vector<Hearing> hearingsOf (const juce::String& id)
{
    std::vector<Hearing> found;
    for (const auto& row : hearings())
        if (row.id == id)
            found.push_back (row);
    if (found.empty())
        found.push_back ({ id, "the common setting" });
    return found;
}

TEST (ParameterTakeTest, EveryParameterChangedAfterPrepareIsHeardInTheNextBlock)
{
    VandrelAudioProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
        for (const auto& row : hearingsOf (id))
        {
            SCOPED_TRACE (id + " through " + row.through);
            const auto kept = play (row, false);
            const auto changed = play (row, true);

            ASSERT_TRUE (same (changed.warmUp, kept.warmUp)) << "the runs differ before the change";
            EXPECT_FALSE (same (changed.next, kept.next)) << "the change was not heard in the next block";
        }
    }
}

TEST (ParameterTakeTest, EveryRowNamesAParameter)
{
    VandrelAudioProcessor processor;
    for (const auto& row : hearings())
        EXPECT_NE (processor.parameters.getParameter (row.id), nullptr) << row.id;
}
} // namespace
