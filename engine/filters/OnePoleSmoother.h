#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/filters/MovingAverage.h"

// Glide of a two-channel time curve: a one-pole low-pass (exponential glide) or a
// moving average (linear glide), then a second moving average that rounds the corners.
class OnePoleSmoother
{
public:
    // The two stages' histories, for smoothers that take turns: only one of them runs at a time,
    // and one that runs again after another first sets its glide (setGlide refills the histories
    // from its running sums). Each smoother alone would hold 2 s of both.
    struct SharedHistories
    {
        void prepare (double sampleRate);
        void release();

        juce::AudioBuffer<double> linear, corner;
    };

    OnePoleSmoother() = default;

    void prepare (double newSampleRate);
    void prepare (double newSampleRate, SharedHistories& shared);
    void setGlide (double seconds, double ratio) noexcept;
    void setLinear (bool shouldBeLinear) noexcept;
    void process (juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    // For a block whose input is one value per channel: when both stages sit at their fixed point
    // for it, moves them on by numSamples, gives the value every output sample would have and
    // returns true; otherwise changes nothing and returns false (process then does the work).
    bool processSteady (const double (&input)[2], double (&output)[2], int numSamples) noexcept;

    void release();

    double getCoefficient() const noexcept { return coefficient; }

    MovingAverage linearStage;
    MovingAverage cornerStage;

private:
    double sampleRate = 1.0;
    double coefficient = 1.0;
    bool linear = false;
    double state[2] = { 0.0, 0.0 };

    // The input and output of the last processSteady that found the fixed point, while nothing has
    // changed the stages since: the same input then finds it again without looking.
    bool steadyLatched = false;
    double latchedInput[2] = { 0.0, 0.0 };
    double latchedOutput[2] = { 0.0, 0.0 };

    void commitSteady (int numSamples) noexcept;
};
