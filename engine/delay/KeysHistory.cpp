/*
 * Reduces a block's MIDI to a monophonic line for the delay engine, keeping held notes in press
 * order in a fixed array. process routes note-ons to noteOn and note-offs to noteOff, and copies
 * every other event through copyEvent. Each handler recomputes the priority note and, via
 * emitPriorityNote, writes a note-on only when it differs from lastEmittedNote. Parameter changes
 * posted from any thread are applied by takeParameterChanges before a block's notes.
 */
#include "engine/delay/KeysHistory.h"
#include "engine/MidiEvents.h"

#include <cmath>

namespace
{
// Scaled by 127 in emitPriorityNote it rounds to byte 1, the smallest non-zero velocity, so the
// message stays a note-on rather than the note-off that velocity 0 means in MIDI.
constexpr float legatoVelocity = 0.008f;
} // namespace

void KeysHistory::prepare (juce::MidiBuffer& output)
{
    output.ensureSize ((size_t) outputReserveBytes);
    // copyEvent measures every later write against this figure, not against the buffer's actual
    // capacity.
    reservedBytes = outputReserveBytes;
    takeParameterChanges();
}

void KeysHistory::takeParameterChanges() noexcept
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
        case lowest:
            return *std::min_element (notes.begin(), notes.begin() + numNotes);
        case highest:
            return *std::max_element (notes.begin(), notes.begin() + numNotes);
        case oldest:
            return notes[0];
        case newest:
            return notes[(size_t) numNotes - 1];
        default:
            return 0;
    }
}

float KeysHistory::outputVelocity() const noexcept
{
    // The legato velocity applies only when glide is on and a note was already held before this
    // note-on.
    return glideActive && ! startedFromEmpty ? legatoVelocity : velocity;
}

void KeysHistory::append (int note) noexcept
{
    // Shifting everything left discards notes[0], the oldest note, keeping press order for oldest
    // and newest.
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

    // Only the first match is removed, so a note pressed twice stays held until its second
    // note-off.
    std::copy (found + 1, end, found);
    --numNotes;
    return true;
}

void KeysHistory::copyEvent (const juce::uint8* data, int numBytes, int position, juce::MidiBuffer& output) noexcept
{
    // Never let the output grow on the audio thread.
    if (! MidiEvents::fits (output, numBytes, reservedBytes))
        return;

    output.addEvent (data, numBytes, position);
}

void KeysHistory::emitPriorityNote (int channel, int position, juce::MidiBuffer& output) noexcept
{
    const float v = outputVelocity();
    const int note = priorityNote();
    lastEmittedNote = note;

    const juce::uint8 message[3] = { (juce::uint8) (0x90 | channel), (juce::uint8) (note & 0x7F),
                                     (juce::uint8) juce::jlimit (0, 127, (int) std::lround (v * 127.0f)) };
    copyEvent (message, 3, position, output);
}

void KeysHistory::noteOn (int channel, int note, int velocityByte, int position, juce::MidiBuffer& output) noexcept
{
    // Must be read before append changes numNotes.
    startedFromEmpty = numNotes == 0;
    // Maps byte 0..127 to about 0..1; 127 gives 1.0.
    velocity = (float) velocityByte * 0.007874016f;
    append (note);

    // With lowest priority, holding 60 and pressing 64 leaves 60 sounding, so nothing is written.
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

    // With newest priority, holding 60 then 64 and releasing 64 gives 60, which differs from 64,
    // so a note-on for 60 follows the note-off at the same position.
    if (numNotes > 0 && priorityNote() != lastEmittedNote)
        emitPriorityNote (MidiEvents::channelIndex (event), position, output);
}

void KeysHistory::process (const juce::MidiBuffer& input, juce::MidiBuffer& output, int numSamples) noexcept
{
    // Output is rebuilt every block, so earlier events never carry over.
    output.clear();

    for (const auto event : input)
    {
        const int position = MidiEvents::positionInBlock (event, numSamples);

        if (MidiEvents::isNoteOn (event))
        {
            noteOn (MidiEvents::channelIndex (event), event.data[1], event.data[2], position, output);
        }
        else if (MidiEvents::isNoteOff (event))
        {
            noteOff (event, position, output);
        }
        else
        {
            // Everything else passes on; anything shorter than three bytes is never read as a note.
            copyEvent (event.data, event.numBytes, position, output);

            // The event is copied out before the held notes are forgotten.
            if (MidiEvents::endsAllNotes (event))
                dropHeldNotes();
        }
    }
}
