#pragma once

#include "engine/modulation/Probe.h"

// Mid value of the last fed block of the LFO output.
class LFOProbe final : public Probe
{
public:
    LFOProbe() noexcept = default;

    void prepare (double sampleRate) noexcept override;
    void feed (const double* samples, int numSamples) noexcept override;
    double getValue() const noexcept override;

private:
    std::atomic<double> minimum { 0.0 };
    std::atomic<double> maximum { 0.0 };
};
