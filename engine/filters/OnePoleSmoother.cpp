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

void OnePoleSmoother::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    linearStage.prepare (sampleRate);
    cornerStage.prepare (sampleRate);
}

void OnePoleSmoother::setGlide (double seconds, double ratio) noexcept
{
    const double k = 1.0 / (seconds * sampleRate / 5.0 + 1.0);
    // Outside (0, 1] the recurrence would grow or oscillate: a negative or NaN glide means none.
    coefficient = (k > 0.0 && k <= 1.0) ? k : 1.0;

    linearStage.setLength (seconds);
    cornerStage.setLength (seconds * ratio);
}

void OnePoleSmoother::setLinear (bool shouldBeLinear) noexcept
{
    linear = shouldBeLinear;
}

void OnePoleSmoother::process (juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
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
                y = k * guardInput (x[i]) - (k - 1.0) * y;
                x[i] = y;
            }

            state[c] = y;
        }
    }

    cornerStage.process (buffer, numSamples);
}

void OnePoleSmoother::release()
{
    linearStage.release();
    cornerStage.release();
}
