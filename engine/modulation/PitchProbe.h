#pragma once

#include "engine/modulation/Probe.h"

// Rate of change of the delay time (seconds per second) over the last fed block;
// 0 while the delay time is steady.
class PitchProbe final : public Probe
{
public:
    PitchProbe() noexcept = default;

    void prepare (double newSampleRate) noexcept override;
    void feed (const double* samples, int numSamples) noexcept override;
    double getValue() const noexcept override;

private:
    std::atomic<double> sampleRate { 1.0 };
    double lastSample = 0.0;
    std::atomic<double> meanDifference { 0.0 };

    // Audio thread: false after prepare or while inactive, so the next fed block
    // starts from its own first sample instead of a stale or zero predecessor.
    bool hasLastSample = false;
};
