/*
 * Applies a random amplitude wobble. Each sample draws two white-noise values from one generator,
 * left then right, and runs each through two cascaded band-passes. Each channel is then multiplied
 * by 1 + depth × (its own noise + a quarter of the other's). processRun keeps processSample's draw
 * order and the same filter states and last-noise values.
 */
#include "engine/effects/Asperity.h"

#include "engine/effects/FxAmount.h"

#include <algorithm>
#include <cmath>

void Asperity::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;

    // Both filters get identical settings; in cascade they narrow the noise further around
    // noiseCentreHz.
    for (auto* filter : { &bandPassA, &bandPassB })
    {
        filter->setSampleRate (sampleRate);
        filter->setType (MultiBiquad::bandPass);
        filter->setCutoffAndQ (noiseCentreHz, noiseQ);
    }

    // Re-applies the stored amount so depth is recomputed.
    setAmount (amount);
}

void Asperity::release()
{
}

void Asperity::setAmount (float newAmount)
{
    amount = limitFxAmount (newAmount);
    // Amount 1 gives depth 13, and amount 0.5 gives 0.177 × 13 ≈ 2.3.
    depth = std::pow (amount, 2.5f) * 13.0f;
}

float Asperity::drawNoise (int channel) noexcept
{
    // Maps nextFloat's [0, 1) onto [-1, 1).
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
    // The noise through both band-passes and onto the audio in one loop, so that the four filters'
    // recurrences overlap. As in processSample, the two channels draw from the one generator in turn.
    auto noiseL = noiseLeft, noiseR = noiseRight;
    const auto d = depth;
    // Each channel of each filter is stepped through a local object taken before the loop and
    // handed back by keepStep after it.
    auto firstLeft = bandPassA.takeStep (0), firstRight = bandPassA.takeStep (1);
    auto secondLeft = bandPassB.takeStep (0), secondRight = bandPassB.takeStep (1);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto drawnL = firstLeft (2.0f * random.nextFloat() - 1.0f);
        const auto drawnR = firstRight (2.0f * random.nextFloat() - 1.0f);
        noiseL = secondLeft (drawnL);
        noiseR = secondRight (drawnR);
        left[i] = ((noiseR * 0.25f + noiseL) * d + 1.0f) * left[i];
        right[i] = ((noiseL * 0.25f + noiseR) * d + 1.0f) * right[i];
    }

    bandPassA.keepStep (0, firstLeft);
    bandPassA.keepStep (1, firstRight);
    bandPassB.keepStep (0, secondLeft);
    bandPassB.keepStep (1, secondRight);
    // Keeps the last filtered noise values, as processSample does.
    noiseLeft = noiseL;
    noiseRight = noiseR;
}

void Asperity::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}

void Asperity::reset()
{
    // Clears the filter states only; the generator and the last noise values are left as they are.
    bandPassA.reset();
    bandPassB.reset();
}
