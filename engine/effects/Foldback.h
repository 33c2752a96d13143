#pragma once

#include "engine/effects/Fx.h"
#include "engine/effects/RampPair.h"

// Fold-back soft clipper: y = atan(d x^2) m / x. "Softclip", and the last stage
// of BucketBrigade.
class Foldback : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;

    float getDriveTarget() const noexcept { return driveAndMakeup.getFirstTarget(); }
    float getMakeupTarget() const noexcept { return driveAndMakeup.getSecondTarget(); }

private:
    float amount = 0.0f;
    RampPair driveAndMakeup;
};
