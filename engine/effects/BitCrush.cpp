/*
 * Quantises each sample to a grid whose step count ramps toward a target set from the amount.
 * While the ramp runs, each sample uses its own step count. Otherwise the whole block is scaled,
 * rounded and scaled back.
 */
#include "engine/effects/BitCrush.h"

#include <cmath>

void BitCrush::prepare (double sampleRate, int)
{
    levels.reset (rampLength (sampleRate));
    setAmount (amount);

    // No first-use jump: a ramp up from the construction value of 0 would
    // quantise everything to silence while it runs.
    levels.setCurrentAndTargetValue (levels.getTargetValue());
}

void BitCrush::release()
{
}

void BitCrush::setAmount (float newAmount)
{
    amount = newAmount;
    // Amount 0 gives 2^15 = 32768 steps and amount 1 gives 2^2 = 4 steps. Amount 0.25 gives 2^8.5
    // ≈ 362 steps.
    levels.setTargetValue (std::pow (2.0f, (1.0f - std::pow (newAmount, 0.5f)) * 13.0f + 2.0f));
}

void BitCrush::processSample (float* left, float* right)
{
    const auto q = levels.getNextValue();

    *left = std::round (q * *left) / q;
    *right = std::round (q * *right) / q;
}

void BitCrush::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (levels.isSmoothing())
    {
        processBlockBySample (buffer, numSamples);
        return;
    }

    const auto q = levels.getCurrentValue();
    const auto channels = juce::jmin (2, buffer.getNumChannels());

    // Scaling by q, rounding and scaling by 1/q matches round(q·x)/q from processSample, up to
    // float rounding of the reciprocal.
    buffer.applyGain (0, numSamples, q);

    for (int c = 0; c < channels; ++c)
    {
        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            data[i] = std::round (data[i]);
    }

    buffer.applyGain (0, numSamples, 1.0f / q);
}
