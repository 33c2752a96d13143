#pragma once

#include "engine/effects/Fx.h"
#include "engine/effects/Overdrive.h"
#include "engine/effects/RampPair.h"
#include "engine/filters/MultiBiquad.h"

// "Tube": an asymmetric softplus curve, then an Overdrive at half the amount,
// then a 30 Hz high-pass that removes the DC the curve adds.
class Tube : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;
    void reset() override;

    const Overdrive& getOverdrive() const noexcept { return overdrive; }

    // The static curve: b = sharpness, d = slope divisor.
    static float curve (float x, float b, float d) noexcept;

private:
    float amount = 0.0f;
    Overdrive overdrive;
    MultiBiquad highPass;
    RampPair curveShape; // sharpness, slope divisor
};
