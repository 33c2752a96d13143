#pragma once

#include "engine/effects/Fx.h"
#include "engine/filters/MultiBiquad.h"

// "Spring": a chain of up to 40 identical all-pass stages (dispersion); the
// amount adds stages and lowers their frequency.
class Spring : public Fx
{
public:
    static constexpr int maxStages = 40;

    Spring();

    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void processRun (float* left, float* right, int numSamples) override;
    void setAmount (float newAmount) override;
    void reset() override;

    int getActiveStages() const noexcept { return activeStages; }
    float getFrequency() const noexcept { return frequency; }

private:
    void update();

    juce::OwnedArray<MultiBiquad> stages;
    double sampleRate = 1.0;
    float amount = 0.0f;
    float frequency = 0.0f;
    int activeStages = 0;
};
