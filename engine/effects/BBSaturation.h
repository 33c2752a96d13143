#pragma once

#include "engine/effects/Fx.h"

// Soft polynomial saturation x - q·x² - c·x³ inside [-1, 1], continued by its
// tangent lines outside, so value and slope stay continuous at ±1.
class BBSaturation : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;
    void reset() override;

    static float shape (float x, float q, float c) noexcept;

    float getQuadraticTarget() const noexcept { return quadratic.getTargetValue(); }
    float getCubicTarget() const noexcept { return cubic.getTargetValue(); }
    bool isRamping() const noexcept { return quadratic.isSmoothing() || cubic.isSmoothing(); }

private:
    float amount = 0.0f;
    juce::SmoothedValue<float> quadratic;
    juce::SmoothedValue<float> cubic;
};
