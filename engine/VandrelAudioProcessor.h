#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>

#include "engine/ParameterIDs.h" // the IDs its interface takes
#include "engine/ParameterLayout.h"
#include "engine/PluginConstants.h"
#include "engine/ProcessingThread.h"
#include "engine/SwitchParameter.h"
#include "engine/delay/KeysHistory.h"
#include "engine/delay/StereoDelay.h"
#include "engine/delay/TimeComputerAdapter.h"
#include "engine/modulation/AMWindow.h"
#include "engine/modulation/CVProbe.h"
#include "engine/modulation/EnvProbe.h"
#include "engine/modulation/LFO.h"
#include "engine/modulation/LFOProbe.h"
#include "engine/modulation/Phasor.h"
#include "engine/modulation/PitchProbe.h"
#include "engine/output/Ducker.h"
#include "engine/output/OutputMixer.h"
#include "engine/state/PresetsHandler.h"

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
    // setStateInformation, telling whether the state was accepted.
    bool loadState (const void* data, int sizeInBytes);

    // What the next block resets: the processing state after the state was replaced, and for a
    // panic also "feedback" and "Saturation". A pending panic is never downgraded by a weaker request.
    enum class Reset
    {
        none = 0,
        stateReplaced = 1,
        panic = 2
    };

    // Any thread.
    void requestReset (Reset kind) noexcept;
    Reset getPendingReset() const noexcept { return pendingReset.load(); }

    void setParameterToDefault (const juce::String& parameterID);
    void randomizeParameter (const juce::String& parameterID, float offset, float range);
    void loadDefaultProgram();
    void loadRandomProgram();

    // The dry/wet lock keeps "drywet" out of every state load and program; other IDs never lock.
    bool isParamLocked (const juce::String& parameterID) const;
    void setParamLocked (const juce::String& parameterID, bool locked);

    double getCurrentSampleRate() const noexcept { return currentSampleRate; }

    // Seeds the audio path's generators (the LFO's random waveforms, the tape noise), so that a
    // render can be repeated sample for sample. Not while the audio thread runs.
    void setRandomSeed (juce::int64 seed);

    // The parameters the audio path hears: through a stage's listener, or read raw on the audio thread.
    juce::StringArray getListenedParameterIDs();
    static juce::StringArray getRawParameterIDs();

    CVProbe* getSideChainProbe() noexcept { return &ducker.sideChainProbe; }
    CVProbe* getGainReductionProbe() noexcept { return &ducker.gainReductionProbe; }

    // Requests from the editor, consumed by the next block.
    std::atomic<bool> testImpulseRequested { false };
    std::atomic<bool> tapRequested { false };

    EnvProbe outputProbeLeft;
    EnvProbe outputProbeRight;
    LFOProbe lfoProbeLeft;
    LFOProbe lfoProbeRight;
    PitchProbe pitchProbe;

    juce::File presetFolder { userPresetsFolder() };
    PresetsHandler presetsHandler { *this, processingThread };

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

private:
    static BusesProperties createBuses();

    // A switch the audio thread reads raw, and the member that holds its value.
    struct RawSwitch
    {
        const juce::String* parameterID;
        std::atomic<float>* VandrelAudioProcessor::*value;
    };

    static const std::array<RawSwitch, 4>& rawSwitches();

    // When a block takes a listening stage's parameter changes (processChunk says why).
    enum class Take
    {
        beforeNotes, // the note history, before the block's notes and the tap
        afterTap, // every other stage: the block's one snapshot, with what the tap set
        byOwner // in the take of the stage that owns it
    };

    template <typename Visit>
    void forEachListeningStage (Visit&& visit);
    void registerListeners();
    void unregisterListeners();

    // Block steps, in the order processBlock runs them.
    void processChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midiMessages);
    void resetProcessingState();
    juce::AudioPlayHead::CurrentPositionInfo getPlayHeadPosition();
    void updateTap (const juce::MidiBuffer& midiMessages, int numSamples);
    bool isTapWindowOpen() const noexcept;
    void setTimeFromTap (float milliseconds);
    void takeParameterChanges (Take when) noexcept;
    void buildSideChain (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& mainView, int numSamples);
    void addMidiTestImpulses (juce::AudioBuffer<float>& mainView, int numSamples);
    void addButtonTestImpulse (juce::AudioBuffer<float>& mainView, int numSamples);
    void fillWorkBuffer (const juce::AudioBuffer<float>& mainView, int mainIn, int numSamples);
    static void clipOutput (juce::AudioBuffer<float>& mainView, int numSamples);
    void feedOutputProbes (const juce::AudioBuffer<float>& mainView, int mainOut, int numSamples);

    static bool isOn (const std::atomic<float>* parameter) noexcept
    {
        return SwitchParameter::isOn (parameter->load());
    }

    ProcessingThread processingThread;
    std::atomic<Reset> pendingReset { Reset::none };
    std::atomic<bool> mixLocked { false };
    std::atomic<float> lockedMixValue { parameterDefault (ParamIDs::drywet) };
    double currentSampleRate = 1.0;
    juce::uint32 tapCounter = 0xFFFFFFFF;

    KeysHistory keysHistory;
    juce::MidiBuffer keysOutput;
    OutputMixer outputMixer;
    Phasor phasor;
    Ducker ducker;
    AMWindow amWindow;
    LFO lfo;
    TimeComputerAdapter timeAdapter;
    StereoDelay stereoDelay;

public:
    juce::Random random;

private:
    juce::AudioBuffer<float> workBuffer;
    juce::AudioBuffer<float> sideChainBuffer;
    juce::AudioBuffer<double> phaseBuffer;
    juce::AudioBuffer<double> timeBuffer;

    std::atomic<float>* midiImpParam = nullptr;
    std::atomic<float>* duckSideParam = nullptr;
    std::atomic<float>* midiTapParam = nullptr;
    std::atomic<float>* monoInputParam = nullptr;

    // Parameters the audio thread sets itself (tap, panic), looked up once.
    juce::RangedAudioParameter* timeUnitParameter = nullptr;
    juce::RangedAudioParameter* timeMSParameter = nullptr;

    // Blocks longer than prepared are split; their MIDI is copied here (notes and controllers only,
    // as many as a block may bring).
    int preparedBlockSize = 0;
    juce::MidiBuffer chunkMidi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VandrelAudioProcessor)
};
