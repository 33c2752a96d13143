#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"

// Fades the wet path down around every LFO cycle boundary with a raised-cosine dip,
// per channel, following the phases the Phasor wrote for the block.
class AMWindow : public juce::AudioProcessorValueTreeState::Listener
{
public:
    AMWindow() = default;
    ~AMWindow() override = default;

    // Any thread: only posts the value; the audio thread applies it.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    // Audio thread, once per block before isActive and process (prepare takes them too).
    void takeParameterChanges() noexcept;

    // Sizes the window buffer to 2 channels of the largest block.
    void prepare (int maximumBlockSize);

    // Multiplies work channels 0 and 1 by the window of phase channels 0 and 1.
    void process (juce::AudioBuffer<float>& work, const juce::AudioBuffer<double>& phases, int numSamples) noexcept;

    // Whether the window changes the audio at all (and so reads the phases).
    bool isActive() const noexcept;

private:
    void computeWindow (const double* phase, float* window, int numSamples) const noexcept;

    enum Slot
    {
        amLenSlot,
        amAmountSlot,
        numSlots
    };

    float halfWidth = parameterDefault (ParamIDs::amLen) * 0.5f;
    float amount = 0.0f;
    const juce::Range<float> lengthRange = parameterLimits (ParamIDs::amLen);
    const juce::Range<float> amountRange = parameterLimits (ParamIDs::amAmount);
    juce::AudioBuffer<float> windowBuffer;

    ParameterInbox<numSlots> inbox { { &ParamIDs::amLen, &ParamIDs::amAmount } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AMWindow)
};
