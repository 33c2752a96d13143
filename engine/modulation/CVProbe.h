#pragma once

#include "engine/modulation/Probe.h"

// Block maximum (or minimum, in minimum mode) of a control signal.
class CVProbe final : public Probe
{
public:
    CVProbe() noexcept = default;

    // Starts at 1 in minimum mode, 0 in maximum mode.
    void prepare (double sampleRate) noexcept override;

    void feed (const double* samples, int numSamples) noexcept override;
    void feedFloat (const float* samples, int numSamples) noexcept;

    double getValue() const noexcept override { return value.load (std::memory_order_relaxed); }

    // Not while the audio thread feeds (the owner sets it in its prepare).
    void setUseMinimum (bool shouldUseMinimum) noexcept { useMinimum = shouldUseMinimum; }

private:
    std::atomic<double> value { 0.0 };
    bool useMinimum = false;
};
