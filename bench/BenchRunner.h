#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ReferenceDelay.h"

// What the benchmarks share: the input, the reference delay measured beside every case, the
// timed loop and its counters.
namespace BenchRunner
{
enum class Input
{
    noise,
    silence
};

struct Timing
{
    int blockSize = 512;
    double sampleRate = 48000.0;
    Input input = Input::noise;
};

// What a benchmark runs one block at a time.
class Subject
{
public:
    virtual ~Subject() = default;
    virtual void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
};

class Reference final : public Subject
{
public:
    explicit Reference (const Timing& timing) { delay.prepare (timing.sampleRate); }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const juce::ScopedNoDenormals noDenormals; // as a plug-in's processBlock holds it
        delay.process (buffer.getArrayOfWritePointers(), buffer.getNumSamples());
    }

private:
    ReferenceDelay delay;
};

// One second of input (main and side chain), cycled block by block: copying a block costs far
// less than processing it.
class Feed
{
public:
    Feed (const Timing& timing, int numChannels)
        : blockSize (timing.blockSize),
          source (numChannels, (int) timing.sampleRate),
          buffer (numChannels, timing.blockSize)
    {
        source.clear();
        juce::Random random (42);
        if (timing.input == Input::noise)
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < source.getNumSamples(); ++i)
                    source.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
    }

    juce::AudioBuffer<float>& next()
    {
        if (offset + blockSize > source.getNumSamples())
            offset = 0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, 0, source, ch, offset, blockSize);
        offset += blockSize;
        return buffer;
    }

private:
    int blockSize;
    juce::AudioBuffer<float> source;
    juce::AudioBuffer<float> buffer;
    int offset = 0;
};

// The reference's cost at the case's rate and block size, measured just before the case so that
// both see the same machine: the median of several short timings, in ns per sample.
inline double referenceNanosecondsPerSample (const Timing& timing)
{
    Reference subject (timing);
    Feed feed (timing, 2);
    juce::MidiBuffer midi;

    const int blocks = std::max (1, (1 << 15) / timing.blockSize);
    std::vector<double> timings;

    for (int trial = 0; trial < 9; ++trial)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b)
            subject.process (feed.next(), midi);
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        timings.push_back (elapsed.count() / (blocks * timing.blockSize));
    }

    std::nth_element (timings.begin(), timings.begin() + 4, timings.end());
    return timings[4];
}

// Times the subject block by block. firstBlockMidi goes with an untimed first block. Counters:
// ns_per_sample (one frame of all channels), x_realtime (seconds of audio per second), and
// x_reference, the cost in multiples of the reference delay's.
inline void run (benchmark::State& state, const Timing& timing, Subject& subject, int numChannels,
                 juce::MidiBuffer firstBlockMidi = {})
{
    const auto referenceCost = referenceNanosecondsPerSample (timing);

    Feed feed (timing, numChannels);
    subject.process (feed.next(), firstBlockMidi);
    juce::MidiBuffer none;

    for (auto _ : state)
    {
        auto& buffer = feed.next();
        subject.process (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    using Counter = benchmark::Counter;
    const auto samples = (double) timing.blockSize;
    const auto perSample = Counter::kIsIterationInvariantRate | Counter::kInvert;
    state.counters["ns_per_sample"] = Counter (samples * 1.0e-9, perSample);
    state.counters["x_realtime"] = Counter (samples / timing.sampleRate, Counter::kIsIterationInvariantRate);
    state.counters["x_reference"] = Counter (samples * 1.0e-9 * referenceCost, perSample);
}
} // namespace BenchRunner
