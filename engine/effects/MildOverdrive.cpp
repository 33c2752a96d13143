#include "engine/effects/MildOverdrive.h"

#include <cmath>

void MildOverdrive::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;

    const auto steps = rampLength (sampleRate);
    drive.reset (steps);
    makeup.reset (steps);

    preFilter.setType (MultiBiquad::onePoleLowPass);
    preFilter.setSampleRate (sampleRate);
    setAmount (amount);

    drive.setCurrentAndTargetValue (drive.getTargetValue());
    makeup.setCurrentAndTargetValue (makeup.getTargetValue());
}

void MildOverdrive::release() {}

void MildOverdrive::setAmount (float newAmount)
{
    const auto wasZero = amount == 0.0f;
    amount = newAmount;

    driveDecibels = std::pow (newAmount * 0.95f, 1.5f) * 100.0f - 24.0f;
    const auto g = juce::Decibels::decibelsToGain (driveDecibels);
    drive.setTargetValue (g);
    if (wasZero)
        drive.setCurrentAndTargetValue (g);

    normalisation = (float) (1.0 / (1.0 - (double) newAmount * 0.95 + 0.00001));

    const auto m = 1.0f / (std::atan (g) * normalisation);
    makeup.setTargetValue (m);
    if (wasZero)
        makeup.setCurrentAndTargetValue (m);

    preFilterCutoff = juce::jmin ((float) sampleRate * 0.5f, (1.0f - newAmount) * 15000.0f + 5000.0f);
    preFilter.setCutoff (preFilterCutoff);
}

void MildOverdrive::processSample (float* left, float* right)
{
    const auto g = drive.getNextValue();
    const auto m = makeup.getNextValue();

    preFilter.processStereo (left, right);
    *left = std::atan (g * *left) * m;
    *right = std::atan (g * *right) * m;
}

void MildOverdrive::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Both ramps are tested: the block path does not advance them.
    if (drive.isSmoothing() || makeup.isSmoothing())
    {
        processBlockBySample (buffer, numSamples);
        return;
    }

    const auto channels = juce::jmin (2, buffer.getNumChannels());

    if (channels == 0)
        return;

    preFilter.process (buffer.getArrayOfWritePointers(), numSamples, channels);
    buffer.applyGain (0, numSamples, drive.getCurrentValue());

    for (int c = 0; c < channels; ++c)
    {
        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            data[i] = std::atan (data[i]);
    }

    buffer.applyGain (0, numSamples, makeup.getCurrentValue());
}

void MildOverdrive::reset()
{
    preFilter.reset();
}
