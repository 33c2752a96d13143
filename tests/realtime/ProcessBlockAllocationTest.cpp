/*
 * Checks that processing a block makes no heap allocation on the calling thread across effect
 * types and routings, time units and LFO shapes, MIDI notes and system messages, taps, test
 * impulses and resets. The fixture makes one noise buffer, and each measured block first copies it
 * into the working buffer, then counts allocations only around the processing call. Parameters are
 * set between measurements, so their changes are applied inside the counted blocks but set outside
 * them. The whole suite skips where the allocator cannot be counted.
 */
#include <gtest/gtest.h>

#include "realtime/AllocationCounter.h"
#include "support/ProcessorHarness.h"

namespace
{
class ProcessBlockAllocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! AllocationCounter::isAvailable())
            GTEST_SKIP() << "sanitizer builds replace the allocator; counted in the plain build";

        // A fixed seed gives the same noise on every run, with samples in [-0.5, 0.5).
        juce::Random random (7);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                noise.setSample (ch, i, random.nextFloat() - 0.5f);
    }

    // Processes a few blocks and returns the allocations they made.
    long allocationsOver (int blocks, juce::MidiBuffer& midi)
    {
        long total = 0;
        for (int b = 0; b < blocks; ++b)
        {
            // The copy comes before counting starts, so it never adds to the count.
            buffer.makeCopyOf (noise, true);
            AllocationCounter::start();
            h.process (buffer, midi);
            total += AllocationCounter::stop();
        }
        return total;
    }

    long allocationsOver (int blocks)
    {
        juce::MidiBuffer none;
        return allocationsOver (blocks, none);
    }

    ProcessorHarness h { 48000.0, 256, true };
    // Both buffers have 4 channels of 256 samples, matching the harness's block size.
    juce::AudioBuffer<float> noise { 4, 256 };
    juce::AudioBuffer<float> buffer { 4, 256 };
};

TEST_F (ProcessBlockAllocationTest, EveryEffectInEveryRouting)
{
    h.set ("feedback", 0.9f);
    // Type indices 0 to 8 against routings 0 to 3: 36 combinations, 3 blocks each.
    for (int type = 0; type < 9; ++type)
        for (int routing = 0; routing < 4; ++routing)
        {
            h.set ("FxType", (float) type);
            h.set ("FxRouting", (float) routing);
            h.set ("Saturation", type % 2 == 0 ? 0.8f : 0.3f);
            h.set ("LPF", 3000.0f);
            h.set ("HPF", 200.0f);
            EXPECT_EQ (allocationsOver (3), 0) << "type " << type << " routing " << routing;
        }
}

TEST_F (ProcessBlockAllocationTest, EveryTimeUnitLfoShapeAndInterpolation)
{
    h.set ("timeModAmt", 800.0f);
    // 7 units by 13 shapes: 91 combinations, 2 blocks each; interpolation and smoothing cycle with
    // the shape so they vary too.
    for (int unit = 0; unit < 7; ++unit)
        for (int shape = 0; shape < 13; ++shape)
        {
            h.set ("timeUnit", (float) unit);
            h.set ("shape", (float) shape);
            h.set ("interpolation", (float) (shape % 3));
            h.set ("timeLinSmoothing", (float) (shape % 2));
            h.set ("lfoSync", (float) (unit % 2));
            EXPECT_EQ (allocationsOver (2), 0) << "unit " << unit << " shape " << shape;
        }
}

TEST_F (ProcessBlockAllocationTest, MidiNotesTapsImpulsesAndResets)
{
    h.set ("timeUnit", 6.0f);
    h.set ("midiImp", 1.0f);
    h.set ("midiTap", 1.0f);
    h.set ("duckAmt", 1.0f);
    h.set ("duckSide", 1.0f);
    h.set ("amAmount", 1.0f);

    juce::MidiBuffer midi;
    // 200 note-ons, one per sample from 0 to 199, with note numbers wrapping past 127 so some
    // repeat; a system-exclusive message follows at sample 10.
    for (int note = 0; note < 200; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note % 128, (juce::uint8) 90), note);
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0xf7 };
    midi.addEvent (sysex, (int) sizeof (sysex), 10);
    EXPECT_EQ (allocationsOver (2, midi), 0);

    juce::MidiBuffer offs;
    offs.addEvent (juce::MidiMessage::noteOff (1, 60), 3);
    // Controller 123 is MIDI's All Notes Off.
    offs.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 5);
    EXPECT_EQ (allocationsOver (2, offs), 0);

    h.set ("midiTap", 0.0f);
    h.processor.tapRequested = true;
    // Twenty blocks give the tap's effect time to run through several blocks.
    EXPECT_EQ (allocationsOver (20), 0);
    h.processor.tapRequested = true;
    h.processor.testImpulseRequested = true;
    EXPECT_EQ (allocationsOver (2), 0);

    h.processor.requestReset (VandrelAudioProcessor::Reset::panic);
    EXPECT_EQ (allocationsOver (2), 0);
    h.processor.requestReset (VandrelAudioProcessor::Reset::stateReplaced);
    EXPECT_EQ (allocationsOver (2), 0);
}
TEST_F (ProcessBlockAllocationTest, ATapInsideABlockLeavesTheProgramMarkToTheTimer)
{
    // The test drives blocks on the message thread, as some hosts do: the tap's parameter changes
    // must still leave the "*" to the timer, rather than lock and build the name inside the block.
    h.processor.tapRequested = true;
    // The first tap's block is not measured; only the second tap is checked, after the name is
    // set.
    allocationsOver (1);
    h.processor.presetsHandler.setProgramName ("Warm");

    h.processor.tapRequested = true;
    EXPECT_EQ (allocationsOver (1), 0);
    // The name is unchanged right after the block, since no "*" is appended inside it.
    EXPECT_EQ (h.processor.presetsHandler.programName.get(), "Warm");
}

} // namespace

namespace
{
TEST (AllocationCounterTest, SeesAnAllocation)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds replace the allocator";

    AllocationCounter::start();
    // Shows the counter sees an allocation, so a zero above is a real result.
    auto* block = new std::vector<int> (100);
    const auto counted = AllocationCounter::stop();
    delete block;
    EXPECT_GE (counted, 1);
}
} // namespace
