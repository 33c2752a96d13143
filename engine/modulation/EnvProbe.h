#pragma once

#include <juce_core/juce_core.h>

#include "engine/modulation/Probe.h"

// Peak level with a 0.2 s half-life release, read as (dB + 48) / 48:
// -48 dB reads 0, full scale reads 1, silence (-100 dB floor) about -1.083.
class EnvProbe final : public Probe
{
public:
    EnvProbe() noexcept = default;

    // Prepares for blocks of 1024 samples; prepareForBlockSize is the form in use.
    void prepare (double newSampleRate) noexcept override;
    void prepareForBlockSize (double newSampleRate, int newBlockSize) noexcept;

    void feed (const double* samples, int numSamples) noexcept override;
    void feedFloat (const float* samples, int numSamples) noexcept;

    double getValue() const noexcept override;

    // Audio thread: forget the held peak (processing-state reset).
    void resetPeak() noexcept { peak.store (0.0, std::memory_order_relaxed); }

private:
    void takeLevel (double level, int numSamples) noexcept;
    double releaseFor (int numSamples) const noexcept;

    int blockSize = 1;
    std::atomic<double> peak { 0.0 };
    double releaseFactor = 0.0; // per prepared block
    double releasePerSample = 0.0; // blocks of another length decay by releasePerSample^n
    juce::Range<double> lastRange;
    juce::Range<float> lastFloatRange;
    double releaseTime = (double) 0.2f;
    double sampleRate = 1.0;
};
