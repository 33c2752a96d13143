#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <functional>

#include "support/ProcessorHarness.h"

namespace
{
constexpr double sampleRate = 48000.0;

using Setup = std::function<void (ProcessorHarness&)>;

void defaultProgram (ProcessorHarness&) {}

void heaviest (ProcessorHarness& h)
{
    h.set ("FxType", 0);      // Tape
    h.set ("FxRouting", 2);   // Fbk+Out
    h.set ("Saturation", 0.7f);
    h.set ("interpolation", 2);
    h.set ("timeUnit", 6);    // MIDI
    h.set ("timeSmoothing", 0.5f);
    h.set ("shape", 9);       // S&H smth
    h.set ("timeModAmt", 1200.0f);
    h.set ("feedback", 0.7f);
    h.set ("duckAmt", 1.0f);
    h.set ("threshold", -30.0f);
    h.set ("amAmount", 1.0f);
    h.set ("amLen", 0.5f);
}

// Held notes for the MIDI time unit: sent once, then kept.
juce::MidiBuffer heldNotes()
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    return midi;
}

void runCase (benchmark::State& state, const Setup& setup, int blockSize)
{
    ProcessorHarness h (sampleRate, blockSize);
    setup (h);

    // One second of noise, cycled: copying a block costs far less than processing it.
    const int noiseLength = (int) sampleRate;
    juce::AudioBuffer<float> noise (4, noiseLength);
    juce::Random random (42);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < noiseLength; ++i)
            noise.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    juce::AudioBuffer<float> buffer (4, blockSize);
    int offset = 0;
    auto nextBlock = [&] {
        if (offset + blockSize > noiseLength)
            offset = 0;
        for (int ch = 0; ch < 4; ++ch)
            buffer.copyFrom (ch, 0, noise, ch, offset, blockSize);
        offset += blockSize;
    };

    auto notes = heldNotes();
    nextBlock();
    h.process (buffer, notes);
    juce::MidiBuffer none;

    for (auto _ : state)
    {
        nextBlock();
        h.process (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["ns_per_sample"] = benchmark::Counter ((double) blockSize * 1.0e-9,
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

void registerAll()
{
    for (int block : { 16, 64, 512, 4096 })
    {
        benchmark::RegisterBenchmark (("default/block:" + std::to_string (block)).c_str(),
                                      [block] (benchmark::State& s) { runCase (s, defaultProgram, block); });
        benchmark::RegisterBenchmark (("heaviest/block:" + std::to_string (block)).c_str(),
                                      [block] (benchmark::State& s) { runCase (s, heaviest, block); });
    }

    auto add = [] (const std::string& name, Setup setup, int block = 512) {
        benchmark::RegisterBenchmark (name.c_str(), [setup, block] (benchmark::State& s) { runCase (s, setup, block); });
    };

    static const char* types[] = { "Tape", "Bucket", "Tube", "Diode", "Spring", "Softclip", "Gate", "Quantize", "Decimate" };
    static const char* routings[] = { "Before", "Feedback", "Fbk+Out", "After" };
    for (int type = 0; type < 9; ++type)
        for (int routing = 0; routing < 4; ++routing)
            add (std::string ("fx/") + types[type] + "/" + routings[routing], [type, routing] (ProcessorHarness& h) {
                h.set ("FxType", (float) type);
                h.set ("FxRouting", (float) routing);
                h.set ("Saturation", 0.7f);
                h.set ("feedback", 0.5f);
            });

    static const char* interpolations[] = { "None", "Linear", "Allpass" };
    for (int i = 0; i < 3; ++i)
        add (std::string ("interpolation/") + interpolations[i], [i] (ProcessorHarness& h) {
            h.set ("interpolation", (float) i);
            h.set ("timeModAmt", 600.0f);
        });

    static const char* units[] = { "Meters", "Samples", "ms", "BPM", "Hz", "NN", "MIDI" };
    for (int u = 0; u < 7; ++u)
        add (std::string ("unit/") + units[u], [u] (ProcessorHarness& h) {
            h.set ("timeUnit", (float) u);
            h.set ("timeSmoothing", 0.5f);
        });
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    registerAll();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
