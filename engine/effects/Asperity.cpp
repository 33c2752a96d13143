#include "engine/effects/Asperity.h"

#include "engine/effects/FxAmount.h"

#include <cmath>

void Asperity::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;

    for (auto* filter : { &bandPassA, &bandPassB })
    {
        filter->setSampleRate (sampleRate);
        filter->setType (MultiBiquad::bandPass);
        filter->setCutoffAndQ (noiseCentreHz, noiseQ);
    }

    setAmount (amount);
}

void Asperity::release() {}

void Asperity::setAmount (float newAmount)
{
    amount = limitFxAmount (newAmount);
    depth = std::pow (amount, 2.5f) * 13.0f;
}

float Asperity::drawNoise (int channel) noexcept
{
    const auto white = 2.0f * random.nextFloat() - 1.0f;
    const auto y = bandPassA.processSample (white, channel);
    return bandPassB.processSample (y, channel);
}

void Asperity::processSample (float* left, float* right)
{
    noiseLeft = drawNoise (0);
    noiseRight = drawNoise (1);

    *left = ((noiseRight * 0.25f + noiseLeft) * depth + 1.0f) * *left;
    *right = ((noiseLeft * 0.25f + noiseRight) * depth + 1.0f) * *right;
}

void Asperity::processRun (float* left, float* right, int numSamples)
{
    // Sample by sample: the two channels draw from one generator in turn.
    for (int i = 0; i < numSamples; ++i)
        Asperity::processSample (left + i, right + i);
}

void Asperity::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}

void Asperity::reset()
{
    bandPassA.reset();
    bandPassB.reset();
}
