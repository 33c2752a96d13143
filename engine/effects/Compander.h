#pragma once

#include "engine/effects/Fx.h"
#include "engine/effects/RFEnvelope.h"

// Envelope-driven gain (3.548 × envelope)^p: unity where the envelope is -11 dB.
// A positive amount compresses (p = 10^-a - 1), a negative one expands
// (p = 10^|a| - 1), so amounts a and -a undo each other.
class Compander : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;
    void reset() override;

    float getExponent() const noexcept { return exponent; }

    // 10^(11/20): the envelope level 0.2818 gets unity gain.
    static constexpr float unityScale = 3.5481338500976562f;

private:
    float amount = 0.0f;
    float exponent = 1.0f;
    RFEnvelope envelope;
};
