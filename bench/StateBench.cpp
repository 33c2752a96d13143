#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/SettingsFileGuard.h"
#include "support/DamagedSettings.h"
#include "support/HostileStates.h"

// The cost of loading or refusing a state, from the bytes to the parameters: what a host pays for
// a project's state, and the presets menu for a preset file; and of checking a settings file.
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

// Every load a state with names of its own: the cost must stay that of the first.
void addOwnNamesInARow (const std::string& name, juce::MemoryBlock (*stateWithOwnNames)())
{
    benchmark::RegisterBenchmark (name.c_str(), [stateWithOwnNames] (benchmark::State& state) {
        VandrelAudioProcessor processor;
        for (auto _ : state)
        {
            state.PauseTiming();
            const auto blob = stateWithOwnNames();
            state.ResumeTiming();
            benchmark::DoNotOptimize (processor.loadState (blob.getData(), (int) blob.getSize()));
        }
    })->Iterations (100);
}

// What opening a settings file costs before JUCE parses it: a damaged one is refused and moved aside.
void addSettingsCheck (const std::string& name, const std::string& text, const BoundedXml::Limits& limits)
{
    benchmark::RegisterBenchmark (name.c_str(), [text, &limits] (benchmark::State& state) {
        const auto file = juce::File::createTempFile ("settings");
        for (auto _ : state)
        {
            state.PauseTiming();
            DamagedSettings::write (file, text);
            state.ResumeTiming();
            benchmark::DoNotOptimize (SettingsFileGuard::check (file, limits));
        }
        file.deleteFile();
        SettingsFileGuard::damagedCopyOf (file).deleteFile();
    })->Iterations (20);
}

// A standalone settings file holding the largest state the plug-in reads, as JUCE writes it.
std::string largestStandaloneSettings()
{
    juce::MemoryBlock state ((size_t) StateBlob::maxBytes);
    juce::Random (25).fillBitsRandomly (state.getData(), state.getSize());
    const auto file = juce::File::createTempFile ("settings");
    {
        juce::PropertiesFile settings (file, {});
        settings.setValue ("filterState", state.toBase64Encoding());
        settings.setValue ("shouldMuteInput", true);
        settings.save();
    }
    const auto text = file.loadFileAsString().toStdString();
    file.deleteFile();
    return text;
}

void addSettings()
{
    addSettingsCheck ("settings/passed/standalone-largest", largestStandaloneSettings(),
                      SettingsFileGuard::standaloneLimits());
    for (const auto& c : DamagedSettings::cases())
    {
        addSettingsCheck (std::string ("settings/refused/standalone/") + c.name, c.text,
                          SettingsFileGuard::standaloneLimits());
        addSettingsCheck (std::string ("settings/refused/editor/") + c.name, c.text, SettingsFileGuard::editorLimits());
    }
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
    addOwnNamesInARow ("state/own-attribute-names-in-a-row",
                       [] { return HostileStates::withOwnAttributeNames (8095); });
    addOwnNamesInARow ("state/own-element-names-in-a-row", [] { return HostileStates::withOwnElementNames (465); });
    addSettings();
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
