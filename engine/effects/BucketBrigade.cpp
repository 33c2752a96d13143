/*
 * Chains the sub-effects in a fixed order: input low-pass, compressor, saturation, expander,
 * output low-pass, output gain, then foldback. setAmount derives every stage's setting from the
 * one amount. The expander gets the negated amount, so it acts as the compressor's complement.
 * processSample runs one sample through the whole chain, and processBlock runs the whole block
 * through each stage in the same order.
 */
#include "engine/effects/BucketBrigade.h"

#include "engine/effects/FxAmount.h"

#include <cmath>

namespace
{
// A MIDI note number to Hz.
double noteToHz (double note) noexcept
{
    // Note 69 is 440 Hz, and every 12 notes double the frequency.
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}
}

void BucketBrigade::prepare (double sampleRate, int maximumBlockSize)
{
    compressor.prepare (sampleRate, maximumBlockSize);
    expander.prepare (sampleRate, maximumBlockSize);
    saturation.prepare (sampleRate, maximumBlockSize);
    foldback.prepare (sampleRate, maximumBlockSize);

    inputFilter.setSampleRate (sampleRate);
    inputFilter.setType (MultiBiquad::lowPass);
    outputFilter.setSampleRate (sampleRate);
    outputFilter.setType (MultiBiquad::lowPass);

    outputGain.reset (rampLength (sampleRate));

    // Called after the filters have their sample rate and type, so the cutoffs and Q it sets apply
    // to them.
    setAmount (amount);

    // No first-use jump: without the snap the first selection would fade in from 0.
    outputGain.setCurrentAndTargetValue (outputGain.getTargetValue());
}

void BucketBrigade::release()
{
    compressor.release();
    expander.release();
    saturation.release();
    foldback.release();
}

void BucketBrigade::setAmount (float newAmount)
{
    amount = limitFxAmount (newAmount);

    const auto a = (double) amount;
    // The input cutoff falls from note 135 (about 19.9 kHz) at amount 0 to note 85 (about 1109 Hz)
    // at amount 1.
    inputFilter.setCutoffAndQ (noteToHz (std::pow (1.0 - a, 3.0) * 50.0 + 85.0), 0.7);
    // The output cutoff falls from note 135 to note 97 (about 2217 Hz), while Q rises from 0.7 to
    // 4.9.
    outputFilter.setCutoffAndQ (noteToHz (std::pow (1.0 - a, 3.25) * 38.0 + 97.0), std::pow (a, 0.9) * 4.2 + 0.7);

    const auto s = std::sqrt (amount);
    const auto gain = juce::Decibels::decibelsToGain (std::pow (amount, 0.75f) * -2.0f);
    // At amount 0 the gain is 1 × (1.2 − 0.14) = 1.06. At amount 1 it is −2 dB (≈ 0.794) × 1.2 ≈
    // 0.953.
    outputGain.setTargetValue (gain * (1.2f - (1.0f - s) * 0.14f));

    compressor.setAmount (amount);
    expander.setAmount (-amount);
    saturation.setAmount (amount);
    // The fold-back amount runs from 0.04 at amount 0 to 0.084 at amount 1.
    foldback.setAmount (s * 0.044f + 0.04f);
}

void BucketBrigade::processSample (float* left, float* right)
{
    // One gain value is taken per sample, before the chain runs.
    const auto g = outputGain.getNextValue();

    inputFilter.processStereo (left, right);
    compressor.processSample (left, right);
    saturation.processSample (left, right);
    expander.processSample (left, right);
    outputFilter.processStereo (left, right);

    *left *= g;
    *right *= g;

    foldback.processSample (left, right);
}

void BucketBrigade::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto channels = juce::jmin (2, buffer.getNumChannels());

    // Nothing is processed with no channels or no samples.
    if (channels == 0 || numSamples <= 0)
        return;

    inputFilter.process (buffer.getArrayOfWritePointers(), numSamples, channels);
    compressor.processBlock (buffer, numSamples);
    saturation.processBlock (buffer, numSamples);
    expander.processBlock (buffer, numSamples);
    outputFilter.process (buffer.getArrayOfWritePointers(), numSamples, channels);
    // The ramp advances over the whole block here, as it does one step per sample in
    // processSample.
    outputGain.applyGain (buffer, numSamples);
    foldback.processBlock (buffer, numSamples);
}

void BucketBrigade::reset()
{
    compressor.reset();
    expander.reset();
    saturation.reset();
    foldback.reset();
    inputFilter.reset();
    outputFilter.reset();
}
