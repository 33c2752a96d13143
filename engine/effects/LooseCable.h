#pragma once

#include "engine/effects/Fx.h"

// "Gate": every sample nearer to 0 than amount^3 is muted, with no hold.
class LooseCable : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;

private:
    float amount = 0.0f;
    float threshold = 0.0f;
};
