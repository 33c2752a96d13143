/*
 * Keeps a ring of the latest inputs for each channel together with their running sum, and each
 * output is that sum times 1/length. The history is either owned or borrowed from a shared buffer;
 * attach points the channels at it and re-derives the length. The code also tracks how many of the
 * newest inputs share one value, which lets holdsOnly spot a window filled by a constant and lets
 * skipSteady advance it without writing samples.
 */
#include "engine/filters/MovingAverage.h"

#include <cmath>
#include <limits>

namespace
{
// Nearest integer, ties to even; NaN and anything below 1 give 1.
inline int samplesAtLeastOne (double samples, int limit) noexcept
{
    const double n = std::nearbyint (samples);
    // At 48 kHz, 0.5 s gives 24000 samples; 0.2 samples or NaN give 1, so length, the divisor, is
    // never zero.
    return n >= 1.0 ? (int) std::min (n, (double) limit) : 1;
}
}

int MovingAverage::capacityFor (double sampleRate, double longest) noexcept
{
    // Requests longer than longestSeconds are cut, so at 48 kHz the capacity is at most 96000.
    return samplesAtLeastOne (std::min (longest, longestSeconds) * sampleRate, std::numeric_limits<int>::max() / 2);
}

void MovingAverage::prepare (double newSampleRate, double longest)
{
    sampleRate = newSampleRate;
    const int capacity = capacityFor (sampleRate, longest);
    history.setSize (numChannels, capacity, false, false, true);
    attach (history.getWritePointer (0), history.getWritePointer (1), capacity);
}

void MovingAverage::prepare (double newSampleRate, juce::AudioBuffer<double>& sharedHistory)
{
    sampleRate = newSampleRate;
    history.setSize (0, 0);
    const int capacity = capacityFor (sampleRate);
    jassert (sharedHistory.getNumChannels() >= numChannels && sharedHistory.getNumSamples() >= capacity);
    attach (sharedHistory.getWritePointer (0), sharedHistory.getWritePointer (1), capacity);
}

void MovingAverage::attach (double* left, double* right, int capacity)
{
    maxLength = capacity;
    historyPointers[0] = left;
    historyPointers[1] = right;

    // Converts the stored seconds at the new rate, bounded by the new capacity; clearHistory then
    // zeroes whatever that refill wrote.
    setLength (lengthSeconds);
    clearHistory();
}

void MovingAverage::setLength (double seconds) noexcept
{
    const int n = samplesAtLeastOne (seconds * sampleRate, maxLength);

    if (historyPointers[0] != nullptr)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            // Uses the old length, which is why length is updated only after the loop. With an old
            // length of 4 and a sum of 2 the mean is 0.5; with n = 8 the slots hold 0.5 and the
            // sum becomes 4, so the output stays at 0.5.
            const double mean = sums[c] / length;
            std::fill (historyPointers[c], historyPointers[c] + n, mean);
            sums[c] = ((double) n / length) * sums[c];
            writeIndices[c] = 0;
            runValues[c] = mean;
            runLengths[c] = n;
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

        // Each output is the running sum after the push; one vector pass then scales the block by
        // 1/length.
        for (int i = 0; i < numSamples; ++i)
            x[i] = push (c, x[i]);

        juce::FloatVectorOperations::multiply (x, gain, numSamples);
        noteRun (c, numSamples);
    }
}

void MovingAverage::noteRun (int c, int numSamples) noexcept
{
    // The block's inputs are the newest entries of the history.
    const double* slots = historyPointers[c];
    const int span = std::min (numSamples, length);
    int slot = writeIndices[c] == 0 ? length - 1 : writeIndices[c] - 1;
    const double newest = slots[slot];
    int count = 1;

    for (; count < span; ++count)
    {
        slot = slot == 0 ? length - 1 : slot - 1;
        if (! sameBits (slots[slot], newest))
            break;
    }

    // A different value inside the block ends the run, and a block as long as the window fills it.
    // Otherwise the block extends the earlier run if it carries the same value. With length 100, a
    // run of 60 and a block of 50 equal inputs gives 100; a block of another value gives 50.
    if (count < span)
        runLengths[c] = count;
    else if (span == length)
        runLengths[c] = length;
    else
        runLengths[c] = sameBits (newest, runValues[c]) ? std::min (length, runLengths[c] + numSamples) : numSamples;

    runValues[c] = newest;
}

bool MovingAverage::holdsOnly (int c, double x) const noexcept
{
    if (historyPointers[0] == nullptr || runLengths[c] < length)
        return false;

    const double in = guardInput (x);
    // push computes in - slot + sum; with every slot equal to in, the second test checks that this
    // step returns the sum bit for bit.
    return sameBits (in, runValues[c]) && sameBits ((in - in) + sums[c], sums[c]);
}

void MovingAverage::skipSteady (int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        writeIndices[c] = (int) (((juce::int64) writeIndices[c] + numSamples) % length);
}

double MovingAverage::processSample (int channel, double x) noexcept
{
    if (historyPointers[0] == nullptr)
        return x;

    runLengths[channel] = 0; // not followed sample by sample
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
            juce::FloatVectorOperations::clear (historyPointers[c], maxLength);

        sums[c] = 0.0;
        writeIndices[c] = 0;
        runValues[c] = 0.0;
        // A zeroed window counts as a full run of 0 when a history is attached.
        runLengths[c] = historyPointers[c] != nullptr ? length : 0;
    }
}
