/*
 * Applies the polynomial saturation. The quadratic and cubic coefficients ramp toward targets set
 * from the amount, and one coefficient pair per sample serves both channels.
 */
#include "engine/effects/BBSaturation.h"

#include "engine/effects/FxAmount.h"

void BBSaturation::prepare (double sampleRate, int)
{
    coefficients.prepare (sampleRate);
    setAmount (amount);

    // No first-use jump here: without the snap the first selection would ramp
    // from the construction values.
    coefficients.snapToTargets();
}

void BBSaturation::release()
{
}

void BBSaturation::setAmount (float newAmount)
{
    amount = limitFxAmount (newAmount);
    // Both coefficients scale with 2.4 × amount, giving q = 0.3 × amount and c ≈ 0.133 × amount.
    // At amount 1, x = 1 maps to 1 − 0.3 − 0.133 ≈ 0.567.
    coefficients.setTargets ((amount * 2.4f) * 0.125f, (amount * 2.4f) * 0.0555555559694767f, false);
}

float BBSaturation::shape (float x, float q, float c) noexcept
{
    // Beyond ±1 the curve follows its tangent at the edge. At x = 1 this gives (1 − 2q − 3c) + 2c
    // + q = 1 − q − c, the same value as the polynomial.
    if (x >= 1.0f)
        return (1.0f - 2.0f * q - 3.0f * c) * x + 2.0f * c + q;

    if (x <= -1.0f)
        return (1.0f + 2.0f * q - 3.0f * c) * x - 2.0f * c + q;

    return x - q * x * x - c * x * x * x;
}

void BBSaturation::processSample (float* left, float* right)
{
    float q, c;
    coefficients.next (q, c);

    *left = shape (*left, q, c);
    *right = shape (*right, q, c);
}

void BBSaturation::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}

void BBSaturation::reset()
{
}
