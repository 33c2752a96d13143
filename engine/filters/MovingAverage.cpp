#include "engine/filters/MovingAverage.h"

#include <cmath>
#include <limits>

namespace
{
    // Nearest integer, ties to even; NaN and anything below 1 give 1.
    inline int samplesAtLeastOne (double samples, int limit) noexcept
    {
        const double n = std::nearbyint (samples);
        return n >= 1.0 ? (int) std::min (n, (double) limit) : 1;
    }
}

void MovingAverage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    maxLength = samplesAtLeastOne (2.0 * sampleRate, std::numeric_limits<int>::max() / 2);

    history.setSize (numChannels, maxLength, false, false, true);
    for (int c = 0; c < numChannels; ++c)
        historyPointers[c] = history.getWritePointer (c);

    setLength (lengthSeconds);
    clearHistory();
}

void MovingAverage::setLength (double seconds) noexcept
{
    const int n = samplesAtLeastOne (seconds * sampleRate, maxLength);

    if (history.getNumSamples() >= maxLength && historyPointers[0] != nullptr)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const double mean = sums[c] / length;
            std::fill (historyPointers[c], historyPointers[c] + n, mean);
            sums[c] = ((double) n / length) * sums[c];
            writeIndices[c] = 0;
        }
    }
    else
    {
        clearHistory();
    }

    lengthSeconds = seconds;
    length = n;
}

void MovingAverage::process (juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    if (historyPointers[0] == nullptr)
        return; // not prepared: a length of 1 leaves the input as it is

    numSamples = std::min (numSamples, buffer.getNumSamples());
    if (numSamples <= 0)
        return;

    const double gain = 1.0 / length;

    for (int c = std::min (buffer.getNumChannels(), numChannels); --c >= 0;)
    {
        double* x = buffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            x[i] = push (c, x[i]);

        juce::FloatVectorOperations::multiply (x, gain, numSamples);
    }
}

double MovingAverage::processSample (int channel, double x) noexcept
{
    if (historyPointers[0] == nullptr)
        return x;

    return push (channel, x) * (1.0 / length);
}

void MovingAverage::release()
{
    history.setSize (0, 0);
    historyPointers[0] = historyPointers[1] = nullptr;
}

void MovingAverage::clearHistory() noexcept
{
    // Through the cached pointers: the buffer's own clear() would trust a stale "is clear" flag.
    for (int c = 0; c < numChannels; ++c)
    {
        if (historyPointers[c] != nullptr)
            juce::FloatVectorOperations::clear (historyPointers[c], history.getNumSamples());

        sums[c] = 0.0;
        writeIndices[c] = 0;
    }
}
