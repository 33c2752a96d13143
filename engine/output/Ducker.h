#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"
#include "engine/modulation/CVProbe.h"

// Lowers the wet path while the side chain is loud: a 100 Hz envelope of the
// rectified side chain, a soft knee above the threshold, instant attack with an
// exponential release, 200 Hz smoothing of the depth, gain = 1 - depth.
class Ducker : public juce::AudioProcessorValueTreeState::Listener
{
public:
    Ducker();
    ~Ducker() override = default;

    // Any thread: only posts the value; the audio thread applies it.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    // Audio thread, once per block before isActive and process (prepare takes them too).
    void takeParameterChanges() noexcept;

    void prepare (double newSampleRate) noexcept;

    // Turns channel 0 of sideChain into the gain curve (in place) and multiplies
    // every work channel by it. Does nothing at all while "duckAmt" is 0.
    void process (juce::AudioBuffer<float>& work, juce::AudioBuffer<float>& sideChain, int numSamples) noexcept;

    // Whether the ducker changes the audio at all (and so reads the side chain).
    bool isActive() const noexcept { return amount > 0.0f; }

    // Audio thread: zeroes both filters' states; the held peak is kept.
    void reset() noexcept;

    CVProbe sideChainProbe;
    CVProbe gainReductionProbe;

private:
    void prepareEnvelopeFilter (double newSampleRate) noexcept;
    void updateReleaseCoefficient() noexcept;
    void updateKneeFactor() noexcept;
    void applyRelease (float* s, int n) noexcept;

    enum Slot
    {
        thresholdSlot,
        duckAmtSlot,
        duckRelSlot,
        duckKneeSlot,
        numSlots
    };

    float envelopeTime = 0.01f;
    double envelopeSampleRate = 1.0;
    juce::SingleThreadedIIRFilter envelopeFilter;

    double sampleRate = 1.0;
    float releaseTime = parameterDefault (ParamIDs::duckRel);
    float releaseCoefficient = 0.0f;
    float envelope = 0.0f;
    juce::SingleThreadedIIRFilter gainFilter;
    float threshold = 1.0f;
    float amount = 0.0f;
    float knee = parameterDefault (ParamIDs::duckKnee);
    float kneeFactor = 200.0f;

    const juce::Range<float> releaseRange = parameterLimits (ParamIDs::duckRel);
    const juce::Range<float> kneeRange = parameterLimits (ParamIDs::duckKnee);

    ParameterInbox<numSlots> inbox { { &ParamIDs::threshold, &ParamIDs::duckAmt, &ParamIDs::duckRel,
                                       &ParamIDs::duckKnee } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ducker)
};
