#pragma once

#include "engine/effects/Fx.h"
#include "engine/filters/MovingAverage.h"

// A one-pole low-pass per channel whose coefficient follows the recent energy of
// the input: loud passages lose treble, quiet ones pass unchanged.
class DynamicLowShelf : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void processRun (float* left, float* right, int numSamples) override;
    void setAmount (float newAmount) override;
    void reset() override;

    float getSensitivity() const noexcept { return sensitivity; }
    float getRateScale() const noexcept { return rateScale; }
    int getWindowLength() const noexcept { return energy.getLength(); }

    static constexpr double longestWindowSeconds = (double) 0.02f;

private:
    float amount = 0.0f;
    float sensitivity = 0.0f;
    float rateScale = 1.0f;
    double sampleRate = 1.0;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
    MovingAverage energy;
};
