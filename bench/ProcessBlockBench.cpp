/*
 * Registers Google Benchmark cases that drive the processor through a ProcessorHarness, each built
 * from a Case of parameter settings and a timing. Each case is timed with BenchRunner::run beside
 * the reference delay at the same rate and block size. The cases sweep block sizes, sample rates,
 * noise against silence, LFO shapes, interpolation modes, every effect type with every routing,
 * and time units. Each case's lambda holds its own copy of the Case, so a fresh Engine is built
 * whenever the benchmark runs. Held notes go in with the untimed first block.
 */
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "BenchRunner.h"
#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "support/ProcessorHarness.h"
#include "support/RenderMatrix.h"

namespace
{
using namespace BenchRunner;
using Settings = RenderMatrix::Settings;

// A Case written as `{ settings, {} }` gets Timing's defaults: blocks of 512 at 48000 Hz with
// noise in.
struct Case
{
    Settings settings;
    Timing timing;
};

class Engine final : public Subject
{
public:
    explicit Engine (const Case& c) : harness (c.timing.sampleRate, c.timing.blockSize)
    {
        // Settings are applied one by one in list order, after the harness has been prepared at
        // the case's rate and block size.
        for (const auto& [id, value] : c.settings)
            harness.set (id, value);
    }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override { harness.process (buffer, midi); }

private:
    ProcessorHarness harness;
};

// Held notes for the "MIDI" time unit: sent with the first block, then kept.
juce::MidiBuffer heldNotes()
{
    juce::MidiBuffer midi;
    for (const auto& note : RenderMatrix::heldNotes())
        midi.addEvent (juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity), 0);
    return midi;
}

// Main and side-chain channels: the side chain carries the same noise.
constexpr int numChannels = 4;

void add (const std::string& name, const Case& c)
{
    // The lambda captures the Case by value because `c` is only a reference that registerAll's
    // temporaries back.
    benchmark::RegisterBenchmark (name.c_str(), [c] (benchmark::State& state) {
        Engine engine (c);
        run (state, c.timing, engine, numChannels, heldNotes());
    });
}

void addReference (const std::string& name, const Timing& timing)
{
    benchmark::RegisterBenchmark (name.c_str(), [timing] (benchmark::State& state) {
        Reference reference (timing);
        // The feed fills all four channels, but the reference delay reads and writes only the
        // first two.
        run (state, timing, reference, numChannels);
    });
}

void registerAll()
{
    using namespace ParamIDs;
    const Settings defaultProgram;
    const auto heaviest = RenderMatrix::heaviestProgram();

    // What users reach for first: the default program with its LFO moving the time, and echoes.
    const Settings modulated { { timeModAmt, 2.0f }, { feedback, 0.5f } };

    // For example, `{ block }` with block 16 becomes blocks of 16 at 48000 Hz with noise in.
    for (int block : { 16, 64, 512, 4096 })
    {
        const auto suffix = "/block:" + std::to_string (block);
        addReference ("reference" + suffix, { block });
        add ("default" + suffix, { defaultProgram, { block } });
        add ("modulated" + suffix, { modulated, { block } });
        add ("heaviest" + suffix, { heaviest, { block } });
    }

    // Each shape is added on top of the modulated program, so these cases differ from one another
    // only in the shape.
    for (int shape = 0; shape < lfoWaveformNames.size(); ++shape)
    {
        auto settings = modulated;
        settings.push_back ({ ParamIDs::shape, (float) shape });
        add ("modulated/shape:" + lfoWaveformNames[shape].toStdString(), { settings, {} });
    }

    for (int i = 0; i < interpolationNames.size(); ++i)
    {
        auto settings = modulated;
        settings.push_back ({ interpolation, (float) i });
        add ("modulated/interpolation:" + interpolationNames[i].toStdString(), { settings, {} });
    }

    // These rate cases keep blocks of 512, so only the rate changes against the block cases.
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        const auto suffix = "/rate:" + std::to_string ((int) rate);
        addReference ("reference" + suffix, { 512, rate });
        add ("default" + suffix, { defaultProgram, { 512, rate } });
    }

    add ("default/silence", { defaultProgram, { 512, 48000.0, Input::silence } });
    add ("heaviest/silence", { heaviest, { 512, 48000.0, Input::silence } });

    // Every type is paired with every routing, giving one case per pair, each with saturation and
    // feedback set.
    for (int type = 0; type < fxTypeNames.size(); ++type)
        for (int routing = 0; routing < fxRoutingNames.size(); ++routing)
            add ("fx/" + fxTypeNames[type].toStdString() + "/" + fxRoutingNames[routing].toStdString(),
                 { { { FxType, (float) type },
                     { FxRouting, (float) routing },
                     { Saturation, 0.7f },
                     { feedback, 0.5f } },
                   {} });

    // Unlike the modulated cases, these set no feedback and use a larger time-modulation amount.
    for (int i = 0; i < interpolationNames.size(); ++i)
        add ("interpolation/" + interpolationNames[i].toStdString(),
             { { { interpolation, (float) i }, { timeModAmt, 600.0f } }, {} });

    for (int u = 0; u < timeUnitNames.size(); ++u)
        add ("unit/" + timeUnitNames[u].toStdString(), { { { timeUnit, (float) u }, { timeSmoothing, 0.5f } }, {} });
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
