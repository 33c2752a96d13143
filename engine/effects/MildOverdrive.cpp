/*
 * One-pole low-pass into arctangent saturation, with ramped drive and makeup. setAmount derives
 * drive, normalisation, makeup and pre-filter cut-off from the amount. processSample advances the
 * ramps each sample, and processBlock uses the whole-block path only while the ramps stand still.
 */
#include "engine/effects/MildOverdrive.h"

#include "engine/effects/Overdrive.h"

#include <cmath>

void MildOverdrive::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    driveAndMakeup.prepare (sampleRate);

    preFilter.setType (MultiBiquad::onePoleLowPass);
    preFilter.setSampleRate (sampleRate);
    setAmount (amount);

    // After a prepare the targets are reached at once, with no ramp.
    driveAndMakeup.snapToTargets();
}

void MildOverdrive::release()
{
}

void MildOverdrive::setAmount (float newAmount)
{
    const auto wasZero = amount == 0.0f;
    amount = newAmount;

    // Drive is -24 dB at amount 0. Amount 0.5 gives 0.475^1.5 × 100 − 24 ≈ 32.7 − 24 = 8.7 dB.
    const auto drive = juce::Decibels::decibelsToGain (std::pow (newAmount * 0.95f, 1.5f) * 100.0f - 24.0f);
    // The 0.00001 keeps the divisor above 0. At amount 1 the normalisation is about 1 / 0.05 = 20.
    normalisation = (float) (1.0 / (1.0 - (double) newAmount * 0.95 + 0.00001));
    driveAndMakeup.setTargets (drive, Overdrive::makeupFor (drive, normalisation), wasZero);

    // The cut-off falls from 20000 Hz at amount 0 to 5000 Hz at amount 1, capped at half the rate.
    preFilterCutoff = juce::jmin ((float) sampleRate * 0.5f, (1.0f - newAmount) * 15000.0f + 5000.0f);
    preFilter.setCutoff (preFilterCutoff);
}

void MildOverdrive::processSample (float* left, float* right)
{
    float g, m;
    driveAndMakeup.next (g, m);

    preFilter.processStereo (left, right);
    *left = std::atan (g * *left) * m;
    *right = std::atan (g * *right) * m;
}

void MildOverdrive::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The block path does not advance the ramps.
    if (driveAndMakeup.isRamping())
    {
        processBlockBySample (buffer, numSamples);
        return;
    }

    const auto channels = juce::jmin (2, buffer.getNumChannels());

    if (channels == 0)
        return;

    preFilter.process (buffer.getArrayOfWritePointers(), numSamples, channels);
    // While no ramp moves, the current drive and makeup equal their targets.
    Overdrive::saturate (buffer, numSamples, driveAndMakeup.getFirst(), driveAndMakeup.getSecond());
}

void MildOverdrive::reset()
{
    // Only the filter holds sample state; the ramps are left as they are.
    preFilter.reset();
}
