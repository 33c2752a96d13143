/*
 * Wraps a VandrelAudioProcessor for tests. The constructor fills a stopped 120 bpm 4/4 play head
 * at position zero, attaches it only when asked, and prepares the processor. run slices an input
 * into four-channel blocks, shifts each block's MIDI to start at zero, and gathers the two main
 * channels back into one buffer.
 */
#include "support/ProcessorHarness.h"

ProcessorHarness::ProcessorHarness (double rate, int block, bool withPlayHead) : sampleRate (rate), blockSize (block)
{
    playHead.info.setBpm (120.0);
    playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    playHead.info.setPpqPosition (0.0);
    playHead.info.setIsPlaying (false);
    if (withPlayHead)
        processor.setPlayHead (&playHead);
    prepare (rate, block);
}

void ProcessorHarness::set (const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    // convertTo0to1 maps the value from the parameter's own units to the normalised range that the
    // notifying setter takes.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float ProcessorHarness::get (const juce::String& id) const
{
    return processor.parameters.getRawParameterValue (id)->load();
}

void ProcessorHarness::prepare (double rate, int block)
{
    sampleRate = rate;
    blockSize = block;
    // The rate and size are set before prepareToPlay, as a host does.
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
}

void ProcessorHarness::settle()
{
    prepare (sampleRate, blockSize);
}

void ProcessorHarness::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processor.processBlock (buffer, midi);
}

void ProcessorHarness::process (juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

juce::AudioBuffer<float> ProcessorHarness::run (const juce::AudioBuffer<float>& input, int block)
{
    return run (input, juce::MidiBuffer(), block);
}

juce::AudioBuffer<float> ProcessorHarness::run (const juce::AudioBuffer<float>& input, const juce::MidiBuffer& midi,
                                                int block)
{
    // A block of zero or less, which is what the default of -1 gives, means the harness's own
    // block size.
    if (block <= 0)
        block = blockSize;

    const int total = input.getNumSamples();
    juce::AudioBuffer<float> output (2, total);
    juce::AudioBuffer<float> chunk (4, block);
    juce::MidiBuffer chunkMidi;

    for (int start = 0; start < total; start += block)
    {
        const int n = juce::jmin (block, total - start);
        // The last slice may be short: 1000 samples in blocks of 512 give 512, then 488. Clearing
        // leaves any channel the input lacks silent.
        chunk.setSize (4, n, false, false, true);
        chunk.clear();
        for (int ch = 0; ch < juce::jmin (4, input.getNumChannels()); ++ch)
            chunk.copyFrom (ch, 0, input, ch, start, n);

        chunkMidi.clear();
        // Takes the events in [start, start + n) and moves them by -start, so an event at 600 with
        // blocks of 512 reaches the second block at 88.
        chunkMidi.addEvents (midi, start, n, -start);

        processor.processBlock (chunk, chunkMidi);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, start, chunk, ch, 0, n);
    }
    return output;
}

juce::AudioBuffer<float> ProcessorHarness::impulseResponse (int numSamples, float amplitude)
{
    juce::AudioBuffer<float> input (2, numSamples);
    input.clear();
    input.setSample (0, 0, amplitude);
    input.setSample (1, 0, amplitude);
    return run (input);
}
