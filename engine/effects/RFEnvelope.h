#pragma once

#include "engine/effects/Fx.h"

// Rectify-and-filter level detector: a one-pole follower of |x| per channel.
// processSample turns the samples into the envelope values, floored at 0.004.
class RFEnvelope : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;

    // Sets the time constant in seconds.
    void setAmount (float newTimeConstant) override;
    void reset() override;

    float getInputWeight() const noexcept { return inputWeight; }
    float getFeedbackWeight() const noexcept { return feedbackWeight; }

    static constexpr float outputFloor = 0.004f;

private:
    float samplePeriod = 0.0f;
    float timeConstant = 0.0022f;
    float inputWeight = 1.0f;
    float feedbackWeight = 0.0f;
    float envelopeLeft = 0.0f;
    float envelopeRight = 0.0f;
};
