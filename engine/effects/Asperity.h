/*
 * Declares the noise-driven amplitude modulator. The seed setter makes the noise repeatable, and
 * the getters expose the depth and both filters so their settings can be checked.
 */
#pragma once

#include "engine/effects/Fx.h"
#include "engine/filters/MultiBiquad.h"

// Slow random amplitude modulation: white noise through two 16 Hz band-passes
// gives each channel a wandering gain 1 + depth × (own noise + ¼ of the other's).
class Asperity : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void processRun (float* left, float* right, int numSamples) override;
    void setAmount (float newAmount) override;
    void reset() override;

    // Both processing paths draw only from this generator, so a given seed fixes the noise
    // sequence.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    float getDepth() const noexcept { return depth; }
    const MultiBiquad& getBandPassA() const noexcept { return bandPassA; }
    const MultiBiquad& getBandPassB() const noexcept { return bandPassB; }

    // prepare gives both band-passes this centre and Q; the Q is the float 0.8 widened to double.
    static constexpr double noiseCentreHz = 16.0;
    static constexpr double noiseQ = (double) 0.8f;

private:
    float drawNoise (int channel) noexcept;

    // The last filtered noise per channel, carried over between calls.
    float noiseLeft = 0.0f;
    float noiseRight = 0.0f;
    float amount = 0.0f;
    float depth = 0.0f;
    double sampleRate = 1.0;
    juce::Random random;
    MultiBiquad bandPassA;
    MultiBiquad bandPassB;
};
