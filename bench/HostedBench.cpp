// The built Vandrel.vst3 and Debian's ZamDelay (zam-plugins), both loaded from disk through JUCE's
// plug-in hosting as a DAW loads them, measured in one run beside the reference delay.
#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <memory>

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

// Both as VST3 (Debian's zam-plugins 4.1 ships ZamDelay as VST3 too).
const PluginFile plugins[] = { { "Vandrel", VANDREL_VST3_BUNDLE }, { "ZamDelay", "/usr/lib/vst3/ZamDelay.vst3" } };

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
    for (const auto& file : plugins)
        describe (file);

    registerAll();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
