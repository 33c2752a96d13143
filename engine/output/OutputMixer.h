#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"

// Last stage of the block: scales the dry input in the host buffer and adds the wet
// stereo result through a width/polarity matrix. Owns the six 5 ms gain ramps of the
// output, among them the wet path's input gain, which the block applies before the
// effects through applyInputGain.
class OutputMixer : public juce::AudioProcessorValueTreeState::Listener
{
public:
    OutputMixer() = default;
    ~OutputMixer() override = default;

    // Any thread: only posts the value; the audio thread applies it.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    // Audio thread, once per block before the mixer runs (prepare takes them too): new settings
    // become ramp targets, each ramp starting from the gain in use.
    void takeParameterChanges() noexcept;

    // Gives every ramp its 5 ms of steps, snaps it to its target, then
    // retargets to the current settings (a first prepare fades in from silence).
    void prepare (double sampleRate) noexcept;

    // Start of the wet path: the input-gain ramp to every channel of work over numSamples.
    void applyInputGain (juce::AudioBuffer<float>& work, int numSamples) noexcept;

    // End of the block: main holds the dry input on entry and the output on return;
    // work (channels 0 and 1) is the wet result. The wet left/right land on main
    // channels 0 and numMainOutputs - 1.
    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& work, int numSamples,
                  int numMainOutputs) noexcept;

    // Read by the block through applyInputGain; public so it can also be applied directly.
    juce::SmoothedValue<float> inputGainRamp;

private:
    void update() noexcept;
    void processDry (juce::AudioBuffer<float>& main, int numChannels, int n) noexcept;
    void processWet (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& work, int lastChannel,
                     int n) noexcept;
    bool wetIsRamping() const noexcept;

    enum Slot
    {
        muteSlot,
        drywetSlot,
        polaritySlot,
        widthSlot,
        inputGainSlot,
        outputGainSlot,
        numSlots
    };

    // The "polarity" choices: which wet output channels are inverted.
    enum Polarity
    {
        invertNone = 0,
        invertLeft,
        invertRight,
        invertBoth
    };

    float muteGain = 1.0f;
    float width = parameterDefault (ParamIDs::width);
    float mix = parameterDefault (ParamIDs::drywet);
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    int polarity = invertNone;

    // Settings are held to the parameter ranges (the gains to their top), outside which the square
    // roots and the gains would leave the real numbers.
    const juce::Range<float> muteRange = parameterLimits (ParamIDs::mute);
    const juce::Range<float> mixRange = parameterLimits (ParamIDs::drywet);
    const juce::Range<float> polarityRange = parameterLimits (ParamIDs::polarity);
    const juce::Range<float> widthRange = parameterLimits (ParamIDs::width);
    const float inputGainTop = parameterLimits (ParamIDs::inputGain).getEnd();
    const float outputGainTop = parameterLimits (ParamIDs::outputGain).getEnd();

    juce::SmoothedValue<float> dryRamp;
    juce::SmoothedValue<float> leftFromLeftRamp;
    juce::SmoothedValue<float> leftFromRightRamp;
    juce::SmoothedValue<float> rightFromLeftRamp;
    juce::SmoothedValue<float> rightFromRightRamp;

    ParameterInbox<numSlots> inbox { { &ParamIDs::mute, &ParamIDs::drywet, &ParamIDs::polarity, &ParamIDs::width,
                                       &ParamIDs::inputGain, &ParamIDs::outputGain } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMixer)
};
