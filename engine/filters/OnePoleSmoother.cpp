/*
 * Smooths two channels of control values in two stages: a glide, then a second moving average that
 * rounds the corners. The glide is either a linear moving average or an exponential one-pole
 * recurrence. SharedHistories lets several smoothers borrow one pair of windows sized for the
 * longest glide. processSteady detects that both stages already rest on a constant input, advances
 * the windows without per-sample work and latches the result. The setters, prepare, process and
 * release each clear that latch, since each can change the state it relied on.
 */
#include "engine/filters/OnePoleSmoother.h"

#include <cmath>

namespace
{
constexpr double largestInput = 1.0e15;

inline double guardInput (double x) noexcept
{
    if (std::isnan (x))
        return 0.0;

    return juce::jlimit (-largestInput, largestInput, x);
}
}

void OnePoleSmoother::SharedHistories::prepare (double sampleRate)
{
    const int capacity = MovingAverage::capacityFor (sampleRate);
    linear.setSize (2, capacity, false, false, true);
    corner.setSize (2, capacity, false, false, true);
}

void OnePoleSmoother::SharedHistories::release()
{
    linear.setSize (0, 0);
    corner.setSize (0, 0);
}

void OnePoleSmoother::prepare (double newSampleRate)
{
    steadyLatched = false;
    sampleRate = newSampleRate;
    linearStage.prepare (sampleRate);
    cornerStage.prepare (sampleRate);
}

void OnePoleSmoother::prepare (double newSampleRate, SharedHistories& shared)
{
    steadyLatched = false;
    sampleRate = newSampleRate;
    linearStage.prepare (sampleRate, shared.linear);
    cornerStage.prepare (sampleRate, shared.corner);
}

void OnePoleSmoother::setGlide (double seconds, double ratio) noexcept
{
    steadyLatched = false;
    // At 48 kHz a 0.01 s glide gives 1 / (96 + 1), about 0.0103; a glide of 0 gives 1, so the
    // output follows the input.
    const double k = 1.0 / (seconds * sampleRate / 5.0 + 1.0);
    // Outside (0, 1] the recurrence would grow or oscillate: a negative or NaN glide means none.
    coefficient = (k > 0.0 && k <= 1.0) ? k : 1.0;

    // Both windows are resized in either mode, so a later switch to linear finds the right length.
    linearStage.setLength (seconds);
    cornerStage.setLength (seconds * ratio);
}

void OnePoleSmoother::setLinear (bool shouldBeLinear) noexcept
{
    steadyLatched = false;
    linear = shouldBeLinear;
}

void OnePoleSmoother::process (juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    steadyLatched = false;
    numSamples = std::min (numSamples, buffer.getNumSamples());
    if (numSamples <= 0)
        return;

    const int numChannels = std::min (buffer.getNumChannels(), 2);

    if (linear)
    {
        linearStage.process (buffer, numSamples);

        // A later switch to the exponential glide starts from here.
        for (int c = 0; c < numChannels; ++c)
            state[c] = buffer.getSample (c, numSamples - 1);
    }
    else
    {
        const double k = coefficient;

        for (int c = numChannels; --c >= 0;)
        {
            double* x = buffer.getWritePointer (c);
            double y = state[c];

            for (int i = 0; i < numSamples; ++i)
            {
                // Equal to k·x + (1 - k)·y: each step moves a share k of the way toward the input.
                y = k * guardInput (x[i]) - (k - 1.0) * y;
                x[i] = y;
            }

            state[c] = y;
        }
    }

    cornerStage.process (buffer, numSamples);
}

bool OnePoleSmoother::processSteady (const double (&input)[2], double (&output)[2], int numSamples) noexcept
{
    if (numSamples <= 0)
        return false;

    if (steadyLatched && sameBits (input[0], latchedInput[0]) && sameBits (input[1], latchedInput[1]))
    {
        commitSteady (numSamples);
        output[0] = latchedOutput[0];
        output[1] = latchedOutput[1];
        return true;
    }

    double glided[2], smoothed[2];

    // Each test only reads the stages, so a false return leaves the smoother as it was.
    for (int c = 0; c < 2; ++c)
    {
        if (linear)
        {
            if (! linearStage.holdsOnly (c, input[c]))
                return false;
            glided[c] = linearStage.steadyOutput (c);
        }
        else
        {
            const double k = coefficient;
            // One step of the recurrence must return the state bit for bit, or the glide is still
            // moving.
            if (! sameBits (k * guardInput (input[c]) - (k - 1.0) * state[c], state[c]))
                return false;
            glided[c] = state[c];
        }

        if (! cornerStage.holdsOnly (c, glided[c]))
            return false;
        smoothed[c] = cornerStage.steadyOutput (c);
    }

    if (linear)
    {
        // Mirrors process: the exponential glide would continue from the held linear output.
        state[0] = glided[0];
        state[1] = glided[1];
    }

    commitSteady (numSamples);

    for (int c = 0; c < 2; ++c)
    {
        latchedInput[c] = input[c];
        latchedOutput[c] = output[c] = smoothed[c];
    }

    steadyLatched = true;
    return true;
}

void OnePoleSmoother::commitSteady (int numSamples) noexcept
{
    // The linear window is fed only in linear mode, so only then does it move.
    if (linear)
        linearStage.skipSteady (numSamples);

    cornerStage.skipSteady (numSamples);
}

void OnePoleSmoother::release()
{
    steadyLatched = false;
    linearStage.release();
    cornerStage.release();
}
