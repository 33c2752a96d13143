/*
 * Arctangent saturator whose drive and makeup ramp together. setAmount limits the amount and
 * derives both targets. processSample reads ramped values each sample. processRun and processBlock
 * switch to faster loops while the ramps stand still and fall back to the per-sample path while
 * they move.
 */
#include "engine/effects/Overdrive.h"

#include "engine/effects/FxAmount.h"

void Overdrive::prepare (double sampleRate, int)
{
    driveAndMakeup.prepare (sampleRate);
    setAmount (amount);
    // After a prepare the targets are reached at once, with no ramp.
    driveAndMakeup.snapToTargets();
}

void Overdrive::release()
{
}

void Overdrive::setAmount (float newAmount)
{
    // Tested before the new amount is stored: switching on from 0 makes the new targets jump.
    const auto wasZero = amount == 0.0f;
    // A negative (or NaN) amount has no real power 1.5.
    amount = limitFxAmount (newAmount);

    // Amount 1 gives 76 dB of drive, about 6310×. Amount 0 gives -24 dB, about 0.063.
    const auto drive = juce::Decibels::decibelsToGain (std::pow (amount, 1.5f) * 100.0f - 24.0f);
    // Runs from 1 at amount 0 to √2 at amount 1. An input of 1 then comes out at 1 /
    // normalisation.
    const auto normalisation = std::sqrt (2.0f) * amount + (1.0f - amount);
    driveAndMakeup.setTargets (drive, makeupFor (drive, normalisation), wasZero);
}

void Overdrive::processSample (float* left, float* right)
{
    float g, m;
    driveAndMakeup.next (g, m);

    *left = std::atan (g * *left) * m;
    *right = std::atan (g * *right) * m;
}

void Overdrive::processRun (float* left, float* right, int numSamples)
{
    if (isRamping())
    {
        for (int i = 0; i < numSamples; ++i)
            Overdrive::processSample (left + i, right + i);
        return;
    }

    // Standing still, each ramp gives its target.
    const auto g = driveAndMakeup.getFirstTarget();
    const auto m = driveAndMakeup.getSecondTarget();

    // Both channels use the same g and m, so one channel after the other gives the same samples as
    // interleaving them.
    for (auto* samples : { left, right })
        for (int i = 0; i < numSamples; ++i)
            samples[i] = std::atan (g * samples[i]) * m;
}

void Overdrive::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The block path does not advance the ramps, so it only runs when both stand still.
    if (isRamping())
    {
        processBlockBySample (buffer, numSamples);
        return;
    }

    // The current values equal the targets here, because no ramp is moving.
    saturate (buffer, numSamples, driveAndMakeup.getFirst(), driveAndMakeup.getSecond());
}

void Overdrive::saturate (juce::AudioBuffer<float>& buffer, int numSamples, float drive, float makeup) noexcept
{
    const auto channels = juce::jmin (2, buffer.getNumChannels());

    // Channels past the second are untouched. The three passes (gain, atan, gain) apply the same
    // operations as atan(drive x) × makeup on each sample.
    if (numSamples <= 0)
        return;

    for (int c = 0; c < channels; ++c)
        buffer.applyGain (c, 0, numSamples, drive);

    for (int c = 0; c < channels; ++c)
    {
        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            data[i] = std::atan (data[i]);
    }

    for (int c = 0; c < channels; ++c)
        buffer.applyGain (c, 0, numSamples, makeup);
}

// Holds no sample state; reset leaves the ramps alone.
void Overdrive::reset()
{
}
