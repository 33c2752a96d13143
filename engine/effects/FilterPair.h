#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterLayout.h"
#include "engine/filters/MultiBiquad.h"

// The "LPF"/"HPF" pair: low-pass, high-pass, band-pass (series) or band-reject
// (parallel, when the low-pass cut-off lies below the high-pass cut-off).
// Audio thread only; the owner hands parameter changes over.
class FilterPair
{
public:
    FilterPair();

    // Sizes the scratch buffer, sets the rate and re-applies both cut-offs.
    void prepare (double sampleRate, int maximumBlockSize, float lowPassHz, float highPassHz);
    void reset();
    void release();

    void setLowPass (float hz);
    void setHighPass (float hz);

    void process (juce::AudioBuffer<float>& buffer, int numSamples);
    float processSample (float x, int channel);

    // processSample over a run of one channel's samples.
    void processRun (float* samples, int numSamples, int channel);

    bool isParallel() const noexcept { return parallel; }
    bool isLowPassActive() const noexcept { return lowPassActive; }
    bool isHighPassActive() const noexcept { return highPassActive; }

private:
    void updateFlags();

    juce::AudioBuffer<float> scratch;
    bool parallel = false;
    bool lowPassActive = false;
    bool highPassActive = false;
    MultiBiquad lowPass;
    MultiBiquad highPass;

    double sampleRate = 44100.0;
    float lowPassHz = parameterDefault (ParamIDs::LPF);
    float highPassHz = parameterDefault (ParamIDs::HPF);

    // At the end of its range a filter leaves the path.
    const double lowPassTop = parameterLimits (ParamIDs::LPF).getEnd();
    const double highPassBottom = parameterLimits (ParamIDs::HPF).getStart();
};
