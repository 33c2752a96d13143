#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "engine/VandrelAudioProcessor.h"
#include "support/HostileStates.h"

// The cost of loading or refusing a state, from the bytes to the parameters: what a host pays for
// a project's state, and the presets menu for a preset file.
namespace
{
void addLoad (const std::string& name, const juce::MemoryBlock& blob)
{
    benchmark::RegisterBenchmark (name.c_str(), [blob] (benchmark::State& state) {
        VandrelAudioProcessor processor;
        for (auto _ : state)
            benchmark::DoNotOptimize (processor.loadState (blob.getData(), (int) blob.getSize()));
    });
}

// Every load a state with attribute names of its own: the cost must stay that of the first.
void addOwnNamesInARow()
{
    benchmark::RegisterBenchmark ("state/own-attribute-names-in-a-row", [] (benchmark::State& state) {
        VandrelAudioProcessor processor;
        for (auto _ : state)
        {
            state.PauseTiming();
            const auto blob = HostileStates::withOwnAttributeNames (8095);
            state.ResumeTiming();
            benchmark::DoNotOptimize (processor.loadState (blob.getData(), (int) blob.getSize()));
        }
    })->Iterations (100);
}

void addAll()
{
    VandrelAudioProcessor source;
    juce::MemoryBlock plain;
    source.getStateInformation (plain);
    addLoad ("state/plain", plain);

    for (const auto& c : HostileStates::refusedCases())
        addLoad (std::string ("state/refused/") + c.name, c.blob);
    for (const auto& c : HostileStates::longTextCases())
        addLoad (std::string ("state/cut/") + c.name, c.blob);
    addOwnNamesInARow();
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    addAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
