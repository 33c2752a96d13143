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
// Per block, on the audio thread: takeParameterChanges, then write, read, advanceWriteIndex.
// Listeners only post values; takeParameterChanges takes them, and the multieffect's.
class StereoDelay : public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Routing
    {
        before = 0,
        feedbackLoop = 1,
        feedbackAndOutput = 2,
        after = 3
    };
    enum Interpolation
    {
        none = 0,
        linear = 1,
        allpass = 2
    };

    StereoDelay() = default;
    ~StereoDelay() override = default;

    // Any thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    void prepare (double newSampleRate, int maximumBlockSize);
    void reset() noexcept;
    // Frees the line and the effects' memory; prepare must run before the next block.
    void release();

    // Audio thread, once per block before the routing is read and the line written (prepare takes
    // them too).
    void takeParameterChanges() noexcept;
    void write (const juce::AudioBuffer<float>& input, int numSamples) noexcept;

    // steadySeconds, when given, is the delay of each channel for the whole block; times is then
    // not read.
    void read (juce::AudioBuffer<float>& work, const juce::AudioBuffer<double>& times, int numSamples,
               const double* steadySeconds = nullptr) noexcept;
    void advanceWriteIndex (int numSamples) noexcept;

    int getRouting() const noexcept { return routing; }
    int getInterpolation() const noexcept { return interpolation; }
    int getLength() const noexcept { return length; }
    int getWriteIndex() const noexcept { return writeIndex; }

    Multieffect multieffect;

private:
    enum Slot
    {
        levelDeltaSlot,
        feedbackSlot,
        xtalkSlot,
        interpolationSlot,
        routingSlot,
        numSlots
    };

    using Interpolator = float (StereoDelay::*) (const float* samples, double x, float& state) const noexcept;

    // The delay of each sample in samples: converted once per block from the time buffer, or one
    // value per channel.
    struct Delays
    {
        const double* samples[2];
        double steady[2];
        bool isSteady;
        double rate, longest;

        double at (int channel, int i) const noexcept { return isSteady ? steady[channel] : samples[channel][i]; }

        // NaN-safe, never past the longest delay.
        double samplesFor (double seconds) const noexcept
        {
            const double delay = rate * seconds;
            return delay > 0.0 ? std::min (delay, longest) : 0.0;
        }
    };

    using InterleavedReader = void (StereoDelay::*) (float* const* out, const Delays& delays, int first,
                                                     int count) noexcept;
    using RunReader = void (StereoDelay::*) (float* const* out, const Delays& delays, int first, int count) noexcept;

    // Where the reads of a chunk of samples fall in the line: per sample, the tap at or before the
    // position, the one after it, and the weight the interpolator gives them.
    static constexpr int tapChunk = 64;
    struct Taps
    {
        int first[tapChunk];
        int second[tapChunk];
        double fraction[tapChunk]; // linear
        float eta[tapChunk]; // allpass
        bool adjacent; // every second tap follows its first in memory: none wraps
    };

    // Read, effect and feedback sample by sample: a read may see what the block fed back before it.
    // Compiled once per interpolator so the read inlines. first and count pick samples of the block.
    template <Interpolator interpolate>
    void readInterleaved (float* const* out, const Delays& delays, int first, int count) noexcept;

    // A run of samples none of whose reads reaches the run's own samples: each pass over the whole
    // run in turn (read, the effect of the feedback routings, feedback).
    int separableRun (const Delays& delays, int first, int numSamples) const noexcept;
    template <Interpolator interpolate>
    void readRun (float* const* out, const Delays& delays, int first, int count) noexcept;
    template <Interpolator interpolate>
    void readChannel (int channel, float* out, const Delays& delays, int first, int count) noexcept;
    template <Interpolator interpolate>
    void findTaps (Taps& taps, const double* delays, int first, int count) const noexcept;
    void readAllpassTaps (float* left, float* right, const Taps& leftTaps, const Taps& rightTaps, int count) noexcept;
    template <Interpolator interpolate>
    void readTaps (int channel, float* out, const Taps& taps, int count) noexcept;
    bool readSteady (int channel, float* out, double delay, int first, int count) const noexcept;
    void copyTaps (int channel, float* out, int firstTap, int numSamples) const noexcept;
    void feedBack (const float* const* loop, const Delays& delays, int first, int count) noexcept;
    void feedSettled (float* const* line, const float* const* loop, int first, int count) const noexcept;
    bool feedbackIsSilent() const noexcept;

    double positionOf (int i, double delay) const noexcept;

    void takeOwnChanges() noexcept;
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
    static constexpr std::array<InterleavedReader, 3> interleavedReaders {
        &StereoDelay::readInterleaved<&StereoDelay::readNone>, &StereoDelay::readInterleaved<&StereoDelay::readLinear>,
        &StereoDelay::readInterleaved<&StereoDelay::readAllpass>
    };
    static constexpr std::array<RunReader, 3> runReaders { &StereoDelay::readRun<&StereoDelay::readNone>,
                                                           &StereoDelay::readRun<&StereoDelay::readLinear>,
                                                           &StereoDelay::readRun<&StereoDelay::readAllpass> };

    // The block's delays in samples, per channel, when they move.
    juce::AudioBuffer<double> delaySamples;

    // The effect's copy of the delayed block for the "Feedback" routing: the output stays uncoloured.
    juce::AudioBuffer<float> loopBuffer;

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
