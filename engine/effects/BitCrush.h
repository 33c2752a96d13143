/*
 * Declares the quantiser; the levels target can be read back to check the step count chosen for an
 * amount.
 */
#pragma once

#include "engine/effects/Fx.h"

// "Quantize": rounds the amplitude to 2^((1 - sqrt(amount)) * 13 + 2) steps per unit.
class BitCrush : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;

    float getLevelsTarget() const noexcept { return levels.getTargetValue(); }

private:
    float amount = 0.0f;
    juce::SmoothedValue<float> levels;
};
