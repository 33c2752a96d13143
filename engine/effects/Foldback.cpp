#include "engine/effects/Foldback.h"

#include <cmath>

namespace
{
    float fold (float x, float d, float m) noexcept
    {
        return x != 0.0f ? std::atan (x * d * x) * m / x : 0.0f;
    }
}

void Foldback::prepare (double sampleRate, int)
{
    const auto steps = rampLength (sampleRate);
    drive.reset (steps);
    makeup.reset (steps);
    setAmount (amount);
}

void Foldback::release() {}

void Foldback::setAmount (float newAmount)
{
    const auto wasZero = amount == 0.0f;
    amount = newAmount;

    const auto d = std::pow ((newAmount + 0.0001f) * 8.0f, 2.0f);
    drive.setTargetValue (d);
    if (wasZero)
        drive.setCurrentAndTargetValue (d);

    const auto m = 1.0f / (std::atan (d) * (newAmount * 40.0f * newAmount + 1.0f));
    makeup.setTargetValue (m);
    if (wasZero)
        makeup.setCurrentAndTargetValue (m);
}

void Foldback::processSample (float* left, float* right)
{
    const auto d = drive.getNextValue();
    const auto m = makeup.getNextValue();

    *left = fold (*left, d, m);
    *right = fold (*right, d, m);
}

void Foldback::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}
