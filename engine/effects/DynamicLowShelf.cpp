#include "engine/effects/DynamicLowShelf.h"

#include "engine/effects/FxAmount.h"

#include <cmath>

namespace
{
// One step of y = g·x + (1 − g)·y₋₁. A non-finite result is not kept as state,
// so one bad sample cannot silence the channel until the next reset.
float lowPassStep (float x, float meanEnergy, float sensitivity, float& last) noexcept
{
    const auto g = 1.0f / (meanEnergy * sensitivity + 1.0f);
    const auto y = g * x - (g - 1.0f) * last;
    last = std::isfinite (y) ? y : 0.0f;
    return y;
}
}

void DynamicLowShelf::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    rateScale = (float) std::max (1.0, sampleRate / 44100.0);
    energy.prepare (sampleRate, longestWindowSeconds);
    reset();
    setAmount (amount);
}

void DynamicLowShelf::release()
{
    energy.release();
}

void DynamicLowShelf::setAmount (float newAmount)
{
    // Negative amounts would make the coefficient's denominator cross zero.
    amount = limitFxAmount (newAmount);
    sensitivity = amount * rateScale * 2.0f;
    energy.setLength ((1.0 - (double) amount) * longestWindowSeconds);
}

void DynamicLowShelf::processSample (float* left, float* right)
{
    const auto doubledLeft = 2.0f * *left;
    const auto doubledRight = 2.0f * *right;
    const auto energyLeft = energy.processSample (0, (double) (doubledLeft * doubledLeft));
    const auto energyRight = energy.processSample (1, (double) (doubledRight * doubledRight));

    *left = lowPassStep (*left, (float) energyLeft, sensitivity, lastLeft);
    *right = lowPassStep (*right, (float) energyRight, sensitivity, lastRight);
}

void DynamicLowShelf::processRun (float* left, float* right, int numSamples)
{
    // The channels share nothing: both in one loop, so that their recurrences overlap.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto doubledLeft = 2.0f * left[i];
        const auto doubledRight = 2.0f * right[i];
        const auto energyLeft = energy.processSample (0, (double) (doubledLeft * doubledLeft));
        const auto energyRight = energy.processSample (1, (double) (doubledRight * doubledRight));
        left[i] = lowPassStep (left[i], (float) energyLeft, sensitivity, lastLeft);
        right[i] = lowPassStep (right[i], (float) energyRight, sensitivity, lastRight);
    }
}

void DynamicLowShelf::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}

void DynamicLowShelf::reset()
{
    lastLeft = 0.0f;
    lastRight = 0.0f;

    energy.reset();
}
