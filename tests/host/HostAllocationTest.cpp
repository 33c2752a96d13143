#include <gtest/gtest.h>

#include "HostedVandrel.h"
#include "realtime/AllocationCounter.h"

#include <thread>
#include <vector>

// What runs on the host's audio thread inside the VST3 process call (JUCE's wrapper and the plug-in)
// allocates nothing once the first block has sized JUCE's MIDI lists.

namespace
{
constexpr int blockSize = 512;
constexpr int numBlocks = 300;

void addNote (juce::MidiBuffer& midi, int channel, int note, int position)
{
    midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), position);
    midi.addEvent (juce::MidiMessage::noteOff (channel, note), position + 1);
}

// Notes, the two controllers the plug-in reads and one it does not, on changing channels.
void fillMidi (juce::MidiBuffer& midi, int block)
{
    midi.clear();
    const auto channel = 1 + block % 16;
    addNote (midi, channel, 40 + block % 40, (block * 37) % (blockSize - 2));
    if (block % 5 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, block % 10 == 0 ? 120 : 123, 0), 7);
    if (block % 3 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, block % 128), 9);
}

TEST (HostAllocationTest, TheProcessCallAllocatesNothingAfterTheFirstBlock)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds replace the allocator; counted in the plain build";

    HostedVandrel host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();

    // The busiest path: modulated time, note-driven units, effect in the loop, window, ducking on
    // the side chain, MIDI taps and impulses.
    host.set ("timeModAmt", 2.0f);
    host.set ("FxRouting", 2.0f);
    host.set ("FxType", 1.0f);
    host.set ("amAmount", 0.5f);
    host.set ("duckAmt", 0.8f);
    host.set ("duckSide", 1.0f);
    host.set ("midiTap", 1.0f);
    host.set ("midiImp", 1.0f);
    host.prepare (48000.0, blockSize);

    auto& plugin = host.plugin();
    const auto numChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    ASSERT_EQ (plugin.getTotalNumInputChannels(), 4); // main and side chain
    const auto noise = makeNoise (numChannels, blockSize, 0.5f, 5);
    juce::AudioBuffer<float> block (numChannels, blockSize);

    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);
    juce::MidiBuffer firstBlockMidi;
    for (int i = 0; i < 500; ++i)
        addNote (firstBlockMidi, 1 + i % 16, 30 + i % 60, i % (blockSize - 2)); // 1,000 events

    std::vector<juce::AudioProcessorParameter*> automated;
    for (const auto* id : { "feedback", "timeMS", "Saturation", "drywet", "speedHz", "shape" })
        automated.push_back (&host.parameter (id));

    std::vector<long> allocations (numBlocks, 0);
    std::thread audio ([&] {
        for (int b = 0; b < numBlocks; ++b)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                block.copyFrom (ch, 0, noise, ch, 0, blockSize);
            if (b == 0)
                midi = firstBlockMidi;
            else
                fillMidi (midi, b);

            AllocationCounter::start();
            // Automation as a host's audio thread sends it, then the process call.
            for (size_t k = 0; k < automated.size(); ++k)
                automated[k]->setValue ((float) ((b * 7 + (int) k * 13) % 100) / 100.0f);
            plugin.processBlock (block, midi);
            allocations[(size_t) b] = AllocationCounter::stop();
        }
    });
    audio.join();

    for (int b = 1; b < numBlocks; ++b)
        ASSERT_EQ (allocations[(size_t) b], 0) << "block " << b;
}
} // namespace
