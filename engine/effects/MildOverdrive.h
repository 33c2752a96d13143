/*
 * Declares the "Diode" effect: a one-pole low-pass before arctangent saturation, with drive and
 * makeup ramped together.
 */
#pragma once

#include "engine/effects/Fx.h"
#include "engine/effects/RampPair.h"
#include "engine/filters/MultiBiquad.h"

// "Diode": a one-pole low-pass, then arctangent saturation with level compensation.
class MildOverdrive : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;
    void reset() override;

    // These getters return the targets and derived values from the last setAmount.
    float getDriveTarget() const noexcept { return driveAndMakeup.getFirstTarget(); }
    float getMakeupTarget() const noexcept { return driveAndMakeup.getSecondTarget(); }
    float getNormalisation() const noexcept { return normalisation; }
    float getPreFilterCutoff() const noexcept { return preFilterCutoff; }

private:
    float amount = 0.0f;
    // Until prepare stores the real rate, setAmount caps the pre-filter cut-off at 0.5 Hz.
    double sampleRate = 1.0;
    float normalisation = 1.0f;
    float preFilterCutoff = 0.0f;
    MultiBiquad preFilter;
    RampPair driveAndMakeup;
};
