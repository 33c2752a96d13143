#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Two-channel second-order filter: one juce::IIRFilter per channel, sharing one design.
// Types: 0 low-pass, 1 high-pass, 2 band-pass, 3 all-pass, 4 one-pole low-pass.
// Owners call every method from the audio thread (or from prepare), so the filters'
// spin locks are never contended and the per-sample path needs no lock at all.
class MultiBiquad
{
public:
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
    float processSample (float x, int channel) noexcept;
    void processStereo (float* left, float* right) noexcept;
    void reset() noexcept;

    // The coefficients of a design, for owners that share one design across many filters.
    // The cut-off is kept between 1e-6 and 0.49 of the rate (0.5 for the one-pole), Q within [1e-3, 1e3].
    static juce::IIRCoefficients design (int type, double sampleRate, double cutoff, double q) noexcept;

    juce::OwnedArray<juce::IIRFilter> filters;
    int type = 0;
    double sampleRate = 1.0;
    double q = 0.5;
    double cutoff = 0.5;
    bool needsUpdate = false;

private:
    JUCE_DECLARE_NON_COPYABLE (MultiBiquad)
};
