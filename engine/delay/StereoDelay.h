#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"
#include "engine/effects/Multieffect.h"

// The two-channel delay line of the wet path: up to 10 s per channel, set per sample,
// three read interpolators, ramped feedback with cross-talk, per-channel input levels,
// and the character effect inside the loop for the "Feedback" and "Fbk+Out" routings.
//
// Per block, on the audio thread: write, read, advanceWriteIndex. Listeners only post
// values; write applies them (applyParameterChanges may also be called earlier in the
// block, for instance before deciding on the "Before" effect).
class StereoDelay : public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Routing { before = 0, feedbackLoop = 1, feedbackAndOutput = 2, after = 3 };
    enum Interpolation { none = 0, linear = 1, allpass = 2 };

    StereoDelay() = default;
    ~StereoDelay() override = default;

    // Any thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    void prepare (double newSampleRate, int maximumBlockSize);
    void reset() noexcept;
    // Frees the line and the effects' memory; prepare must run before the next block.
    void release();

    // Audio thread.
    void applyParameterChanges() noexcept;
    void write (const juce::AudioBuffer<float>& input, int numSamples) noexcept;
    void read (juce::AudioBuffer<float>& work, const juce::AudioBuffer<double>& times, int numSamples) noexcept;
    void advanceWriteIndex (int numSamples) noexcept;

    int getRouting() const noexcept { return routing; }
    int getInterpolation() const noexcept { return interpolation; }
    int getLength() const noexcept { return length; }
    int getWriteIndex() const noexcept { return writeIndex; }

    Multieffect multieffect;

private:
    enum Slot { levelDeltaSlot, feedbackSlot, xtalkSlot, interpolationSlot, routingSlot, numSlots };

    using Interpolator = float (StereoDelay::*) (const float* samples, double x, float& state) const noexcept;
    using BlockReader = void (StereoDelay::*) (float* const* out, const double* const* time, int numSamples) noexcept;

    // The per-sample loop, compiled once per interpolator so the read inlines.
    template <Interpolator interpolate>
    void readBlock (float* const* out, const double* const* time, int numSamples) noexcept;

    void applyOwnChanges() noexcept;
    void updateCrossTalk() noexcept;
    void updateLevels() noexcept;
    bool isReady() const noexcept;
    int wrap (int index) const noexcept { return index >= length ? index - length : index; }

    // A read position is at most writeIndex + block + length < 3 * length.
    int wrapPosition (int index) const noexcept { return wrap (wrap (index)); }

    float readNone (const float* samples, double x, float& state) const noexcept;
    float readLinear (const float* samples, double x, float& state) const noexcept;
    float readAllpass (const float* samples, double x, float& state) const noexcept;

    int length = 1;
    int writeIndex = 0;
    double sampleRate = 1.0;
    int routing = before;
    int interpolation = linear;
    juce::SmoothedValue<float> feedbackRamp { 0.0f };
    float crossTalk = 0.0f;
    juce::SmoothedValue<float> directRamp { 0.0f };
    juce::SmoothedValue<float> crossRamp { 0.0f };
    float levelDelta = 0.0f;
    juce::SmoothedValue<float> rightLevelRamp { 0.0f };
    juce::SmoothedValue<float> leftLevelRamp { 0.0f };
    juce::AudioBuffer<float> delayBuffer;
    float allpassState[2] = { 0.0f, 0.0f };
    static constexpr std::array<BlockReader, 3> interpolators { &StereoDelay::readBlock<&StereoDelay::readNone>,
                                                                &StereoDelay::readBlock<&StereoDelay::readLinear>,
                                                                &StereoDelay::readBlock<&StereoDelay::readAllpass> };

    int maxBlockSize = 1;
    double maxDelaySamples = 0.0; // maxDelaySeconds: never reaches the samples of the current block

    // Values are held to the parameter ranges.
    const juce::Range<float> levelDeltaRange = parameterLimits (ParamIDs::levelDelta);
    const juce::Range<float> feedbackRange = parameterLimits (ParamIDs::feedback);
    const juce::Range<float> crossTalkRange = parameterLimits (ParamIDs::xtalk);
    ParameterInbox<numSlots> inbox { { &ParamIDs::levelDelta, &ParamIDs::feedback, &ParamIDs::xtalk,
                                       &ParamIDs::interpolation, &ParamIDs::FxRouting } };

    JUCE_DECLARE_NON_COPYABLE (StereoDelay)
};
