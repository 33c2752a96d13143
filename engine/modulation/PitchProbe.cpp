/*
 * Measures a signal's slope: feed averages the sample-to-sample differences of a block, counting
 * the step from the previous block's last sample, and getValue scales that mean by the sample rate
 * into change per second.
 */
#include "engine/modulation/PitchProbe.h"

void PitchProbe::prepare (double newSampleRate) noexcept
{
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    meanDifference.store (0.0, std::memory_order_relaxed);
    lastSample = 0.0;
    hasLastSample = false;
}

void PitchProbe::feed (const double* samples, int numSamples) noexcept
{
    if (! isActive())
    {
        hasLastSample = false;
        return;
    }

    if (numSamples <= 0)
        return;

    // Without a carried sample the first difference is zero and is not counted.
    const auto previous = hasLastSample ? lastSample : samples[0];
    const auto numDifferences = hasLastSample ? numSamples : numSamples - 1;

    auto sum = samples[0] - previous;

    for (int i = 1; i < numSamples; ++i)
        sum += samples[i] - samples[i - 1];

    lastSample = samples[numSamples - 1];
    hasLastSample = true;
    meanDifference.store (numDifferences > 0 ? sum / numDifferences : 0.0, std::memory_order_relaxed);
}

double PitchProbe::getValue() const noexcept
{
    return meanDifference.load (std::memory_order_relaxed) * sampleRate.load (std::memory_order_relaxed);
}
