// The built Vandrel.vst3 and Debian's ZamDelay (zam-plugins), both loaded from disk through JUCE's
// plug-in hosting as a DAW loads them, measured in one run beside the reference delay.
#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include "BenchRunner.h"

#ifndef VANDREL_VST3_BUNDLE
#error "VANDREL_VST3_BUNDLE must name the built Vandrel.vst3"
#endif

namespace
{
using namespace BenchRunner;

struct PluginFile
{
    std::string name;
    juce::String path;
};

// The bundle this build made, or $VANDREL_VST3_BUNDLE (another build's, to compare them).
juce::String vandrelBundle()
{
    return juce::SystemStats::getEnvironmentVariable ("VANDREL_VST3_BUNDLE", VANDREL_VST3_BUNDLE);
}

// Both as VST3 (Debian's zam-plugins 4.1 ships ZamDelay as VST3 too).
const PluginFile plugins[] = { { "Vandrel", vandrelBundle() }, { "ZamDelay", "/usr/lib/vst3/ZamDelay.vst3" } };

std::unique_ptr<juce::AudioPluginInstance> load (const PluginFile& file, const Timing& timing, juce::String& error)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());

    juce::OwnedArray<juce::PluginDescription> found;
    formats.getFormat (0)->findAllTypesForFile (found, file.path);
    if (found.isEmpty())
    {
        error = "no plug-in in " + file.path;
        return {};
    }

    return formats.createPluginInstance (*found[0], timing.sampleRate, timing.blockSize, error);
}

// A plug-in at its defaults, prepared for the case; its buffer has as many channels as the
// plug-in has on all its buses.
class Hosted final : public Subject
{
public:
    Hosted (std::unique_ptr<juce::AudioPluginInstance> loaded, const Timing& timing) : instance (std::move (loaded))
    {
        instance->prepareToPlay (timing.sampleRate, timing.blockSize);
    }

    ~Hosted() override { instance->releaseResources(); }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        instance->processBlock (buffer, midi);
    }

    int numChannels() const
    {
        return juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    }

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

void describe (const PluginFile& file)
{
    juce::String error;
    auto instance = load (file, {}, error);
    if (instance == nullptr)
    {
        std::cout << file.name << ": " << error << "\n";
        return;
    }

    std::cout << file.name << " (" << instance->getName() << "): " << instance->getMainBusNumInputChannels() << " in, "
              << instance->getMainBusNumOutputChannels() << " out, " << instance->getTotalNumInputChannels()
              << " input channels in all\n";
}

// Resident memory of this process, in bytes (0 when /proc cannot tell).
double residentBytes()
{
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) * 1024.0;
    return 0.0;
}

// In a process of its own: what loading one instance, preparing it and running a second of audio
// through it adds to the resident memory, its libraries included. Printed in bytes.
int measureMemory (const PluginFile& file, double sampleRate)
{
    const Timing timing { 512, sampleRate };
    const auto before = residentBytes();
    juce::String error;
    auto instance = load (file, timing, error);
    if (instance == nullptr)
        return 1;

    Hosted hosted (std::move (instance), timing);
    Feed feed (timing, hosted.numChannels());
    juce::MidiBuffer midi;
    for (int b = 0; b < (int) sampleRate / timing.blockSize; ++b)
        hosted.process (feed.next(), midi);

    std::cout << (long long) (residentBytes() - before) << "\n";
    return 0;
}

// Each instance in a fresh process, so that every one pays for its own libraries.
void reportMemory (const char* self)
{
    std::cout << "\nResident memory one instance adds to the host (libraries included), in MiB:\n";
    for (const double rate : { 48000.0, 192000.0 })
    {
        std::cout << "  " << (int) rate << " Hz:";
        for (const auto& file : plugins)
        {
            // The figure is the last line: plug-ins may print their own notices before it.
            juce::ChildProcess child;
            juce::String bytes;
            if (child.start (juce::StringArray { self, "--memory-of", file.name, juce::String (rate) },
                             juce::ChildProcess::wantStdOut))
                bytes = juce::StringArray::fromLines (child.readAllProcessOutput().trim()).strings.getLast().trim();

            std::cout << "  " << file.name << " ";
            if (bytes.containsOnly ("-0123456789") && bytes.isNotEmpty())
                std::cout << std::fixed << std::setprecision (1) << bytes.getDoubleValue() / (1024.0 * 1024.0);
            else
                std::cout << "(not measured)";
        }
        std::cout << "\n";
    }
    std::cout << "\n";
}

void registerAll()
{
    for (int block : { 64, 512 })
    {
        const Timing timing { block };
        const auto suffix = "/block:" + std::to_string (block);

        benchmark::RegisterBenchmark (("hosted/reference" + suffix).c_str(), [timing] (benchmark::State& state) {
            Reference reference (timing);
            run (state, timing, reference, 2);
        });

        for (const auto& file : plugins)
            benchmark::RegisterBenchmark (("hosted/" + file.name + suffix).c_str(),
                                          [file, timing] (benchmark::State& state) {
                                              juce::String error;
                                              auto instance = load (file, timing, error);
                                              if (instance == nullptr)
                                              {
                                                  state.SkipWithError (error.toRawUTF8());
                                                  return;
                                              }

                                              Hosted hosted (std::move (instance), timing);
                                              run (state, timing, hosted, hosted.numChannels());
                                          });
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (argc == 4 && std::string (argv[1]) == "--memory-of")
    {
        for (const auto& file : plugins)
            if (file.name == argv[2])
                return measureMemory (file, std::stod (argv[3]));
        return 1;
    }

    for (const auto& file : plugins)
        describe (file);
    reportMemory (argv[0]);

    registerAll();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
