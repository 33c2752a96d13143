#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <juce_events/juce_events.h>

#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/SettingsFileGuard.h"
#include "engine/state/JucePrivateData.h"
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

// Private data read as our VST3 wrapper reads it: the walk, then JUCE's reader when the walk accepts.
bool readPrivateData (const juce::MemoryBlock& privateData)
{
    if (! JucePrivateData::isReadable (privateData.getData(), privateData.getSize()))
        return false;
    const auto tree = juce::ValueTree::readFromData (privateData.getData(), privateData.getSize());
    return static_cast<bool> (tree.getProperty ("Bypass", juce::var (false)));
}

void addPrivateData()
{
    benchmark::RegisterBenchmark ("private-data/wrappers", [] (benchmark::State& state) {
        juce::ValueTree tree ("JUCEPrivateData");
        tree.setProperty ("Bypass", true, nullptr);
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        const auto privateData = out.getMemoryBlock();
        for (auto _ : state)
            benchmark::DoNotOptimize (readPrivateData (privateData));
    });
    // A project of many instances, or a host sending states quickly: the cost must stay that of the
    // first. The slowest read shows whether it grows.
    benchmark::RegisterBenchmark ("private-data/own-names-in-a-row", [] (benchmark::State& state) {
        std::chrono::duration<double, std::milli> slowest {};
        for (auto _ : state)
        {
            state.PauseTiming();
            const auto privateData = HostileStates::privateDataWithOwnNames (768);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize (readPrivateData (privateData));
            slowest = std::max<decltype (slowest)> (slowest, std::chrono::steady_clock::now() - start);
        }
        state.counters["slowest_ms"] = slowest.count();
    })->Iterations (200);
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
    addPrivateData();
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
