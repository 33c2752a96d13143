/*
 * Tests KeysHistory, a MIDI stage that keeps a list of held notes and picks one by the
 * "voicesteal" priority. As the cases show, it passes note-ons that become the priority note,
 * passes note-offs and other messages, and on a release emits a note-on for the note that takes
 * over. Events are written as status and data tuples with on, off and cc, turned into a MidiBuffer
 * by toBuffer and read back by toEvents, so whole outputs compare at once. The fixture prepares
 * the stage with its output buffer once, and each run takes pending parameter changes before
 * processing one block.
 */
#include <gtest/gtest.h>

#include "engine/MidiEvents.h"
#include "engine/ParameterIDs.h"
#include "engine/delay/KeysHistory.h"
#include "support/StageSettings.h"

#include <ostream>
#include <vector>

namespace
{
struct Event
{
    int position;
    // The full status byte, with the channel in the low nibble.
    int status;
    int data1;
    int data2;

    bool operator== (const Event& other) const
    {
        return position == other.position && status == other.status && data1 == other.data1 && data2 == other.data2;
    }
};

// Lets gtest print events readably in failure messages, with the status in hex.
std::ostream& operator<< (std::ostream& os, const Event& e)
{
    return os << "@" << e.position << " " << std::hex << "0x" << e.status << std::dec << " " << e.data1 << " "
              << e.data2;
}

// The channel is 0-based and ORed into the low nibble. off always sends release velocity 64, and
// cc always uses channel 0.
Event on (int position, int note, int velocity = 100, int channel = 0)
{
    return { position, 0x90 | channel, note, velocity };
}
Event off (int position, int note, int channel = 0)
{
    return { position, 0x80 | channel, note, 64 };
}
Event cc (int position, int controller, int value = 0)
{
    return { position, 0xB0, controller, value };
}

juce::MidiBuffer toBuffer (const std::vector<Event>& events)
{
    juce::MidiBuffer buffer;
    for (const auto& e : events)
    {
        // Every event goes in as exactly three bytes. Events at one position keep their insertion
        // order in the MidiBuffer.
        const juce::uint8 bytes[3] = { (juce::uint8) e.status, (juce::uint8) e.data1, (juce::uint8) e.data2 };
        buffer.addEvent (bytes, 3, e.position);
    }
    return buffer;
}

std::vector<Event> toEvents (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    for (const auto meta : buffer)
        events.push_back ({ meta.samplePosition, meta.data[0], meta.numBytes > 1 ? meta.data[1] : -1,
                            meta.numBytes > 2 ? meta.data[2] : -1 });
    return events;
}

class KeysHistoryTest : public ::testing::Test
{
protected:
    // OutputNeverGrowsPastItsReserve and TakesTheMostEventsABlockMayBring check that output's
    // storage pointer stays the same after this call.
    void SetUp() override { keys.prepare (output); }

    // One block: the changes, then the notes.
    std::vector<Event> run (const std::vector<Event>& input, int numSamples = 512)
    {
        // Changes sent through parameterChanged take effect here, at block start.
        // ClearFromAnotherThreadLandsAtNextBlockStart relies on this order.
        keys.takeParameterChanges();
        keys.process (toBuffer (input), output, numSamples);
        return toEvents (output);
    }

    // The priority enum value travels as a float, like any parameter value.
    void setPriority (int p) { keys.parameterChanged (ParamIDs::voicesteal, (float) p); }
    void setGlide (float seconds) { keys.parameterChanged (ParamIDs::timeSmoothing, seconds); }

