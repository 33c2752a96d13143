#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

#include "engine/PluginConstants.h"

class VandrelAudioProcessor : public juce::AudioProcessor
{
public:
    VandrelAudioProcessor();
    ~VandrelAudioProcessor() override;

    const juce::String getName() const override { return "Vandrel"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Any thread: the next block resets the processing state (1 state replaced, 2 panic).
    // A pending panic is never downgraded by a weaker request.
    void requestReset (int mode) noexcept;
    int getPendingReset() const noexcept { return pendingReset.load(); }

    void setParameterToDefault (const juce::String& parameterID);

    double getCurrentSampleRate() const noexcept { return currentSampleRate; }

    // Requests from the editor, consumed by the next block.
    std::atomic<bool> testImpulseRequested { false };
    std::atomic<bool> tapRequested { false };

    juce::File presetFolder { userPresetsFolder };

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

private:
    static BusesProperties createBuses();

    std::atomic<int> pendingReset { 0 };
    std::atomic<bool> mixLocked { false };
    std::atomic<float> lockedMixValue { 0.5f };
    double currentSampleRate = 1.0;
    juce::uint32 tapCounter = 0xFFFFFFFF;

    juce::AudioBuffer<float> workBuffer;
    juce::AudioBuffer<float> sideChainBuffer;
    juce::AudioBuffer<double> phaseBuffer;
    juce::AudioBuffer<double> timeBuffer;

    std::atomic<float>* midiImpParam = nullptr;
    std::atomic<float>* duckSideParam = nullptr;
    std::atomic<float>* midiTapParam = nullptr;
    std::atomic<float>* monoInputParam = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VandrelAudioProcessor)
};
