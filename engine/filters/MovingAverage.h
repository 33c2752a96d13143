#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Two-channel running-sum (boxcar) average over at most 2 s of double samples.
// Not thread-safe: prepare, setLength and process run on one thread at a time.
class MovingAverage
{
public:
    MovingAverage() = default;

    void prepare (double newSampleRate);
    // Allocation-free; refills the history with the current mean so the output does not step.
    void setLength (double seconds) noexcept;
    void process (juce::AudioBuffer<double>& buffer, int numSamples) noexcept;
    // Frees the history; prepare must run again before the average is used.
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

    void clearHistory() noexcept;
};
