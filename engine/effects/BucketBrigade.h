/*
 * Declares the bucket-brigade emulation, which holds its sub-effects and two filters by value. The
 * getters return read-only references, so the settings chosen for an amount can be inspected.
 */
#pragma once

#include "engine/effects/BBSaturation.h"
#include "engine/effects/Compander.h"
#include "engine/effects/Foldback.h"
#include "engine/effects/Fx.h"
#include "engine/filters/MultiBiquad.h"

// "Bucket": the path of an analogue bucket-brigade delay. Input low-pass,
// compressor, polynomial saturation, complementary expander, resonant output
// low-pass, level trim and a fold-back clipper, all from one amount.
class BucketBrigade : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void setAmount (float newAmount) override;
    void reset() override;

    float getOutputGainTarget() const noexcept { return outputGain.getTargetValue(); }
    bool isOutputGainRamping() const noexcept { return outputGain.isSmoothing(); }
    const Compander& getCompressor() const noexcept { return compressor; }
    const Compander& getExpander() const noexcept { return expander; }
    const BBSaturation& getSaturation() const noexcept { return saturation; }
    const Foldback& getFoldback() const noexcept { return foldback; }
    const MultiBiquad& getInputFilter() const noexcept { return inputFilter; }
    const MultiBiquad& getOutputFilter() const noexcept { return outputFilter; }

private:
    float amount = 0.0f;
    // Ramped so that amount changes do not step the level; prepare snaps it to its target.
    juce::SmoothedValue<float> outputGain;
    // Both are the same compander type. setAmount drives the compressor with amount and the
    // expander with −amount.
    Compander compressor;
    Compander expander;
    BBSaturation saturation;
    // Last in the chain, after the output gain.
    Foldback foldback;
    MultiBiquad inputFilter;
    MultiBiquad outputFilter;
};
