/*
 * Shapes each sample with a static curve whose sharpness and slope divisor ramp toward targets set
 * from the amount. The result then goes to an overdrive and a fixed 30 Hz high-pass. While the
 * ramps move, blocks take the per-sample path; once they settle, one pair of values serves the
 * whole block.
 */
#include "engine/effects/Tube.h"

#include <cmath>

void Tube::prepare (double sampleRate, int)
{
    overdrive.prepare (sampleRate, 0);

    curveShape.prepare (sampleRate);
    setAmount (amount);

    // The ramps have no first-use jump: left ramping from their construction
    // value of 0 they would make the curve divide by almost nothing.
    curveShape.snapToTargets();

    highPass.setSampleRate (sampleRate);
    highPass.setType (MultiBiquad::highPass);
    highPass.setCutoffAndQ (30.0, (double) (1.0f / std::sqrt (2.0f)));
}

void Tube::release()
{
    overdrive.release();
}

void Tube::setAmount (float newAmount)
{
    amount = newAmount;
    // Amount 0 gives sharpness 0.0032 and divisor 2; amount 1 gives 10 and 10.
    curveShape.setTargets (newAmount * 9.9968f + 0.0032f, newAmount * 8.0f + 2.0f, false);
    overdrive.setAmount (newAmount * 0.5f);
}

float Tube::curve (float x, float b, float d) noexcept
{
    const auto bx = b * x;
    // Far above zero the log term tends to bx, so the slope is 1 + 1/d; far below zero it tends to
    // 0, so the slope is 1/d. With d = 2 that is 1.5 against 0.5.
    return (std::log (std::exp (bx) + 1.0f) + bx / d - 0.6931471824645996f) / b;
}

void Tube::processSample (float* left, float* right)
{
    float b, d;
    curveShape.next (b, d);

    *left = curve (*left, b, d);
    *right = curve (*right, b, d);

    overdrive.processSample (left, right);
    highPass.processStereo (left, right);
}

void Tube::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Here b and d change from sample to sample, so a single pair cannot serve the whole block.
    if (curveShape.isRamping())
    {
        processBlockBySample (buffer, numSamples);
        return;
    }

    float b, d;
    curveShape.next (b, d);
    const auto channels = juce::jmin (2, buffer.getNumChannels());

    for (int c = 0; c < channels; ++c)
    {
        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            data[i] = curve (data[i], b, d);
    }

    overdrive.processBlock (buffer, numSamples);

    if (channels > 0)
        highPass.process (buffer.getArrayOfWritePointers(), numSamples, channels);
}

void Tube::reset()
{
    highPass.reset();
}
