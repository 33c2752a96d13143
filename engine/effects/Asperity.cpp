#include "engine/effects/Asperity.h"

#include "engine/effects/FxAmount.h"

#include <algorithm>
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
    // In pieces: the noise through the first band-passes, then through the second ones and onto
    // the audio. As in processSample, the two channels draw from the one generator in turn.
    constexpr int piece = 64;
    float noise[2][piece];
    auto noiseL = noiseLeft, noiseR = noiseRight;
    const auto d = depth;

    for (int start = 0; start < numSamples; start += piece)
    {
        const int n = std::min (piece, numSamples - start);
        auto firstLeft = bandPassA.takeStep (0), firstRight = bandPassA.takeStep (1);

        for (int i = 0; i < n; ++i)
        {
            noise[0][i] = firstLeft (2.0f * random.nextFloat() - 1.0f);
            noise[1][i] = firstRight (2.0f * random.nextFloat() - 1.0f);
        }

        bandPassA.keepStep (0, firstLeft);
        bandPassA.keepStep (1, firstRight);
        auto secondLeft = bandPassB.takeStep (0), secondRight = bandPassB.takeStep (1);
        auto* l = left + start;
        auto* r = right + start;

        for (int i = 0; i < n; ++i)
        {
            noiseL = secondLeft (noise[0][i]);
            noiseR = secondRight (noise[1][i]);
            l[i] = ((noiseR * 0.25f + noiseL) * d + 1.0f) * l[i];
            r[i] = ((noiseL * 0.25f + noiseR) * d + 1.0f) * r[i];
        }

        bandPassB.keepStep (0, secondLeft);
        bandPassB.keepStep (1, secondRight);
    }

    noiseLeft = noiseL;
    noiseRight = noiseR;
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