    KeysHistory keys;
    juce::MidiBuffer output;
};

struct SequenceCase
{
    const char* name;
    int priority;
    std::vector<Event> input;
    std::vector<Event> expected;
};

// Each input event sits at its own sample; emitted note-ons follow at the same sample.
// Glide off, so emitted notes carry the last incoming velocity (100).
const std::vector<SequenceCase> sequenceCases {
    { "NewestWorkedSequence",
      KeysHistory::newest,
      { on (0, 60), on (1, 64), on (2, 62), off (3, 62), off (4, 60), off (5, 64) },
      { on (0, 60), on (1, 64), on (2, 62), off (3, 62), on (3, 64), off (4, 60), off (5, 64) } },
    { "LowestKeepsBottomNote",
      KeysHistory::lowest,
      { on (0, 60), on (1, 64), on (2, 62), off (3, 62), off (4, 60), off (5, 64) },
      { on (0, 60), off (3, 62), off (4, 60), on (4, 64), off (5, 64) } },
    { "OldestChordEmitsFirstThenSecond",
      KeysHistory::oldest,
      { on (0, 60), on (0, 64), on (0, 67), off (1, 60) },
      { on (0, 60), off (1, 60), on (1, 64) } },
    { "HighestIgnoresMiddleNote",
      KeysHistory::highest,
      { on (0, 60), on (1, 67), on (2, 64), off (3, 64) },
      { on (0, 60), on (1, 67), off (3, 64) } },
    { "UnheldNoteOffClearsAndEmitsNothing",
      KeysHistory::newest,
      { on (0, 60), on (1, 64), off (2, 50), off (3, 64), on (4, 64) },
      { on (0, 60), on (1, 64), off (2, 50), off (3, 64), on (4, 64) } },
    { "AllNotesOffClearsSoSameNoteReEmits",
      KeysHistory::newest,
      { on (0, 60), on (1, 64), cc (2, 123), off (3, 64), on (4, 64) },
      { on (0, 60), on (1, 64), cc (2, 123), off (3, 64), on (4, 64) } },
    { "AllSoundOffClears",
      KeysHistory::newest,
      { on (0, 60), cc (1, 120), off (2, 60), on (3, 60) },
      { on (0, 60), cc (1, 120), off (2, 60), on (3, 60) } },
    { "VelocityZeroIsNoteOffPassedUnchanged",
      KeysHistory::newest,
      { on (0, 60), on (1, 64), on (2, 64, 0) },
      { on (0, 60), on (1, 64), on (2, 64, 0), on (2, 60) } },
    { "ReleaseRetriggersOnNoteOffChannel",
      KeysHistory::newest,
      { on (0, 60, 100, 1), on (1, 64, 100, 1), off (2, 64, 5) },
      { on (0, 60, 100, 1), on (1, 64, 100, 1), off (2, 64, 5), on (2, 60, 100, 5) } },
    { "OtherMessagesPassAtTheirPositions",
      KeysHistory::newest,
      { on (0, 60), { 7, 0xE0, 0, 64 }, cc (9, 7, 90), off (11, 60) },
      { on (0, 60), { 7, 0xE0, 0, 64 }, cc (9, 7, 90), off (11, 60) } },
};
} // namespace

// Each case uses a fresh stage, so held notes cannot leak between cases. With newest, 60, 64 and
// 62 each become newest and pass. off 62 leaves 64 newest, so on(3,64) follows the off. off 60
// changes nothing, and off 64 empties the list.
TEST_F (KeysHistoryTest, NotePrioritySequences)
{
    for (const auto& c : sequenceCases)
    {
        KeysHistory fresh;
        juce::MidiBuffer out;
        fresh.prepare (out);
        StageSettings::apply (fresh,
                              { { ParamIDs::timeSmoothing, 0.0f }, { ParamIDs::voicesteal, (float) c.priority } });

        fresh.process (toBuffer (c.input), out, 512);
        EXPECT_EQ (toEvents (out), c.expected) << c.name;
    }
}

// With 0.5 s of glide, 64 pressed over a held 60 goes out at velocity 1, not 90, and so does the
// retriggered 60. Only the phrase's first note keeps 100. Once glide is off, off 60 empties the
// list and the retriggered 60 carries 90.
TEST_F (KeysHistoryTest, GlideMakesLegatoNotesQuietAndKeepsPhraseStart)
{
    setGlide (0.5f);
    EXPECT_EQ (run ({ on (0, 60, 100), on (1, 64, 90), off (2, 64) }),
               (std::vector<Event> { on (0, 60, 100), on (1, 64, 1), off (2, 64), on (2, 60, 1) }));

    // Glide off: every emitted note carries the last incoming velocity.
    setGlide (0.0f);
    EXPECT_EQ (run ({ off (0, 60), on (1, 60, 100), on (2, 64, 90), off (3, 64) }),
               (std::vector<Event> { off (0, 60), on (1, 60, 100), on (2, 64, 90), off (3, 64), on (3, 60, 90) }));
}

TEST_F (KeysHistoryTest, GlideFlagStartsFromParameterDefault)
{
    // "timeSmoothing" defaults to 0.5, so a fresh history already treats legato notes as glides.
    EXPECT_TRUE (keys.isGlideActive());
    // With nothing changed, 64 over a held 60 already goes out at velocity 1.
    EXPECT_EQ (run ({ on (0, 60, 100), on (1, 64, 100) }), (std::vector<Event> { on (0, 60, 100), on (1, 64, 1) }));
}

TEST_F (KeysHistoryTest, ClearFromAnotherThreadLandsAtNextBlockStart)
{
    setGlide (0.0f);
    run ({ on (0, 60), on (1, 64) });

    // A change to either timeUnit or midiImp clears the held notes, but only on the audio thread
    // at the next block.
    for (const auto* id : { &ParamIDs::timeUnit, &ParamIDs::midiImp })
    {
        // This leaves 60 and 64 held again before each parameter change.
        run ({ off (0, 64), off (1, 60), on (2, 60), on (3, 64) });
        keys.parameterChanged (*id, 1.0f);
        EXPECT_EQ (keys.getNumHeldNotes(), 2) << "the audio thread's list is untouched by the listener";

        // Released at the start of the block: releasing 64 no longer brings 60 back.
        EXPECT_EQ (run ({ off (0, 64) }), (std::vector<Event> { off (0, 64) }));
        EXPECT_EQ (keys.getNumHeldNotes(), 0);
    }
}

