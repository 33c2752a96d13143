#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/VandrelAudioProcessor.h"

// Drives a real VandrelAudioProcessor the way a host does: buses, parameters in their own
// units, a play head, blocks of audio with MIDI.
class ProcessorHarness
{
public:
    struct PlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! hasPosition)
                return {};
            return info;
        }

        bool hasPosition = true;
        PositionInfo info;
    };

    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, bool withPlayHead = false);

    // Sets a parameter in its own units (dB, ms, choice index...), notifying listeners as a host does.
    void set (const juce::String& id, float value);
    float get (const juce::String& id) const;

    void prepare (double sampleRate, int blockSize);

    // Processes one block in place; the buffer holds main (2) + side-chain (2) channels.
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void process (juce::AudioBuffer<float>& buffer);

    // Feeds `input` (main channels) through in blocks of blockSize and returns the output.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize = -1);

    // An impulse of `amplitude` at sample 0 on both channels, followed by silence.
    juce::AudioBuffer<float> impulseResponse (int numSamples, float amplitude = 1.0f);

    VandrelAudioProcessor processor;
    PlayHead playHead;
    double sampleRate;
    int blockSize;
};
