/*
 * Folds each sample with atan(d x²) m / x. Drive d and makeup m are read per sample from a ramp
 * pair whose targets setAmount derives from the amount.
 */
#include "engine/effects/Foldback.h"

#include <cmath>

namespace
{
float fold (float x, float d, float m) noexcept
{
    // At x = 0 the formula would divide by zero. Its limit there is 0, which is returned.
    return x != 0.0f ? std::atan (x * d * x) * m / x : 0.0f;
}
}

void Foldback::prepare (double sampleRate, int)
{
    driveAndMakeup.prepare (sampleRate);
    setAmount (amount);
}

void Foldback::release()
{
}

void Foldback::setAmount (float newAmount)
{
    // Switching on from amount 0 jumps straight to the targets.
    const auto wasZero = amount == 0.0f;
    amount = newAmount;

    // The 0.0001 offset keeps d, and so atan(d), above 0 at amount 0. Amount 0.5 gives d = 4.0008²
    // ≈ 16.0.
    const auto d = std::pow ((newAmount + 0.0001f) * 8.0f, 2.0f);
    const auto m = 1.0f / (std::atan (d) * (newAmount * 40.0f * newAmount + 1.0f));
    driveAndMakeup.setTargets (d, m, wasZero);
}

void Foldback::processSample (float* left, float* right)
{
    float d, m;
    driveAndMakeup.next (d, m);

    *left = fold (*left, d, m);
    *right = fold (*right, d, m);
}

void Foldback::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}
