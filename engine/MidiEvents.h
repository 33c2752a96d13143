#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Reads MIDI events in place: no message is copied, so SysEx never reaches a fixed buffer.
// Anything shorter than three bytes is never read as a note or a controller.
namespace MidiEvents
{
// The status nibble (0x80 note-off, 0x90 note-on, 0xb0 controller...).
inline int kind (const juce::MidiMessageMetadata& event) noexcept
{
    return event.data[0] & 0xf0;
}

// 0 to 15.
inline int channelIndex (const juce::MidiMessageMetadata& event) noexcept
{
    return event.data[0] & 0x0f;
}
inline int noteNumber (const juce::MidiMessageMetadata& event) noexcept
{
    return event.data[1] & 0x7f;
}
inline int velocity (const juce::MidiMessageMetadata& event) noexcept
{
    return event.data[2] & 0x7f;
}

inline bool isNoteOn (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 3 && kind (event) == 0x90 && event.data[2] != 0;
}

// A note-off, or a note-on with velocity 0.
inline bool isNoteOff (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 3 && (kind (event) == 0x80 || (kind (event) == 0x90 && event.data[2] == 0));
}

// The only controllers the plug-in reads: 120 (all sound off) and 123 (all notes off). VST3 hosts
// deliver controllers as parameters, which JUCE's wrapper makes for these alone.
inline bool endsAllNotes (int controller) noexcept
{
    return controller == 120 || controller == 123;
}

inline bool endsAllNotes (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 3 && kind (event) == 0xb0 && endsAllNotes (event.data[1]);
}

// Hosts may stamp events outside the block; they are treated as its first or last sample.
inline int positionInBlock (const juce::MidiMessageMetadata& event, int numSamples) noexcept
{
    return juce::jlimit (0, juce::jmax (0, numSamples - 1), event.samplePosition);
}

// Bytes an event of numBytes takes in a juce::MidiBuffer: its sample position and size, then the data.
constexpr int storedSize (int numBytes) noexcept
{
    return (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + numBytes;
}

// The events a VST3 host's event list may bring in a block: the limit Steinberg's host checker sets,
// where JUCE's VST3 hosting stops.
constexpr int maxListEventsPerBlock = 2048;

// The events a block may bring: the list's, and as many controller changes, which VST3 hosts send as
// parameter points. The plug-in's MIDI lists and JUCE's wrapper's are reserved for them before
// processing; the wrapper drops the events past them, and SysEx (the plug-in reads none, and JUCE
// copies it to the heap), so that no list grows on the audio thread. Every event left is a short
// message.
constexpr int maxEventsPerBlock = 2 * maxListEventsPerBlock;
constexpr int maxEventBytes = 3;
constexpr int blockRoomBytes = maxEventsPerBlock * storedSize (maxEventBytes);

// Whether buffer, reserved with roomBytes, takes an event of numBytes without growing.
inline bool fits (const juce::MidiBuffer& buffer, int numBytes, int roomBytes) noexcept
{
    return buffer.data.size() + storedSize (numBytes) <= roomBytes;
}
} // namespace MidiEvents
