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

    // Prepares again at the same rate and size: every ramp snaps to the value just set,
    // and the delay-time glide starts from the next block's target.
    void settle();

    // Processes one block in place; the buffer holds main (2) + side-chain (2) channels.
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void process (juce::AudioBuffer<float>& buffer);

    // Feeds `input` (main channels, then up to two side-chain channels) through in blocks of
    // blockSize and returns the two main output channels.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize = -1);

    // As above; each event of `midi` (at its position counted from the start of `input`)
    // reaches the block that holds that position.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, const juce::MidiBuffer& midi,
                                  int blockSize = -1);

    // An impulse of `amplitude` at sample 0 on both channels, followed by silence.
    juce::AudioBuffer<float> impulseResponse (int numSamples, float amplitude = 1.0f);

    VandrelAudioProcessor processor;
    PlayHead playHead;
    double sampleRate;
    int blockSize;
};
