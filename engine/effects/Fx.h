#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/Ramp.h"

// One character effect (or a stage of one). Everything except setAmount runs on
// the audio thread; setAmount is called by the owner on the audio thread too
// (parameter changes arrive through the owner's inbox), so implementations need
// no synchronisation of their own.
class Fx
{
public:
    virtual ~Fx() = default;

    virtual void prepare (double sampleRate, int maximumBlockSize) = 0;
    virtual void release() = 0;
    virtual void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) = 0;
    virtual void processSample (float* left, float* right) = 0;
    virtual void setAmount (float amount) = 0;
    virtual void reset() {}

    // processSample on each pair of a run of samples, in order. Effects made of stages override it to
    // run each stage over the whole run in turn, which gives the same samples.
    virtual void processRun (float* left, float* right, int numSamples);

    // The length of every effect ramp, in steps.
    static int rampLength (double sampleRate) noexcept { return Ramp::steps (sampleRate, Ramp::shortSeconds); }

protected:
    // The common block path: processSample on each sample pair of channels 0 and 1.
    void processBlockBySample (juce::AudioBuffer<float>& buffer, int numSamples);
};
