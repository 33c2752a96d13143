#include <gtest/gtest.h>

#include "HostedVandrel.h"

// Audio and MIDI through the hosted plug-in: whatever comes in, the output stays finite and
// inside the final clip.

namespace
{
constexpr float outputLimit = 2.0f;
// -80 dB: what counts as silence once the input has stopped.
constexpr float silenceLevel = 1.0e-4f;

juce::MidiBuffer busyMidi (int numSamples, int spacing)
{
    juce::MidiBuffer midi;
    int note = 40;

    for (int position = 0; position < numSamples; position += spacing)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (20 + note)), position);
        midi.addEvent (juce::MidiMessage::noteOff (1, note - 7), position + spacing / 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 2048 + note * 40), position + spacing / 2);

        if (note % 5 == 0)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), position + spacing / 2);

        note = 40 + (note - 40 + 7) % 48;
    }

    return midi;
}

class HostProcessingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (host.isLoaded()) << host.loadError(); }

    // Runs the input in blocks of varying size (0-sample blocks included), as hosts do.
    juce::AudioBuffer<float> renderInVaryingBlocks (const juce::AudioBuffer<float>& input, const juce::MidiBuffer& midi)
    {
        const int sizes[] = { 512, 1, 0, 37, 256, 511, 64, 0, 2, 500 };
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        output.clear();
        int start = 0;

        for (int i = 0; start < input.getNumSamples(); ++i)
        {
            const auto n = juce::jmin (sizes[i % juce::numElementsInArray (sizes)], input.getNumSamples() - start);

            if (n == 0)
            {
                juce::AudioBuffer<float> empty (4, 0);
                juce::MidiBuffer noMidi;
                host.plugin().processBlock (empty, noMidi);
                continue;
            }

            juce::AudioBuffer<float> slice (2, n);
            for (int ch = 0; ch < 2; ++ch)
                slice.copyFrom (ch, 0, input, ch, start, n);

            juce::MidiBuffer midiSlice;
            midiSlice.addEvents (midi, start, n, -start);

            const auto rendered = host.render (slice, nullptr, midiSlice, n);
            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, start, rendered, ch, 0, n);

            start += n;
        }

        return output;
    }

    HostedVandrel host;
};

TEST_F (HostProcessingTest, ProcessesAudioWithMidiAtDefaultSettings)
{
    host.prepare (48000.0, 512);
    const int length = 48000 * 5;
    const auto output = renderInVaryingBlocks (makeNoise (2, length, 0.5f, 1), busyMidi (length, 3001));

    juce::String problem;
    EXPECT_TRUE (allFiniteWithin (output, outputLimit, problem)) << problem;
    EXPECT_GT (rms (output, 0, 0, length), 0.01) << "the plug-in should pass audio";
}

TEST_F (HostProcessingTest, StaysFiniteWithExtremeSettingsAndNotes)
{
    // Full feedback, the shortest and the note-driven delay times, strong modulation and MIDI test impulses.
    host.set ("feedback", 2.0f);
    host.set ("xtalk", 0.5f);
    host.set ("levelDelta", -2.0f);
    host.set ("timeUnit", 6.0f); // "MIDI"
    host.set ("timeModAmt", 12000.0f);
    host.set ("timeDelta", -12000.0f);
    host.set ("speedHz", 50.0f);
    host.set ("interpolation", 2.0f); // "Allpass"
    host.set ("midiImp", 1.0f);
    host.set ("timeSmoothing", 0.0f);
    host.prepare (44100.0, 512);

    const int length = 44100 * 5;
    auto input = makeNoise (2, length, 1.0f, 2);
    input.setSample (0, length / 2, std::numeric_limits<float>::quiet_NaN());
    const auto output = renderInVaryingBlocks (input, busyMidi (length, 997));

    juce::String problem;
    EXPECT_TRUE (allFiniteWithin (output, outputLimit, problem)) << problem;
}

// Every character effect in every routing, 60 s of noise with feedback 1.5: the output stays
// finite and inside [-2, 2] at 44.1, 48 and 96 kHz, and dies away once the input and the
// feedback stop.
struct EffectCase
{
    int type;
    int routing;
    double sampleRate;
};

void PrintTo (const EffectCase& c, std::ostream* os)
{
    *os << hostParameter ("FxType").choices[c.type] << " / " << hostParameter ("FxRouting").choices[c.routing] << " / "
        << c.sampleRate << " Hz";
}

class HostEffectStabilityTest : public ::testing::TestWithParam<EffectCase>
{
};

TEST_P (HostEffectStabilityTest, SixtySecondsOfNoiseWithFeedbackStayFiniteAndClipped)
{
    const auto& c = GetParam();
    HostedVandrel host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();

    host.set ("FxType", (float) c.type);
    host.set ("FxRouting", (float) c.routing);
    host.set ("Saturation", 1.0f);
    host.set ("feedback", 1.5f);
    host.set ("timeMS", 10.0f); // many trips round the loop
    host.set ("timeSmoothing", 0.0f);
    host.set ("timeModAmt", 50.0f);
    host.prepare (c.sampleRate, 512);

    const int chunk = (int) c.sampleRate; // one second at a time keeps memory small
    juce::int64 seed = 100 + c.type * 10 + c.routing;

    for (int second = 0; second < 60; ++second)
    {
        const auto output = host.render (makeNoise (2, chunk, 0.5f, seed++));

        juce::String problem;
        ASSERT_TRUE (allFiniteWithin (output, outputLimit, problem)) << "second " << second << ", " << problem;
    }

    // Then the input stops and the feedback is turned off: once the 10 ms line and the effects'
    // tails have run out, the output is silent (Tape's hiss stays far below this level). A loop
    // stuck at the clip would hold it.
    host.set ("feedback", 0.0f);
    for (int second = 0; second < 2; ++second)
    {
        const auto output = host.render (makeSilence (2, chunk));

        juce::String problem;
        ASSERT_TRUE (allFiniteWithin (output, outputLimit, problem)) << "silent second " << second << ", " << problem;
        if (second == 1)
        {
            EXPECT_LT (output.getMagnitude (0, chunk), silenceLevel);
        }
    }
}

std::vector<EffectCase> allEffectCases()
{
    std::vector<EffectCase> cases;

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (int type = 0; type < 9; ++type)
            for (int routing = 0; routing < 4; ++routing)
                cases.push_back ({ type, routing, rate });

    return cases;
}

std::string effectCaseName (const ::testing::TestParamInfo<EffectCase>& info)
{
    const auto& c = info.param;
    const auto& types = hostParameter ("FxType").choices;
    const auto& routings = hostParameter ("FxRouting").choices;
    return (types[c.type] + "_" + routings[c.routing].removeCharacters ("+") + "_" + juce::String ((int) c.sampleRate))
        .toStdString();
}

INSTANTIATE_TEST_SUITE_P (EveryTypeRoutingAndRate, HostEffectStabilityTest, ::testing::ValuesIn (allEffectCases()),
                          effectCaseName);
} // namespace
