#pragma once

#include "engine/effects/Fx.h"
#include "engine/effects/RampPair.h"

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

    float getQuadraticTarget() const noexcept { return coefficients.getFirstTarget(); }
    float getCubicTarget() const noexcept { return coefficients.getSecondTarget(); }
    bool isRamping() const noexcept { return coefficients.isRamping(); }

private:
    float amount = 0.0f;
    RampPair coefficients; // quadratic, cubic
};
