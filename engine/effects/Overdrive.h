#pragma once

#include "engine/effects/Fx.h"

// Arctangent saturation with level compensation: a tape stage and the second
// stage of "Tube". Drive and makeup ramp together over 5 ms; switched on from
// amount 0 they start at their final values.
class Overdrive : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;
    void reset() override;

    float getDriveTarget() const noexcept { return drive.getTargetValue(); }
    float getMakeupTarget() const noexcept { return makeup.getTargetValue(); }
    bool isRamping() const noexcept { return drive.isSmoothing() || makeup.isSmoothing(); }

private:
    float amount = 0.0f;
    float normalisation = 1.0f;
    float driveDecibels = 1.0f;
    juce::SmoothedValue<float> drive;
    juce::SmoothedValue<float> makeup;
};
