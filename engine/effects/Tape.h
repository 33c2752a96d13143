/*
 * Declares the tape effect: one Fx whose amount drives five owned stages, with read-only access to
 * each stage and a seed that goes to the asperity stage.
 */
#pragma once

#include "engine/effects/Asperity.h"
#include "engine/effects/DynamicLowShelf.h"
#include "engine/effects/Fx.h"
#include "engine/effects/Overdrive.h"
#include "engine/filters/MultiBiquad.h"

// "Tape": random amplitude wander, arctangent overdrive, an energy-dependent
// low-pass, then a resonant low-cut and a gentle high-cut, all from one amount.
class Tape : public Fx
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void release() override;
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processSample (float* left, float* right) override;
    void processRun (float* left, float* right, int numSamples) override;
    void setAmount (float newAmount) override;
    void reset() override;

    // Only the asperity stage takes a seed; none of the other stages has one.
    void setRandomSeed (juce::int64 seed) noexcept { asperity.setRandomSeed (seed); }

    const Asperity& getAsperity() const noexcept { return asperity; }
    const Overdrive& getOverdrive() const noexcept { return overdrive; }
    const DynamicLowShelf& getLowShelf() const noexcept { return lowShelf; }
    const MultiBiquad& getHighPass() const noexcept { return highPass; }
    const MultiBiquad& getLowPass() const noexcept { return lowPass; }

private:
    // Kept so that prepare can reapply it to every stage at a new rate.
    float amount = 0.0f;
    Asperity asperity;
    Overdrive overdrive;
    DynamicLowShelf lowShelf;
    // Both filters start as the default low-pass type; prepare turns this one into a high-pass.
    MultiBiquad highPass;
    MultiBiquad lowPass;
};
