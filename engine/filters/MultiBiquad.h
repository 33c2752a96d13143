#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Two-channel second-order filter: one juce::IIRFilter per channel, sharing one design.
// Owners call every method from the audio thread (or from prepare), so the filters'
// spin locks are never contended and the per-sample path needs no lock at all.
class MultiBiquad
{
public:
    // One filter's coefficients and state as plain values: a loop over many samples keeps them in
    // registers. Each call is one step of the filter's per-sample path (input guarded, output snapped).
    struct Step
    {
        float b0, b1, b2, a1, a2, s1, s2;

        float operator() (float x) noexcept { return (*this) (x, s1, s2); }

        // The same step with this design on the state of another filter of the same design.
        float operator() (float x, float& state1, float& state2) const noexcept
        {
            return rawStep (b0, b1, b2, a1, a2, guardInput (x), state1, state2);
        }

        bool hasDesignOf (const Step& other) const noexcept
        {
            return b0 == other.b0 && b1 == other.b1 && b2 == other.b2 && a1 == other.a1 && a2 == other.a2;
        }
    };

    // A juce::IIRFilter whose per-sample step the compiler can see: inside the delay's feedback
    // loop it runs for every sample, where a call per step would cost more than the step itself.
    class Stage : public juce::IIRFilter
    {
    public:
        float processRaw (float in) noexcept
        {
            const auto* c = coefficients.coefficients;
            return rawStep (c[0], c[1], c[2], c[3], c[4], in, v1, v2);
        }

        Step takeStep() const noexcept
        {
            const auto* c = coefficients.coefficients;
            return { c[0], c[1], c[2], c[3], c[4], v1, v2 };
        }

        void keepStep (const Step& step) noexcept
        {
            v1 = step.s1;
            v2 = step.s2;
        }
    };

    // The designs, by their number in `type`; any other number designs a low-pass.
    enum Type
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2,
        allPass = 3,
        onePoleLowPass = 4
    };

    // The highest cut-off a bilinear design takes, as a share of the rate: at half the rate the
    // designs degenerate (poles on the unit circle) and pass Nyquist.
    static constexpr double highestDesignRatio = 0.49;

    MultiBiquad();

    void setSampleRate (double newSampleRate) noexcept;
    void setType (int newType) noexcept;
    void setCutoff (double hz) noexcept;
    void setCutoffAndQ (double hz, double newQ) noexcept;
    void updateCoefficients() noexcept;

    // Installs coefficients that do not come from the stored design (shared all-pass chains);
    // the next setter recomputes from the design.
    void installCoefficients (const juce::IIRCoefficients& coefficients) noexcept;

    void process (float* const* channels, int numSamples, int numChannels) noexcept;
    float processSample (float x, int channel) noexcept
    {
        jassert (channel == 0 || channel == 1);
        return filters.getUnchecked (channel != 0 ? 1 : 0)->processRaw (guardInput (x));
    }

    void processStereo (float* left, float* right) noexcept
    {
        *left = processSample (*left, 0);
        *right = processSample (*right, 1);
    }

    // processSample over a run of one channel's samples (not the block path: this one snaps every
    // output sample, as processSample does).
    void processRun (float* samples, int numSamples, int channel) noexcept
    {
        auto step = takeStep (channel);
        for (int i = 0; i < numSamples; ++i)
            samples[i] = step (samples[i]);
        keepStep (channel, step);
    }

    // processRun on both channels, whose steps overlap in one loop.
    void processStereoRun (float* left, float* right, int numSamples) noexcept
    {
        auto stepLeft = takeStep (0), stepRight = takeStep (1);
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = stepLeft (left[i]);
            right[i] = stepRight (right[i]);
        }
        keepStep (0, stepLeft);
        keepStep (1, stepRight);
    }

    // The state of a channel's filter for a loop of Steps, and back.
    Step takeStep (int channel) const noexcept { return filters.getUnchecked (channel != 0 ? 1 : 0)->takeStep(); }
    void keepStep (int channel, const Step& step) noexcept
    {
        filters.getUnchecked (channel != 0 ? 1 : 0)->keepStep (step);
    }

    void reset() noexcept;

    // The coefficients of a design, for owners that share one design across many filters.
    // The cut-off is kept between 1e-6 and highestDesignRatio of the rate (0.5 for the one-pole), Q within [1e-3, 1e3].
    static juce::IIRCoefficients design (int type, double sampleRate, double cutoff, double q) noexcept;

    juce::OwnedArray<Stage> filters;
    int type = lowPass;
    double sampleRate = 1.0;
    double q = 0.5;
    double cutoff = 0.5;
    bool needsUpdate = false;

private:
    // Inputs that would overflow the recurrence (or are not numbers) enter as silence,
    // so one bad sample cannot leave the state NaN for good.
    static float guardInput (float x) noexcept { return std::abs (x) <= 1.0e15f ? x : 0.0f; }

    // JUCE_SNAP_TO_ZERO without a branch: the sign of audio is a coin toss for a branch predictor.
    static float snapToZero (float x) noexcept
    {
#if defined(__SSE2__)
        const auto v = _mm_set_ss (x);
        const auto magnitude = _mm_and_ps (v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
        return _mm_cvtss_f32 (_mm_and_ps (v, _mm_cmpgt_ss (magnitude, _mm_set_ss (1.0e-8f))));
#else
        JUCE_SNAP_TO_ZERO (x);
        return x;
#endif
    }

    // The transposed direct form II step of every per-sample path, the output snapped to zero.
    static float rawStep (float b0, float b1, float b2, float a1, float a2, float in, float& s1, float& s2) noexcept
    {
        const auto out = snapToZero (b0 * in + s1);
        s1 = b1 * in - a1 * out + s2;
        s2 = b2 * in - a2 * out;
        return out;
    }

    JUCE_DECLARE_NON_COPYABLE (MultiBiquad)
};
