/*
 * Keeps the smallest and largest value of the last fed active block and reports their midpoint: a
 * block from 0.2 to 0.8 reads 0.5.
 */
#include "engine/modulation/LFOProbe.h"

#include <juce_audio_basics/juce_audio_basics.h>

void LFOProbe::prepare (double) noexcept
{
}

void LFOProbe::feed (const double* samples, int numSamples) noexcept
{
    // An empty block keeps the previous values.
    if (! isActive() || numSamples <= 0)
        return;

    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    minimum.store (range.getStart(), std::memory_order_relaxed);
    maximum.store (range.getEnd(), std::memory_order_relaxed);
}

double LFOProbe::getValue() const noexcept
{
    return (maximum.load (std::memory_order_relaxed) + minimum.load (std::memory_order_relaxed)) * 0.5;
}
