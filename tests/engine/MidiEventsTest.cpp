/*
 * Checks MidiEvents against JUCE in three ways. It classifies raw events as note on, note off or
 * controllers that end all notes, and reads their channel. It checks that storedSize gives the
 * bytes a juce::MidiBuffer uses per event. It also checks that a buffer reserved with
 * blockRoomBytes takes maxEventsPerBlock events of maxEventBytes without reallocating.
 */
#include <gtest/gtest.h>

#include "engine/MidiEvents.h"

namespace
{
// The metadata points at the caller's array, which must outlive it.
juce::MidiMessageMetadata eventOf (const juce::uint8* bytes, int numBytes)
{
    return { bytes, numBytes, 0 };
}

TEST (MidiEventsTest, NotesAndTheControllersThatEndThem)
{
    // 0x93 is a note on for the fourth channel, so channelIndex gives 3 (zero-based). A note on
    // with velocity 0 counts as a note off. Controllers 123 and 120 end all notes, while
    // controller 1 does not. A two-byte note on is too short to be either kind of note event.
    const juce::uint8 on[] = { 0x93, 60, 100 }, onAtZero[] = { 0x90, 60, 0 }, off[] = { 0x80, 60, 64 },
                      allNotesOff[] = { 0xb0, 123, 0 }, allSoundOff[] = { 0xb1, 120, 0 }, modWheel[] = { 0xb0, 1, 0 },
                      shortOn[] = { 0x90, 60 };

    EXPECT_TRUE (MidiEvents::isNoteOn (eventOf (on, 3)));
    EXPECT_EQ (MidiEvents::channelIndex (eventOf (on, 3)), 3);
    EXPECT_FALSE (MidiEvents::isNoteOn (eventOf (onAtZero, 3)));
    EXPECT_TRUE (MidiEvents::isNoteOff (eventOf (onAtZero, 3)));
    EXPECT_TRUE (MidiEvents::isNoteOff (eventOf (off, 3)));
    EXPECT_FALSE (MidiEvents::isNoteOff (eventOf (on, 3)));
    EXPECT_TRUE (MidiEvents::endsAllNotes (eventOf (allNotesOff, 3)));
    EXPECT_TRUE (MidiEvents::endsAllNotes (eventOf (allSoundOff, 3)));
    EXPECT_FALSE (MidiEvents::endsAllNotes (eventOf (modWheel, 3)));
    EXPECT_FALSE (MidiEvents::isNoteOn (eventOf (shortOn, 2)));
    EXPECT_FALSE (MidiEvents::isNoteOff (eventOf (shortOn, 2)));
}

// The audio thread counts bytes so as never to grow a buffer: the count must be JUCE's.
TEST (MidiEventsTest, StoredSizeIsWhatAMidiBufferTakes)
{
    for (int numBytes : { 1, 3, 12 })
    {
        juce::MidiBuffer buffer;
        const juce::uint8 bytes[12] = { 0xf0 };
        buffer.addEvent (bytes, numBytes, 5);
        EXPECT_EQ ((int) buffer.data.size(), MidiEvents::storedSize (numBytes)) << numBytes;
    }
}

// A buffer reserved for a block's room takes the most events a block may bring, in place.
TEST (MidiEventsTest, TheRoomOfABlockTakesItsEventsWithoutGrowing)
{
    juce::MidiBuffer buffer;
    buffer.ensureSize ((size_t) MidiEvents::blockRoomBytes);
    const auto* storage = buffer.data.getRawDataPointer();

    const juce::uint8 note[] = { 0x90, 60, 100 };
    // Stops as soon as fits refuses one more event; an unchanged raw pointer afterwards shows the
    // buffer was never reallocated.
    while (MidiEvents::fits (buffer, MidiEvents::maxEventBytes, MidiEvents::blockRoomBytes))
        buffer.addEvent (note, MidiEvents::maxEventBytes, buffer.getNumEvents() % 512);

    EXPECT_EQ (buffer.getNumEvents(), MidiEvents::maxEventsPerBlock);
    EXPECT_EQ (buffer.data.getRawDataPointer(), storage);
}
} // namespace
