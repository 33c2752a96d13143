#include "engine/effects/BBSaturation.h"

#include "engine/effects/FxAmount.h"

void BBSaturation::prepare (double sampleRate, int)
{
    const auto steps = rampLength (sampleRate);
    quadratic.reset (steps);
    cubic.reset (steps);

    setAmount (amount);

    // No first-use jump here: without the snap the first selection would ramp
    // from the construction values.
    quadratic.setCurrentAndTargetValue (quadratic.getTargetValue());
    cubic.setCurrentAndTargetValue (cubic.getTargetValue());
}

void BBSaturation::release() {}

void BBSaturation::setAmount (float newAmount)
{
    amount = limitFxAmount (newAmount);
    quadratic.setTargetValue ((amount * 2.4f) * 0.125f);
    cubic.setTargetValue ((amount * 2.4f) * 0.0555555559694767f);
}

float BBSaturation::shape (float x, float q, float c) noexcept
{
    if (x >= 1.0f)
        return (1.0f - 2.0f * q - 3.0f * c) * x + 2.0f * c + q;

    if (x <= -1.0f)
        return (1.0f + 2.0f * q - 3.0f * c) * x - 2.0f * c + q;

    return x - q * x * x - c * x * x * x;
}

void BBSaturation::processSample (float* left, float* right)
{
    const auto q = quadratic.getNextValue();
    const auto c = cubic.getNextValue();

    *left = shape (*left, q, c);
    *right = shape (*right, q, c);
}

void BBSaturation::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}

void BBSaturation::reset() {}
