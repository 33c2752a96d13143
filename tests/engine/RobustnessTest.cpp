/*
 * Drives the whole processor through a harness under hostile conditions and checks after every
 * block that the two main output channels stay finite and within ±2. The conditions are many
 * sample rates and block sizes including empty blocks, a block longer than prepared and a block
 * after release, random extreme automation over FxType 0–8 crossed with FxRouting 0–3, broken
 * transport and MIDI, and parameter and state changes from other threads. isSane is the shared
 * check, and fillNoise fills all four channels, side chain included, with uniform noise from a
 * fixed-seed juce::Random.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/ProcessorHarness.h"

namespace
{
// Output must stay finite and inside the final clip, whatever comes in.
::testing::AssertionResult isSane (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Only the two main channels and the first numSamples samples are checked, so side-chain
    // channels and any capacity beyond a shrunk block are ignored.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = buffer.getSample (ch, i);
            // The isfinite test is needed because a NaN compares false against 2.0f and would
            // otherwise pass.
            if (! std::isfinite (x) || std::abs (x) > 2.0f)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << " = " << x;
        }
    return ::testing::AssertionSuccess();
}

// Each sample is uniform in [-level, level), since nextFloat is in [0, 1).
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float level = 1.0f)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));
}

TEST (RobustnessTest, EverySampleRateAndBlockSize)
{
    const double rates[] = { 8000, 22050, 32000, 44100, 48000, 88200, 96000, 192000, 384000 };
    const int blocks[] = { 1, 7, 64, 512, 4096 };
    juce::Random random (1);

    for (auto rate : rates)
        for (auto block : blocks)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (block));
            ProcessorHarness h (rate, block, true);
            h.set ("feedback", 1.2f);
            h.set ("Saturation", 0.6f);
            h.set ("FxRouting", 2.0f);
            h.set ("timeModAmt", 2000.0f);
            h.set ("LPF", 19000.0f);

            juce::AudioBuffer<float> buffer (4, block);
            // Each pairing runs a quarter second of audio capped at 40000 samples: 8000 Hz gives
            // 2000 samples, while 192000 Hz would give 48000 and is capped.
            const int total = (int) juce::jmin (rate * 0.25, 40000.0);
            for (int done = 0; done < total;)
            {
                // Varying sizes, including empty blocks.
                const int n = block == 1 ? 1 : random.nextInt (block + 1);
                // Reuses the existing allocation when shrinking, so a block of n samples never
                // reallocates inside the loop.
                buffer.setSize (4, n, false, false, true);
                fillNoise (buffer, random);
                h.process (buffer);
                ASSERT_TRUE (isSane (buffer, n));
                // An empty block still counts as one sample so the loop always advances and ends.
                done += juce::jmax (1, n);
            }
        }
}

// The processor is prepared for 64 samples but first gets 5000 in one block, then a block after
// releaseResources, then an empty block that only has to return without crashing.
TEST (RobustnessTest, BlockLongerThanPreparedAndBlockAfterRelease)
{
    ProcessorHarness h (48000.0, 64);
    h.set ("feedback", 0.9f);
    juce::Random random (2);

    juce::AudioBuffer<float> big (4, 5000);
    fillNoise (big, random);
    h.process (big);
    EXPECT_TRUE (isSane (big, 5000));

    h.processor.releaseResources();
    juce::AudioBuffer<float> after (4, 64);
    fillNoise (after, random);
    h.process (after);
    EXPECT_TRUE (isSane (after, 64));

    juce::AudioBuffer<float> empty (4, 0);
    h.process (empty);
}

TEST (RobustnessTest, ExtremeAutomationStaysBoundedAndDecaysToSilence)
{
    ProcessorHarness h (48000.0, 32, true);
    juce::Random random (3);
    auto& params = h.processor.getParameters();

    juce::AudioBuffer<float> buffer (4, 32);
    // 48000 * 60 / 36 / 32 = 2500 blocks for each of the 36 type and routing pairs, one minute of
    // 48 kHz audio in all.
    const int blocksPerCombination = 48000 * 60 / 36 / 32;

    for (int type = 0; type < 9; ++type)
        for (int routing = 0; routing < 4; ++routing)
        {
            SCOPED_TRACE ("type " + juce::String (type) + " routing " + juce::String (routing));
            for (int b = 0; b < blocksPerCombination; ++b)
            {
                auto* p = params[random.nextInt (params.size())];
                const int mode = random.nextInt (3);
                // The randomly chosen parameter jumps to its minimum, its maximum or a random
                // normalized value.
                p->setValueNotifyingHost (mode == 0 ? 0.0f : mode == 1 ? 1.0f : random.nextFloat());
                // These four are set after the random pick, so the pick can never change the type,
                // routing, feedback or mute under test.
                h.set ("FxType", (float) type);
                h.set ("FxRouting", (float) routing);
                // Feedback flips between +2 and -2 on every block.
                h.set ("feedback", b % 2 == 0 ? 2.0f : -2.0f);
                h.set ("mute", 0.0f);

                fillNoise (buffer, random);
                h.process (buffer);
                ASSERT_TRUE (isSane (buffer, 32));
            }
        }

    // Input and feedback stop: after the longest delay the output is exact silence.
    h.set ("feedback", 0.0f);
    h.set ("Saturation", 0.0f);
    h.set ("timeModAmt", 0.0f);
    h.set ("duckAmt", 0.0f);
    h.set ("mute", 0.0f);
    juce::AudioBuffer<float> silence (4, 480);
    // 1120 blocks of 480 samples is 537600 samples, 11.2 seconds at 48 kHz, before the last block
    // is required to be exactly zero.
    for (int b = 0; b < 100 * 11 + 20; ++b)
    {
        silence.clear();
        h.process (silence);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 480; ++i)
            ASSERT_EQ (silence.getSample (ch, i), 0.0f) << "channel " << ch << " sample " << i;
}

TEST (RobustnessTest, HostileTransportAndMidi)
{
    ProcessorHarness h (44100.0, 256, true);
    h.set ("lfoSync", 1.0f);
    h.set ("timeUnit", 3.0f);
    h.set ("timeModAmt", 1000.0f);
    h.set ("midiImp", 1.0f);
    h.set ("midiTap", 1.0f);

    // Zero, negative, NaN, huge, infinite and tiny tempos are each paired with every bad position
    // and both play states.
    const double tempos[] = { 0.0, -120.0, std::nan (""), 1.0e12, std::numeric_limits<double>::infinity(), 1.0e-9 };
    const double positions[] = { -5.0, std::nan (""), 1.0e15, -std::numeric_limits<double>::infinity() };
    juce::Random random (4);
    juce::AudioBuffer<float> buffer (4, 256);

    for (auto bpm : tempos)
        for (auto ppq : positions)
            for (bool playing : { false, true })
            {
                h.playHead.info.setBpm (bpm);
                h.playHead.info.setPpqPosition (ppq);
                h.playHead.info.setIsPlaying (playing);

                juce::MidiBuffer midi;
                // Note-ons at a negative position and far beyond the 256-sample block.
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), -50);
                midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 100000);
                // A 300-byte message with 0xf0 first and zeros after it, then a lone 0x90 status
                // byte with no data bytes.
                const juce::uint8 sysex[300] = { 0xf0 };
                midi.addEvent (sysex, 300, 12);
                const juce::uint8 shortMessage[] = { 0x90 };
                midi.addEvent (shortMessage, 1, 13);

                fillNoise (buffer, random, 0.5f);
                h.process (buffer, midi);
                ASSERT_TRUE (isSane (buffer, 256)) << "bpm " << bpm << " ppq " << ppq;
            }

    // With hasPosition false the play head reports no position, and 40 blocks of 100 random
    // note-ons each run with tempo sync still on.
    h.playHead.hasPosition = false;
    h.set ("timeUnit", 6.0f);
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer notes;
        for (int i = 0; i < 100; ++i)
            notes.addEvent (
                juce::MidiMessage::noteOn (1, random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))),
                random.nextInt (256));
        fillNoise (buffer, random, 0.5f);
        h.process (buffer, notes);
        ASSERT_TRUE (isSane (buffer, 256));
    }
}

// The processor's parameters, state and request flags are written from two threads while the main
// thread processes 3000 blocks.
TEST (RobustnessTest, ParametersAndStateChangeFromOtherThreads)
{
    ProcessorHarness h (48000.0, 128, true);
    std::atomic<bool> running { true };

    std::thread editor ([&] {
        juce::Random random (5);
        auto& params = h.processor.getParameters();
        while (running)
            params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());
    });

    std::thread stateThread ([&] {
        while (running)
        {
            juce::MemoryBlock state;
            h.processor.getStateInformation (state);
            h.processor.setStateInformation (state.getData(), (int) state.getSize());
            // These flags and the panic reset are raised repeatedly from this thread while
            // processing runs on the main thread.
            h.processor.tapRequested = true;
            h.processor.testImpulseRequested = true;
            h.processor.requestReset (VandrelAudioProcessor::Reset::panic);
        }
    });

    juce::Random random (6);
    juce::AudioBuffer<float> buffer (4, 128);
    for (int block = 0; block < 3000; ++block)
    {
        fillNoise (buffer, random, 0.5f);
        h.process (buffer);
        ASSERT_TRUE (isSane (buffer, 128));
    }

    // Both threads capture h by reference, so they must be stopped and joined before h is
    // destroyed at the end of the test.
    running = false;
    editor.join();
    stateThread.join();
}
} // namespace