TEST_F (KeysHistoryTest, DropHeldNotesKeepsLastEmittedNote)
{
    setGlide (0.0f);
    run ({ on (0, 60), on (1, 64) });
    // This empties the list at once but keeps 64 as the last emitted note. A later press of 64
    // still goes out.
    keys.dropHeldNotes();

    EXPECT_EQ (keys.getNumHeldNotes(), 0);
    EXPECT_EQ (keys.getLastEmittedNote(), 64);
    EXPECT_EQ (run ({ off (0, 64), on (1, 64) }), (std::vector<Event> { off (0, 64), on (1, 64) }));
}

TEST_F (KeysHistoryTest, FullListDropsOldestNote)
{
    setPriority (KeysHistory::oldest);
    std::vector<Event> presses;
    // This makes capacity + 1 presses at sample 0, notes 0 upwards. Once the list is full, note 0,
    // the oldest, is dropped, so oldest priority then picks note 1.
    for (int i = 0; i <= KeysHistory::capacity; ++i)
        presses.push_back (on (0, i % 128));

    run (presses);
    EXPECT_EQ (keys.getNumHeldNotes(), KeysHistory::capacity);
    EXPECT_EQ (keys.priorityNote(), 1);
}

TEST_F (KeysHistoryTest, PositionsOutsideTheBlockAreClamped)
{
    setGlide (0.0f);
    juce::MidiBuffer input;
    const juce::uint8 early[3] = { 0x90, 60, 100 };
    const juce::uint8 late[3] = { 0x80, 60, 0 };
    // In a 256-sample block, position -5 clamps to 0 and 700 clamps to 255, the last sample.
    input.addEvent (early, 3, -5);
    input.addEvent (late, 3, 700);

    keys.process (input, output, 256);
    EXPECT_EQ (toEvents (output), (std::vector<Event> { on (0, 60), { 255, 0x80, 60, 0 } }));
}

TEST_F (KeysHistoryTest, ShortAndLongMessagesPassUnreadAndIntact)
{
    juce::MidiBuffer input;
    const juce::uint8 truncatedNoteOn[2] = { 0x90, 60 };
    // A two-byte note-on is not read as a note, so nothing is held, but it still passes unchanged.
    input.addEvent (truncatedNoteOn, 2, 0);

    std::vector<juce::uint8> sysex (300, 0x11);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    // This 300-byte sysex must come out whole at position 3.
    input.addEvent (sysex.data(), (int) sysex.size(), 3);

    keys.process (input, output, 64);

    EXPECT_EQ (keys.getNumHeldNotes(), 0);
    std::vector<std::vector<juce::uint8>> passed;
    for (const auto meta : output)
        passed.emplace_back (meta.data, meta.data + meta.numBytes);
    ASSERT_EQ (passed.size(), 2u);
    EXPECT_EQ (passed[0], (std::vector<juce::uint8> { 0x90, 60 }));
    EXPECT_EQ (passed[1], sysex);
}

TEST_F (KeysHistoryTest, OutputNeverGrowsPastItsReserve)
{
    const auto* storage = output.data.getRawDataPointer();

    // Far more than the reserve: the excess is dropped, the buffer is never reallocated.
    std::vector<Event> flood;
    // Twice the events the reserve holds, spread over positions 0 to 511 so each stays inside the
    // block.
    for (int i = 0; i < 2 * KeysHistory::outputReserveBytes / MidiEvents::storedSize (3); ++i)
        flood.push_back (cc (i % 512, 7, i % 128));
    run (flood);

    EXPECT_EQ (output.data.getRawDataPointer(), storage);
    EXPECT_LE (output.data.size(), KeysHistory::outputReserveBytes);
    // More than 1000 events still get through, so the stage fills the reserve rather than dropping
    // the whole block.
    EXPECT_GT (output.getNumEvents(), 1000);
}

// The most events a block may bring, each pair a note played over a held one: its note-on, and at its
// note-off the held note's again. Nothing is dropped, nothing grows.
TEST_F (KeysHistoryTest, TakesTheMostEventsABlockMayBring)
{
    setPriority (KeysHistory::newest);
    const auto* storage = output.data.getRawDataPointer();

    std::vector<Event> input { on (0, 40) };
    // Adds pairs while the total stays within maxEventsPerBlock. Positions grow as size * 512 /
    // max, so they rise through the block.
    while ((int) input.size() + 2 <= MidiEvents::maxEventsPerBlock)
    {
        const auto position = (int) input.size() * 512 / MidiEvents::maxEventsPerBlock;
        input.push_back (on (position, 60));
        input.push_back (off (position, 60));
    }
    const auto emitted = run (input);

    // Each pair yields on 60, off 60 and the retriggered on 40, plus the first on 40. For example,
    // 5 inputs give 1 + 3 * 4 / 2 = 7.
    EXPECT_EQ (emitted.size(), 1 + 3 * (input.size() - 1) / 2);
    EXPECT_EQ (output.data.getRawDataPointer(), storage);
}
