#include "engine/output/OutputMixer.h"

#include "engine/DecibelGain.h"

#include <cmath>

namespace
{
    constexpr float maxGainDecibels = 12.0f;

    // Held at the parameter's top so that no setting can overflow the gain.
    float levelToGain (float decibels) noexcept { return decibelsToGain (juce::jmin (decibels, maxGainDecibels)); }
} // namespace

void OutputMixer::applyParameterChanges() noexcept
{
    const auto changed = inbox.takeChanged();

    if (changed == 0)
        return;

    // Non-finite values keep the setting in use; the others are held to the parameter
    // ranges, outside which the square roots and the gains would leave the real numbers.
    const auto take = [&] (int slot, float& out) { return inbox.changedValue (changed, slot, out); };

    float v = 0.0f;

    if (take (muteSlot, v))
        muteGain = 1.0f - juce::jlimit (0.0f, 1.0f, v);
    if (take (drywetSlot, v))
        mix = juce::jlimit (0.0f, 1.0f, v);
    if (take (polaritySlot, v))
        polarity = (int) std::nearbyint (juce::jlimit (0.0f, 3.0f, v));
    if (take (widthSlot, v))
        width = juce::jlimit (-2.0f, 2.0f, v);
    if (take (inputGainSlot, v))
        inputGain = levelToGain (v);
    if (take (outputGainSlot, v))
        outputGain = levelToGain (v);

    update();
}

void OutputMixer::update() noexcept
{
    const auto dry = std::sqrt (1.0f - mix) * muteGain * outputGain;
    const auto wet = std::sqrt (mix) * muteGain * outputGain;

    const auto signLeft = (polarity == 1 || polarity == 3) ? -1.0f : 1.0f;
    const auto signRight = (polarity == 2 || polarity == 3) ? -1.0f : 1.0f;

    // -pi/4 at width -2, pi/4 at 0 (mono), pi/2 at 1 (stereo), 3pi/4 at 2 (side only).
    const auto theta = width * 3.1415927f * 0.25f + 0.7853982f;
    const auto sinTheta = std::sin (theta);
    const auto cosTheta = std::cos (theta);

    dryRamp.setTargetValue (dry);
    leftFromLeftRamp.setTargetValue (signLeft * wet * sinTheta);
    rightFromLeftRamp.setTargetValue (signRight * wet * cosTheta);
    rightFromRightRamp.setTargetValue (signRight * wet * sinTheta);
    leftFromRightRamp.setTargetValue (signLeft * wet * cosTheta);
    inputGainRamp.setTargetValue (inputGain);
}

void OutputMixer::prepare (double sampleRate) noexcept
{
    // Changes that came before the first prepare find ramps without length: they jump.
    applyParameterChanges();

    const auto steps = sampleRate * (double) 0.005f;
    const auto length = (std::isfinite (steps) && steps > 0.0) ? (int) juce::jmin (std::floor (steps), 1.0e6) : 0;

    for (auto* ramp : { &inputGainRamp, &dryRamp, &leftFromLeftRamp, &leftFromRightRamp,
                        &rightFromLeftRamp, &rightFromRightRamp })
        ramp->reset (length);

    update();
}

void OutputMixer::applyInputGain (juce::AudioBuffer<float>& work, int numSamples) noexcept
{
    applyParameterChanges();

    const auto n = juce::jmin (numSamples, work.getNumSamples());

    if (n > 0)
        inputGainRamp.applyGain (work, n);
}

void OutputMixer::process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& work,
                           int numSamples, int numMainOutputs) noexcept
{
    applyParameterChanges();

    const auto numChannels = juce::jmin (numMainOutputs, main.getNumChannels());
    const auto n = juce::jmin (numSamples, main.getNumSamples(), work.getNumSamples());

    if (numChannels <= 0 || n <= 0)
        return;

    processDry (main, numChannels, n);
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
    return leftFromLeftRamp.isSmoothing() || leftFromRightRamp.isSmoothing()
        || rightFromLeftRamp.isSmoothing() || rightFromRightRamp.isSmoothing();
}

void OutputMixer::processWet (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& work,
                              int lastChannel, int n) noexcept
{
    if (work.getNumChannels() < 1)
    {
        // Nothing to add, but the ramps still move with time.
        for (auto* ramp : { &leftFromLeftRamp, &leftFromRightRamp, &rightFromLeftRamp, &rightFromRightRamp })
            ramp->skip (n);

        return;
    }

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

    for (int i = 0; i < n; ++i)
    {
        out0[i] += leftFromLeftRamp.getNextValue() * wL[i];
        out0[i] += leftFromRightRamp.getNextValue() * wR[i];
        outN[i] += rightFromLeftRamp.getNextValue() * wL[i];
        outN[i] += rightFromRightRamp.getNextValue() * wR[i];
    }
}
