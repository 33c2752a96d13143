/*
 * Holds the peak absolute level of the fed blocks and lets it halve every releaseTime seconds of
 * fed samples; feed and feedFloat share takeLevel, and prepareForBlockSize precomputes the decay
 * so a block of the prepared length costs one multiply.
 */
#include "engine/modulation/EnvProbe.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace
{
constexpr double floorDecibels = -100.0;
constexpr double rangeDecibels = 48.0;
} // namespace

void EnvProbe::prepare (double newSampleRate) noexcept
{
    prepareForBlockSize (newSampleRate, 1024);
}

void EnvProbe::prepareForBlockSize (double newSampleRate, int newBlockSize) noexcept
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    const auto samplesPerHalving = sampleRate * releaseTime;
    // At 48 kHz a halving takes 9600 samples, so each sample scales the peak by 0.5^(1/9600); a
    // rate of zero or less gives 0, which drops the peak at once.
    releasePerSample = samplesPerHalving > 0.0 ? std::pow (0.5, 1.0 / samplesPerHalving) : 0.0;
    releaseFactor = std::pow (releasePerSample, (double) blockSize);
}

void EnvProbe::feed (const double* samples, int numSamples) noexcept
{
    if (! isActive() || numSamples <= 0)
        return;

    lastRange = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    takeLevel (juce::jmax (std::abs (lastRange.getStart()), std::abs (lastRange.getEnd())), numSamples);
}

void EnvProbe::feedFloat (const float* samples, int numSamples) noexcept
{
    if (! isActive() || numSamples <= 0)
        return;

    lastFloatRange = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    takeLevel (juce::jmax (std::abs ((double) lastFloatRange.getStart()), std::abs ((double) lastFloatRange.getEnd())),
               numSamples);
}

void EnvProbe::takeLevel (double level, int numSamples) noexcept
{
    // A non-finite block must not freeze the meter at NaN or infinity.
    if (! std::isfinite (level))
        level = 0.0;

    // Decay first, then a higher new level replaces the peak at once.
    const auto released = peak.load (std::memory_order_relaxed) * releaseFor (numSamples);
    peak.store (juce::jmax (released, level), std::memory_order_relaxed);
}

double EnvProbe::releaseFor (int numSamples) const noexcept
{
    // The decay follows the time that really passed, whatever the host's block length.
    return numSamples == blockSize ? releaseFactor : std::pow (releasePerSample, (double) numSamples);
}

double EnvProbe::getValue() const noexcept
{
    const auto p = peak.load (std::memory_order_relaxed);
    // A peak of 0.5 is about -6 dB and reads (-6 + 48) / 48, about 0.875.
    const auto decibels = p > 0.0 ? juce::jmax (20.0 * std::log10 (p), floorDecibels) : floorDecibels;
    return (decibels + rangeDecibels) / rangeDecibels;
}
