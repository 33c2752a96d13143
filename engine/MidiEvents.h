#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Reads MIDI events in place: no message is copied, so SysEx never reaches a fixed buffer.
namespace MidiEvents
{
    inline bool isNoteOn (const juce::MidiMessageMetadata& event) noexcept
    {
        return event.numBytes >= 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] != 0;
    }

    inline bool isNoteOff (const juce::MidiMessageMetadata& event) noexcept
    {
        return event.numBytes >= 3
               && ((event.data[0] & 0xf0) == 0x80 || ((event.data[0] & 0xf0) == 0x90 && event.data[2] == 0));
    }

    inline int noteNumber (const juce::MidiMessageMetadata& event) noexcept { return event.data[1] & 0x7f; }
    inline int velocity (const juce::MidiMessageMetadata& event) noexcept { return event.data[2] & 0x7f; }

    // Hosts may stamp events outside the block; they are treated as its first or last sample.
    inline int positionInBlock (const juce::MidiMessageMetadata& event, int numSamples) noexcept
    {
        return juce::jlimit (0, juce::jmax (0, numSamples - 1), event.samplePosition);
    }
} // namespace MidiEvents
