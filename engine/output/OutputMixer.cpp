/*
 * Produces the block's output from the dry input and the wet result. takeParameterChanges clips
 * each changed setting and calls update, which turns the settings into targets for six gain ramps:
 * equal-power dry and wet gains scaled by mute and output gain, and a wet stereo matrix from a
 * width angle and polarity signs. applyInputGain runs one ramp over the wet input; process scales
 * the dry signal already in main, then adds the wet channels through the matrix, stepping ramps
 * per sample only while any of them moves.
 */
#include "engine/output/OutputMixer.h"

#include "engine/Ramp.h"

#include <cmath>

namespace
{
// The level is capped at the range's top before conversion; a lower value passes through
// unclipped.
float levelToGain (float decibels, float top) noexcept
{
    return juce::Decibels::decibelsToGain (juce::jmin (decibels, top));
}
} // namespace

void OutputMixer::takeParameterChanges() noexcept
{
    const auto changed = inbox.takeChanged();

    if (changed == 0)
        return;

    // Non-finite values keep the setting in use; the others are held to the ranges.
    const auto take = [&] (int slot, float& out) { return inbox.changedValue (changed, slot, out); };

    float v = 0.0f;

    if (take (muteSlot, v))
        muteGain = 1.0f - muteRange.clipValue (v);
    if (take (drywetSlot, v))
        mix = mixRange.clipValue (v);
    // Rounds to the nearest choice, so 1.6 becomes 2, invertRight.
    if (take (polaritySlot, v))
        polarity = (int) std::nearbyint (polarityRange.clipValue (v));
    if (take (widthSlot, v))
        width = widthRange.clipValue (v);
    if (take (inputGainSlot, v))
        inputGain = levelToGain (v, inputGainTop);
    if (take (outputGainSlot, v))
        outputGain = levelToGain (v, outputGainTop);

    // Runs once after all changed slots, so each ramp is retargeted once per block from the full
    // set of settings.
    update();
}

void OutputMixer::update() noexcept
{
    // Equal-power mix: at mix 0.5 both are about 0.707 before mute and output gain, and dry
    // squared plus wet squared stays 1.
    const auto dry = std::sqrt (1.0f - mix) * muteGain * outputGain;
    const auto wet = std::sqrt (mix) * muteGain * outputGain;

    const auto signLeft = (polarity == invertLeft || polarity == invertBoth) ? -1.0f : 1.0f;
    const auto signRight = (polarity == invertRight || polarity == invertBoth) ? -1.0f : 1.0f;

    // -pi/4 at width -2, pi/4 at 0 (mono), pi/2 at 1 (stereo), 3pi/4 at 2 (side only).
    constexpr auto pi = juce::MathConstants<float>::pi;
    const auto theta = width * pi * 0.25f + pi * 0.25f;
    const auto sinTheta = std::sin (theta);
    const auto cosTheta = std::cos (theta);

    dryRamp.setTargetValue (dry);
    // At width 1 theta is pi/2, so the direct terms get the whole wet gain and the cross terms 0;
    // at width 0 all four are wet times about 0.707.
    leftFromLeftRamp.setTargetValue (signLeft * wet * sinTheta);
    rightFromLeftRamp.setTargetValue (signRight * wet * cosTheta);
    rightFromRightRamp.setTargetValue (signRight * wet * sinTheta);
    leftFromRightRamp.setTargetValue (signLeft * wet * cosTheta);
    inputGainRamp.setTargetValue (inputGain);
}

void OutputMixer::prepare (double sampleRate) noexcept
{
    // Changes that came before the first prepare find ramps without length: they jump.
    takeParameterChanges();

    const auto length = Ramp::steps (sampleRate, Ramp::shortSeconds);

    for (auto* ramp :
         { &inputGainRamp, &dryRamp, &leftFromLeftRamp, &leftFromRightRamp, &rightFromLeftRamp, &rightFromRightRamp })
        ramp->reset (length);

    update();
}

void OutputMixer::applyInputGain (juce::AudioBuffer<float>& work, int numSamples) noexcept
{
    const auto n = juce::jmin (numSamples, work.getNumSamples());

    if (n > 0)
        inputGainRamp.applyGain (work, n);
}

void OutputMixer::process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& work, int numSamples,
                           int numMainOutputs) noexcept
{
    const auto numChannels = juce::jmin (numMainOutputs, main.getNumChannels());
    const auto n = juce::jmin (numSamples, main.getNumSamples(), work.getNumSamples());

    if (numChannels <= 0 || n <= 0)
        return;

    // Dry goes first because main holds only the dry input until the wet is added; the other order
    // would scale the wet too.
    processDry (main, numChannels, n);
    // With a single output channel lastChannel is 0, so both wet channels are added into it.
    processWet (main, work, numChannels - 1, n);
}

void OutputMixer::processDry (juce::AudioBuffer<float>& main, int numChannels, int n) noexcept
{
    if (! dryRamp.isSmoothing())
    {
        // Exactly 1 leaves the dry untouched, exactly 0 clears it.
        for (int ch = 0; ch < numChannels; ++ch)
            main.applyGain (ch, 0, n, dryRamp.getTargetValue());

        return;
    }

    auto* const* channels = main.getArrayOfWritePointers();

    for (int i = 0; i < n; ++i)
    {
        const auto g = dryRamp.getNextValue();

        for (int ch = numChannels; --ch >= 0;)
            channels[ch][i] *= g;
    }
}

bool OutputMixer::wetIsRamping() const noexcept
{
    return leftFromLeftRamp.isSmoothing() || leftFromRightRamp.isSmoothing() || rightFromLeftRamp.isSmoothing()
           || rightFromRightRamp.isSmoothing();
}

void OutputMixer::processWet (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& work, int lastChannel,
                              int n) noexcept
{
    if (work.getNumChannels() < 1)
    {
        // Nothing to add, but the ramps still move with time.
        for (auto* ramp : { &leftFromLeftRamp, &leftFromRightRamp, &rightFromLeftRamp, &rightFromRightRamp })
            ramp->skip (n);

        return;
    }

    // A mono work buffer feeds channel 0 to both inputs of the matrix.
    const auto rightSource = juce::jmin (1, work.getNumChannels() - 1);

    if (! wetIsRamping())
    {
        main.addFrom (0, 0, work, 0, 0, n, leftFromLeftRamp.getTargetValue());
        main.addFrom (lastChannel, 0, work, rightSource, 0, n, rightFromRightRamp.getTargetValue());
        main.addFrom (0, 0, work, rightSource, 0, n, leftFromRightRamp.getTargetValue());
        main.addFrom (lastChannel, 0, work, 0, 0, n, rightFromLeftRamp.getTargetValue());
        return;
    }

    auto* out0 = main.getWritePointer (0);
    auto* outN = main.getWritePointer (lastChannel);
    const auto* wL = work.getReadPointer (0);
    const auto* wR = work.getReadPointer (rightSource);

    // Each of the four wet ramps steps once per sample, keeping them aligned with the dry ramp.
    for (int i = 0; i < n; ++i)
    {
        out0[i] += leftFromLeftRamp.getNextValue() * wL[i];
        out0[i] += leftFromRightRamp.getNextValue() * wR[i];
        outN[i] += rightFromLeftRamp.getNextValue() * wL[i];
        outN[i] += rightFromRightRamp.getNextValue() * wR[i];
    }
}
