#include <gtest/gtest.h>

#include "tests/engine/ProcessorTestSupport.h"

namespace
{
using namespace ProcessorTests;
namespace ID = ParamIDs;

// Drives blocks of silence, with a button tap or MIDI where asked.
struct TapRig
{
    TapRig (double rate, int blockSize) : h (rate, blockSize), block (4, blockSize)
    {
        // Another unit and another time, so that a tap visibly changes both.
        configure (h, { { ID::timeUnit, 0.0f }, { ID::timeMS, 100.0f } });
    }

    void run (const juce::MidiBuffer& midi = {}, bool buttonTap = false)
    {
        block.clear();
        if (buttonTap)
            h.processor.tapRequested = true;
        auto copy = midi;
        h.process (block, copy);
    }

    void runSilentBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
            run();
    }

    void tapButton() { run ({}, true); }

    float timeMS() const { return h.get (ID::timeMS); }
    float timeUnit() const { return h.get (ID::timeUnit); }

    ProcessorHarness h;
    juce::AudioBuffer<float> block;
};

juce::MidiBuffer notesAt (std::initializer_list<std::pair<int, int>> positionsAndVelocities)
{
    juce::MidiBuffer midi;
    int note = 60;
    for (const auto& [position, velocity] : positionsAndVelocities)
        midi.addEvent (juce::MidiMessage::noteOn (1, note++, (juce::uint8) velocity), position);
    return midi;
}

TEST (TapTest, ButtonTapsAreMeasuredInWholeBlocks)
{
    // 441 samples = 10 ms at 44.1 kHz; the tap window closes at 220500 samples (500 blocks).
    const struct
    {
        int blocksApart;
        float timeMS;
    } cases[] = {
        { 50, 500.0f }, // the block that opened the window counts
        { 1, 10.0f },
        { 499, 4990.0f },
        { 500, 100.0f }, // window closed: the second tap only restarts counting
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blocksApart);
        TapRig rig (44100.0, 441);

        rig.tapButton();
        EXPECT_EQ (rig.timeMS(), 100.0f); // a first tap only opens the window
        rig.runSilentBlocks (c.blocksApart - 1);
        rig.tapButton();

        EXPECT_EQ (rig.timeMS(), c.timeMS);
        EXPECT_EQ (rig.timeUnit(), c.timeMS != 100.0f ? 2.0f : 0.0f);
    }
}

TEST (TapTest, ATapAfterTheWindowClosedStartsANewMeasurement)
{
    TapRig rig (44100.0, 441);
    rig.tapButton();
    rig.runSilentBlocks (600);
    rig.tapButton();
    EXPECT_EQ (rig.timeMS(), 100.0f);

    rig.runSilentBlocks (24);
    rig.tapButton();
    EXPECT_EQ (rig.timeMS(), 250.0f);
    EXPECT_EQ (rig.timeUnit(), 2.0f);
}

TEST (TapTest, TappedTimeIsTheDelayOfTheNextBlock)
{
    TapRig rig (44100.0, 441);
    configure (rig.h, { { ID::drywet, 1.0f }, { ID::timeSmoothing, 0.0f } });

    rig.tapButton();
    rig.runSilentBlocks (49);
    rig.tapButton();
    ASSERT_EQ (rig.timeMS(), 500.0f);

    const auto out = rig.h.run (impulseInput (22050 + 441, 1.0f, 1.0f));
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (matches (out, ch, { { 22050, 1.0 } }, 1e-6));
}

TEST (TapTest, MidiTapsAreSampleAccurate)
{
    // 32 kHz, blocks of 8000 samples = 250 ms; 4000 samples = 125 ms.
    TapRig rig (32000.0, 8000);
    configure (rig.h, { { ID::midiTap, 1.0f } });

    // Opens the window; 4000 samples of this block count.
    rig.run (notesAt ({ { 4000, 100 } }));
    EXPECT_EQ (rig.timeMS(), 100.0f);

    rig.run (notesAt ({ { 4000, 100 } }));
    EXPECT_EQ (rig.timeMS(), 250.0f);
    EXPECT_EQ (rig.timeUnit(), 2.0f);

    // Two taps in one block: the last interval is 4000 samples; 3900 remain in the counter.
    rig.run (notesAt ({ { 100, 100 }, { 4100, 100 } }));
    EXPECT_EQ (rig.timeMS(), 125.0f);
    rig.run (notesAt ({ { 4100, 100 } }));
    EXPECT_EQ (rig.timeMS(), 250.0f);

    // A chord is one tap: the interval 0 between its notes never sets the time.
    rig.run (notesAt ({ { 100, 100 }, { 100, 90 }, { 100, 80 } }));
    EXPECT_EQ (rig.timeMS(), 125.0f);

    // A note-on with velocity 0 is a note-off: no tap, the counter runs on.
    rig.run (notesAt ({ { 100, 0 } }));
    EXPECT_EQ (rig.timeMS(), 125.0f);
    rig.run (notesAt ({ { 100, 100 } }));
    EXPECT_EQ (rig.timeMS(), 500.0f);
}

TEST (TapTest, MidiTapWindowClosesAfterFiveSeconds)
{
    // The window closes at 160000 samples = 20 blocks.
    TapRig rig (32000.0, 8000);
    configure (rig.h, { { ID::midiTap, 1.0f } });

    rig.run (notesAt ({ { 0, 100 } }));
    rig.runSilentBlocks (19);
    rig.run (notesAt ({ { 0, 100 } }));
    EXPECT_EQ (rig.timeMS(), 100.0f);

    rig.run (notesAt ({ { 0, 100 } }));
    EXPECT_EQ (rig.timeMS(), 250.0f);
}

TEST (TapTest, EachSourceCountsOnlyInItsMode)
{
    // "midiTap" off: notes are no taps.
    {
        TapRig rig (32000.0, 8000);
        rig.run (notesAt ({ { 0, 100 } }));
        rig.run (notesAt ({ { 0, 100 } }));
        EXPECT_EQ (rig.timeMS(), 100.0f);
        EXPECT_EQ (rig.timeUnit(), 0.0f);
    }

    // "midiTap" on: the button neither taps nor restarts an open window.
    {
        TapRig rig (32000.0, 8000);
        configure (rig.h, { { ID::midiTap, 1.0f } });
        rig.run (notesAt ({ { 0, 100 } }));
        rig.tapButton();
        EXPECT_EQ (rig.timeMS(), 100.0f);
        rig.run (notesAt ({ { 0, 100 } }));
        EXPECT_EQ (rig.timeMS(), 500.0f);
    }
}
TEST (TapTest, WithMidiTapOnTheButtonAndANoteInOneBlockOpenTheWindowOnce)
{
    // 48 kHz, blocks of 480 samples = 10 ms. The window is closed: the button only restarts
    // counting, and a note-on in the same block starts it again at the note.
    TapRig rig (48000.0, 480);
    configure (rig.h, { { ID::midiTap, 1.0f } });

    rig.run (notesAt ({ { 300, 100 } }), true);
    EXPECT_EQ (rig.timeMS(), 100.0f);
    EXPECT_EQ (rig.timeUnit(), 0.0f);

    rig.run (notesAt ({ { 300, 100 } }));
    EXPECT_EQ (rig.timeMS(), 10.0f);
    EXPECT_EQ (rig.timeUnit(), 2.0f);
}

} // namespace
