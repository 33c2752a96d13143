#include "engine/delay/KeysHistory.h"

#include <cmath>

namespace
{
constexpr int headerBytes = (int) (sizeof (juce::int32) + sizeof (juce::uint16)); // per MidiBuffer event
constexpr float legatoVelocity = 0.008f;
} // namespace

void KeysHistory::prepare (juce::MidiBuffer& output)
{
    output.ensureSize ((size_t) outputReserveBytes);
    reservedBytes = outputReserveBytes;
    applyParameterChanges();
}

void KeysHistory::applyParameterChanges() noexcept
{
    using Inbox = ParameterInbox<numSlots>;
    const auto changed = inbox.takeChanged();

    if (Inbox::contains (changed, glideSlot))
        glideActive = inbox.get (glideSlot) != 0.0f;

    // A new unit or a switched test impulse: the held notes no longer mean what they did.
    if (Inbox::contains (changed, timeUnitSlot) || Inbox::contains (changed, midiImpSlot))
        dropHeldNotes();

    if (Inbox::contains (changed, prioritySlot))
        priority = (int) juce::jlimit (-1.0f, 4.0f, std::nearbyint (inbox.get (prioritySlot))); // ties to even
}

void KeysHistory::dropHeldNotes() noexcept
{
    numNotes = 0;
    startedFromEmpty = true;
}

int KeysHistory::priorityNote() const noexcept
{
    if (numNotes == 0)
        return 0;

    switch (priority)
    {
        case lowest:  return *std::min_element (notes.begin(), notes.begin() + numNotes);
        case highest: return *std::max_element (notes.begin(), notes.begin() + numNotes);
        case oldest:  return notes[0];
        case newest:  return notes[(size_t) numNotes - 1];
        default:      return 0;
    }
}

float KeysHistory::outputVelocity() const noexcept
{
    return glideActive && ! startedFromEmpty ? legatoVelocity : velocity;
}

void KeysHistory::append (int note) noexcept
{
    if (numNotes == capacity)
    {
        std::copy (notes.begin() + 1, notes.end(), notes.begin());
        --numNotes;
    }

    notes[(size_t) numNotes++] = note;
}

bool KeysHistory::removeFirst (int note) noexcept
{
    const auto end = notes.begin() + numNotes;
    const auto found = std::find (notes.begin(), end, note);

    if (found == end)
        return false;

    std::copy (found + 1, end, found);
    --numNotes;
    return true;
}

void KeysHistory::copyEvent (const juce::uint8* data, int numBytes, int position, juce::MidiBuffer& output) noexcept
{
    // Never let the output grow on the audio thread.
    if (output.data.size() + headerBytes + numBytes > reservedBytes)
        return;

    output.addEvent (data, numBytes, position);
}

void KeysHistory::emitPriorityNote (int channel, int position, juce::MidiBuffer& output) noexcept
{
    const float v = outputVelocity();
    const int note = priorityNote();
    lastEmittedNote = note;

    const juce::uint8 message[3] = { (juce::uint8) (0x90 | channel),
                                     (juce::uint8) (note & 0x7F),
                                     (juce::uint8) juce::jlimit (0, 127, (int) std::lround (v * 127.0f)) };
    copyEvent (message, 3, position, output);
}

void KeysHistory::noteOn (int channel, int note, int velocityByte, int position, juce::MidiBuffer& output) noexcept
{
    startedFromEmpty = numNotes == 0;
    velocity = (float) velocityByte * 0.007874016f;
    append (note);

    if (numNotes >= 2 && priorityNote() == lastEmittedNote)
        return;

    emitPriorityNote (channel, position, output);
}

void KeysHistory::noteOff (const juce::MidiMessageMetadata& event, int position, juce::MidiBuffer& output) noexcept
{
    // A note-off for a note we do not hold means we lost track: start over.
    if (numNotes > 0 && ! removeFirst (event.data[1]))
        numNotes = 0;

    copyEvent (event.data, event.numBytes, position, output);

    if (numNotes > 0 && priorityNote() != lastEmittedNote)
        emitPriorityNote (event.data[0] & 0x0F, position, output);
}

void KeysHistory::process (const juce::MidiBuffer& input, juce::MidiBuffer& output, int numSamples) noexcept
{
    applyParameterChanges();
    output.clear();

    const int lastPosition = juce::jmax (0, numSamples - 1);

    for (const auto event : input)
    {
        const int position = juce::jlimit (0, lastPosition, event.samplePosition);
        const auto* d = event.data;

        // Anything shorter than three bytes is passed on, never read as a note.
        if (event.numBytes < 3)
        {
            copyEvent (d, event.numBytes, position, output);
            continue;
        }

        const int type = d[0] & 0xF0;

        if (type == 0x90 && d[2] != 0)
        {
            noteOn (d[0] & 0x0F, d[1], d[2], position, output);
        }
        else if (type == 0x80 || type == 0x90)
        {
            noteOff (event, position, output);
        }
        else if (type == 0xB0 && (d[1] == 123 || d[1] == 120))
        {
            copyEvent (d, event.numBytes, position, output);
            dropHeldNotes();
        }
        else
        {
            copyEvent (d, event.numBytes, position, output);
        }
    }
}
