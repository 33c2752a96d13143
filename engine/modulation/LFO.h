#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"

#include <array>
#include <vector>

// Turns per-sample channel phases into a unipolar modulation curve (0..1), in place.
// Thirteen waveforms: nine closed forms of the phase, three random ones that draw
// a new value at every wrap of the phase, and "Sidechain", which follows the
// low-passed side-chain level instead of the phase.
class LFO : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int numWaveforms = 13;

    enum Waveform
    {
        sine,
        triangle,
        square,
        sawUp,
        sawDown,
        expUp,
        expDown,
        stairsUp,
        stairsDown,
        randomSmooth,
        randomSharp,
        sampleAndHold,
        sideChain
    };

    LFO();
    ~LFO() override = default;

    // Any thread: only posts the value; the audio thread applies it.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    // Audio thread, once per block before anything asks what the LFO needs (prepare takes them too).
    void takeParameterChanges() noexcept;

    // Blocks of up to maximumBlockSize samples whose channels' phases are the same share the
    // per-sample work of the random smooth shape between them; longer ones are rendered channel by
    // channel, to the same values.
    void prepare (double newSampleRate, int maximumBlockSize = 0);

    // Once per block before process: the phasor's frequency in Hz. Re-times the
    // "S&H shrp" ramps and (re)designs the "Sidechain" filter when needed.
    void setFrequency (double frequencyHz) noexcept;

    // Whether the current waveform carries state from block to block (random draws, the side-chain
    // follower): skip then renders it, and it reads the phases.
    bool carriesState() const noexcept;

    // Renders the current waveform in place over the phase channels. sideChain may be
    // null (silence). At most maxChannels channels are rendered.
    void process (double* const* channels, const float* sideChain, int numSamples, int numChannels) noexcept;

    // Same, with numSamples limited to both buffers' lengths.
    void process (juce::AudioBuffer<double>& lfoBuffer, const juce::AudioBuffer<float>& sideChainBuffer,
                  int numSamples) noexcept;

    // For a block whose output nobody reads: renders only the waveforms that carry state from
    // block to block (the random draws, the "Sidechain" follower), so that later blocks come out
    // as if this one had been rendered.
    void skip (juce::AudioBuffer<double>& lfoBuffer, const juce::AudioBuffer<float>& sideChainBuffer,
               int numSamples) noexcept;

    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    int getWaveform() const noexcept { return waveform; }

private:
    using Renderer = void (*) (LFO&, double* const*, const float*, int, int) noexcept;

    static void renderSine (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderTriangle (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderSquare (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderSawUp (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderSawDown (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderExpUp (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderExpDown (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderStairsUp (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderStairsDown (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderRandomSmooth (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderRandomSharp (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderSampleAndHold (LFO&, double* const*, const float*, int, int) noexcept;
    static void renderSideChain (LFO&, double* const*, const float*, int, int) noexcept;

    static constexpr std::array<Renderer, numWaveforms> renderers {
        &LFO::renderSine,       &LFO::renderTriangle,     &LFO::renderSquare,      &LFO::renderSawUp,
        &LFO::renderSawDown,    &LFO::renderExpUp,        &LFO::renderExpDown,     &LFO::renderStairsUp,
        &LFO::renderStairsDown, &LFO::renderRandomSmooth, &LFO::renderRandomSharp, &LFO::renderSampleAndHold,
        &LFO::renderSideChain
    };

    void followFrequency() noexcept;
    void retimeRandomRamps() noexcept;
    void designSideChainFilter() noexcept;
    bool wrapped (int channel, double phaseNow) noexcept;

    enum Slot
    {
        shapeSlot,
        numStepsSlot,
        rectifySlot,
        numSlots
    };

    int waveform = sine;
    double sampleRate = 1.0;
    int numSteps = (int) parameterDefault (ParamIDs::numSteps);
    const juce::Range<float> stepsRange = parameterLimits (ParamIDs::numSteps);
    std::array<double, maxChannels> previousPhase {};
    std::array<double, maxChannels> heldValue {};
    std::array<double, maxChannels> nextValue {};
    double sideChainFilterFrequency = 0.0;
    bool sideChainFilterNeedsDesign = true; // none yet, or the rate changed since
    bool rectifySideChain = false;
    juce::SingleThreadedIIRFilter sideChainFilter; // designed and run on the audio thread only
    juce::Random random;
    std::array<juce::SmoothedValue<double>, maxChannels> randomRamps;
    double rampFrequency = 1.0;
    double rampPeriod = 1.0;
    double rampSampleRate = 1.0;

    double frequency = 1.0; // last value given to setFrequency
    std::vector<double> sharedShape; // the random smooth shape's curve of the phase, for both channels
    ParameterInbox<numSlots> inbox { { &ParamIDs::shape, &ParamIDs::numSteps, &ParamIDs::rectSCinLFO } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFO)
};
