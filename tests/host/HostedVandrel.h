#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostParameterTable.h"

#include <memory>

// A host transport with a fixed tempo that never plays; time advances with each block.
class FixedTempoPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    double bpm = 120.0;
    juce::int64 timeInSamples = 0;
};

// One instance of the built Vandrel.vst3, loaded from disk through JUCE's VST3 hosting as a
// DAW loads it. All calls are made on the message thread (the test's main thread).
class HostedVandrel
{
public:
    // The bundle: $VANDREL_VST3_BUNDLE when set, else the one this build produced.
    static juce::File bundleFile();

    HostedVandrel();
    ~HostedVandrel();

    bool isLoaded() const noexcept { return instance != nullptr; }
    const juce::String& loadError() const noexcept { return error; }
    const juce::PluginDescription& description() const noexcept { return pluginDescription; }
    juce::AudioPluginInstance& plugin() noexcept { return *instance; }

    // The plug-in's own parameters in host order: automatable ones only, without the wrapper's
    // hidden MIDI-controller parameters and its "Bypass".
    juce::Array<juce::AudioProcessorParameter*> ownParameters() const;

    juce::AudioProcessorParameter& parameter (const juce::String& id) const;
    void set (const juce::String& id, float plainValue);
    void setNormalised (const juce::String& id, float normalisedValue);
    juce::String text (const juce::String& id) const;

    void prepare (double sampleRate, int maximumBlockSize);
    double sampleRate() const noexcept { return preparedRate; }
    int blockSize() const noexcept { return preparedBlockSize; }

    // Runs input through the plug-in block by block (blockSize 0: the prepared maximum) and
    // returns the main output (2 channels). mainInput has 1 or 2 channels; sideChain, when given,
    // feeds the side-chain bus. MIDI event positions count from the start of this render.
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& mainInput,
                                     const juce::AudioBuffer<float>* sideChain = nullptr,
                                     const juce::MidiBuffer& midi = {}, int blockSize = 0);

    // Silence, to let ramps settle.
    void renderSilence (int numSamples, const juce::MidiBuffer& midi = {});

    FixedTempoPlayHead playHead;

private:
    void processOneBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription pluginDescription;
    juce::String error;
    juce::Array<juce::AudioProcessorParameter*> own;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> blockBuffer;
    juce::MidiBuffer blockMidi;
};

// Signals used as input.
juce::AudioBuffer<float> makeSilence (int numChannels, int numSamples);
juce::AudioBuffer<float> makeImpulse (int numChannels, int numSamples, int position, float level = 1.0f);
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float level, juce::int64 seed);
juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float level);
juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequency, double sampleRate, float level);

// Checks of output.
bool allFiniteWithin (const juce::AudioBuffer<float>& buffer, float limit, juce::String& firstProblem);
double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples);
