/*
 * Declares the sample-and-hold effect; the factor getter exposes the hold length an amount maps
 * to.
 */
#pragma once

#include "engine/effects/Fx.h"

// "Decimate": sample-and-hold, one new sample every `factor` samples (1 to 100).
class Downsampler : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;

    int getFactor() const noexcept { return factor; }

private:
    float amount = 0.0f;
    int factor = 1;
    // The counter and the held values carry over between blocks, so the hold pattern continues
    // across block boundaries.
    int counter = 0;
    float heldLeft = 0.0f;
    float heldRight = 0.0f;
};
