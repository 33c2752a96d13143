#pragma once

#include "engine/effects/Fx.h"
#include "engine/effects/RampPair.h"

#include <cmath>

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
    void processRun (float* left, float* right, int numSamples) override;
    void setAmount (float newAmount) override;
    void reset() override;

    float getDriveTarget() const noexcept { return driveAndMakeup.getFirstTarget(); }
    float getMakeupTarget() const noexcept { return driveAndMakeup.getSecondTarget(); }
    bool isRamping() const noexcept { return driveAndMakeup.isRamping(); }

    // The makeup that brings the ceiling of atan(drive x) back to 1 / normalisation.
    static float makeupFor (float drive, float normalisation) noexcept
    {
        return 1.0f / (std::atan (drive) * normalisation);
    }

    // The steady block path of the arctangent effects: atan(drive x) × makeup on channels 0 and 1.
    static void saturate (juce::AudioBuffer<float>& buffer, int numSamples, float drive, float makeup) noexcept;

private:
    float amount = 0.0f;
    RampPair driveAndMakeup;
};
