#pragma once

#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/filters/SameBits.h"

// Two-channel running-sum (boxcar) average over at most 2 s of double samples.
// Not thread-safe: prepare, setLength and process run on one thread at a time.
class MovingAverage
{
public:
    static constexpr double longestSeconds = 2.0;

    MovingAverage() = default;

    // The history's capacity in samples for windows up to `longest` seconds.
    static int capacityFor (double sampleRate, double longest = longestSeconds) noexcept;

    // Sizes its own history for windows up to `longest` seconds (at most longestSeconds).
    void prepare (double newSampleRate, double longest = longestSeconds);

    // Keeps its window in sharedHistory (2 channels of at least capacityFor (newSampleRate)
    // samples), which other averages may use while this one does not run. An average that runs
    // again after another used the history must first refill its own from its running sums
    // (setLength does), and two of them never run at the same time.
    void prepare (double newSampleRate, juce::AudioBuffer<double>& sharedHistory);
    // Allocation-free; refills the history with the current mean so the output does not step.
    void setLength (double seconds) noexcept;
    void process (juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    // One sample of one channel, for owners that run per sample; the same step as process.
    double processSample (int channel, double x) noexcept;

    // True when the window of the channel holds nothing but x (bit for bit) and x keeps the
    // running sum as it is: fed x, the average then gives steadyOutput on every sample.
    bool holdsOnly (int channel, double x) const noexcept;
    double steadyOutput (int channel) const noexcept { return sums[channel] * (1.0 / length); }

    // What process does to a window that holds only its input: every channel moves on by numSamples.
    void skipSteady (int numSamples) noexcept;

    // Forgets the history (audio thread: the storage and the length stay).
    void reset() noexcept { clearHistory(); }
    // Frees its own history (or lets go of a shared one); prepare must run again before the
    // average is used.
    void release();

    int getLength() const noexcept { return length; }
    int getMaxLength() const noexcept { return maxLength; }

private:
    static constexpr int numChannels = 2;

    juce::AudioBuffer<double> history;
    double* historyPointers[numChannels] = { nullptr, nullptr };
    double sampleRate = 1.0;
    double lengthSeconds = 0.5;
    double sums[numChannels] = { 0.0, 0.0 };
    int writeIndices[numChannels] = { 0, 0 };
    int length = 1;
    int maxLength = 1;

    // Per channel: the newest input and how many of the newest inputs (up to length) equal it.
    double runValues[numChannels] = { 0.0, 0.0 };
    int runLengths[numChannels] = { 0, 0 };

    void attach (double* left, double* right, int capacity);
    void clearHistory() noexcept;
    void noteRun (int channel, int numSamples) noexcept;

    // Adds x to the channel's window and returns the new running sum.
    double push (int channel, double x) noexcept
    {
        const double in = guardInput (x);
        double* slots = historyPointers[channel];
        int& index = writeIndices[channel];
        sums[channel] = in - slots[index] + sums[channel];
        slots[index] = in;
        if (++index >= length)
            index = 0;
        return sums[channel];
    }

    // Keeps the running sum finite whatever arrives: NaN enters as 0, huge values are limited.
    static double guardInput (double x) noexcept
    {
        constexpr double largestInput = 1.0e15;
        if (std::isnan (x))
            return 0.0;
        return juce::jlimit (-largestInput, largestInput, x);
    }
};
