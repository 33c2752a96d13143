#include "engine/effects/Overdrive.h"

#include "engine/effects/FxAmount.h"

#include <cmath>

void Overdrive::prepare (double sampleRate, int)
{
    const auto steps = rampLength (sampleRate);
    drive.reset (steps);
    makeup.reset (steps);

    setAmount (amount);

    drive.setCurrentAndTargetValue (drive.getTargetValue());
    makeup.setCurrentAndTargetValue (makeup.getTargetValue());
}

void Overdrive::release() {}

void Overdrive::setAmount (float newAmount)
{
    const auto wasZero = amount == 0.0f;
    // A negative (or NaN) amount has no real power 1.5.
    amount = limitFxAmount (newAmount);

    driveDecibels = std::pow (amount, 1.5f) * 100.0f - 24.0f;
    const auto g = juce::Decibels::decibelsToGain (driveDecibels);
    drive.setTargetValue (g);
    if (wasZero)
        drive.setCurrentAndTargetValue (g);

    normalisation = std::sqrt (2.0f) * amount + (1.0f - amount);

    const auto m = 1.0f / (std::atan (g) * normalisation);
    makeup.setTargetValue (m);
    if (wasZero)
        makeup.setCurrentAndTargetValue (m);
}

void Overdrive::processSample (float* left, float* right)
{
    const auto g = drive.getNextValue();
    const auto m = makeup.getNextValue();

    *left = std::atan (g * *left) * m;
    *right = std::atan (g * *right) * m;
}

void Overdrive::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The block path does not advance the ramps, so it only runs when both stand still.
    if (isRamping())
    {
        processBlockBySample (buffer, numSamples);
        return;
    }

    const auto channels = buffer.getNumChannels();

    if (channels == 0 || numSamples <= 0)
        return;

    buffer.applyGain (0, numSamples, drive.getCurrentValue());

    for (int c = 0; c < channels; ++c)
    {
        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            data[i] = std::atan (data[i]);
    }

    buffer.applyGain (0, numSamples, makeup.getCurrentValue());
}

void Overdrive::reset() {}
