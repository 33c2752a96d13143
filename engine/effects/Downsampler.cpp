/*
 * Holds each channel's sample for factor samples. A counter shared by both channels wraps at
 * factor, and a new sample is captured only when it returns to zero.
 */
#include "engine/effects/Downsampler.h"

#include <cmath>

void Downsampler::prepare (double, int)
{
    setAmount (amount);
}

void Downsampler::release()
{
}

void Downsampler::setAmount (float newAmount)
{
    amount = newAmount;

    // Limited before the conversion so that no amount makes it undefined.
    const auto scaled = std::isfinite (newAmount) ? juce::jlimit (0.0f, 99.0f, newAmount * 99.0f) : 0.0f;
    // Amount 0 gives factor 1, and amount 1 gives 100. Amount 0.25 gives nearbyint(24.75) + 1 =
    // 26.
    factor = juce::jlimit (1, 100, (int) std::nearbyint (scaled) + 1);
}

void Downsampler::processSample (float* left, float* right)
{
    // With factor 1 the counter stays at 0, so every sample passes through.
    counter = (counter + 1) % factor;

    if (counter != 0)
        *left = heldLeft;
    else
        heldLeft = *left;

    if (counter != 0)
        *right = heldRight;
    else
        heldRight = *right;
}

void Downsampler::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}
