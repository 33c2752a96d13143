/*
 * Computes a per-sample gain from a stereo envelope. Each channel's envelope is scaled so that −11
 * dB reads as 1, then raised to an exponent set from the amount. Positive amounts give negative
 * exponents, which compress; negative amounts give positive ones, which expand.
 */
#include "engine/effects/Compander.h"

#include "engine/effects/FxAmount.h"

#include <cmath>

void Compander::prepare (double sampleRate, int maximumBlockSize)
{
    envelope.prepare (sampleRate, maximumBlockSize);
    setAmount (amount);
}

void Compander::release()
{
}

void Compander::setAmount (float newAmount)
{
    // Beyond ±1 the expander's exponent heads for infinity (1/0 at |amount| >= 5).
    amount = limitFxAmount (newAmount, -1.0f, 1.0f);

    const auto c = juce::Decibels::decibelsToGain (-20.0f * std::abs (amount));
    // Amount 0.5 gives c = 10^−0.5 ≈ 0.316 and exponent ≈ −0.684. Amount −0.5 gives 1 / 0.316 − 1
    // ≈ 2.162.
    exponent = (amount < 0.0f ? 1.0f / c : c) - 1.0f;
}

void Compander::processSample (float* left, float* right)
{
    // The envelope runs on copies, so the audio samples stay untouched until the gain is applied.
    auto envelopeLeft = *left;
    auto envelopeRight = *right;
    envelope.processSample (&envelopeLeft, &envelopeRight);

    *left = std::pow (envelopeLeft * unityScale, exponent) * *left;
    *right = std::pow (envelopeRight * unityScale, exponent) * *right;
}

void Compander::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}

void Compander::reset()
{
    envelope.reset();
}
