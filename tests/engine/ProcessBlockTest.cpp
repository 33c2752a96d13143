/*
 * Runs the processor through ProcessorHarness and compares its output with responses worked out by
 * hand. The cases cover integer and fractional delays under each interpolation, feedback,
 * cross-talk and level delta, the 10 s ceiling, every time unit, the button and MIDI test
 * impulses, reset requests, mono buses, effect routing, LFO rendering and output bounds. Each case
 * builds its own harness, applies Settings through configure, runs an impulse or noise buffer and
 * checks output with matches. matches takes an Expected that maps sample indices to levels, plus a
 * tolerance; an empty Expected is used to check a silent block. wetOnly lets the delayed path
 * alone reach the output.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/MidiEvents.h"
#include "tests/engine/ProcessorTestSupport.h"

namespace
{
using namespace ProcessorTests;
namespace ID = ParamIDs;

// Mixer at wet only, so that the output is the delayed path alone.
const Settings wetOnly { { ID::drywet, 1.0f } };

//==============================================================================
// Impulse responses

TEST (ProcessBlockTest, IntegerDelayIsExactFromTheFirstBlockAfterPrepare)
{
    // At 48 kHz, 10 ms is 480 samples, the position checked below; 40 ms is 1920 and 20 ms is 960.
    ProcessorHarness h (48000.0, 512);
    configure (h, wetOnly);

    // Set after prepare with the default 0.5 s glide: the glide starts at the first block's
    // target, so there is no sweep up from 0.
    h.set (ID::timeMS, 10.0f);
    // One unit impulse on each channel; with 10 ms and no sweep, the echo is a single 1.0 at
    // sample 480.
    auto out = h.run (impulseInput (2048, 1.0f, 1.0f));
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (matches (out, ch, { { 480, 1.0 } }, 1e-6));

    // With the glide a later change moves the read position gradually: the echo comes out
    // smeared, somewhere between the old and the new time.
    h.set (ID::timeMS, 40.0f);
    out = h.run (impulseInput (4096, 1.0f, 1.0f));
    // With the glide still moving from 480 to 1920 samples, the peak must fall strictly between
    // the two. It must also stay below 0.99, because the impulse is spread over several samples.
    const auto peak = peakIndex (out, 0);
    EXPECT_GT (peak, 480);
    EXPECT_LT (peak, 1920);
    EXPECT_LT (out.getSample (0, peak), 0.99f);

    // Without glide a change takes effect at the next block.
    h.set (ID::timeSmoothing, 0.0f);
    // With timeSmoothing 0, the 20 ms arrives whole in the next block, so the echo sits exactly at
    // 960.
    h.set (ID::timeMS, 20.0f);
    out = h.run (impulseInput (2048, 1.0f, 1.0f));
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (matches (out, ch, { { 960, 1.0 } }, 1e-6));
}

TEST (ProcessBlockTest, IntegerDelayIsExactWithEveryInterpolation)
{
    // Interpolation choices 0 to 2 are None, Linear and Allpass; each gets a fresh harness.
    for (int interpolation = 0; interpolation < 3; ++interpolation)
    {
        SCOPED_TRACE (interpolationNames[interpolation]);
        ProcessorHarness h (48000.0, 512);
        configure (h, wetOnly + Settings { { ID::timeMS, 10.0f }, { ID::interpolation, (float) interpolation } });

        // At a whole number of samples, every interpolator must return the bare impulse, with no
        // smearing or allpass ringing.
        const auto out = h.run (impulseInput (2048, 1.0f, 1.0f));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, { { 480, 1.0 } }, 1e-6));
    }
}

TEST (ProcessBlockTest, FractionalDelayFollowsEachInterpolator)
{
    // "NN" 69 is 440 Hz: 1/440 s is 100.2272... samples at 44.1 kHz. The read position then
    // sits f = 0.772727 past the sample before the impulse.
    const double d = 44100.0 / 440.0;
    // d = 100.2272..., ceil(d) = 101, so f = 101 - d = 0.772727.
    const double f = std::ceil (d) - d;
    ASSERT_NEAR (f, 0.772727, 1e-6);

    // Allpass: y = x0 + eta * (x1 - previous y), eta = f / (2 - f).
    const auto eta = (double) (float) (f / (2.0 - f));
    // The impulse reaches x0 at sample 100, giving eta. At 101 it moves to x1 and the previous y
    // is eta, giving 1 - eta^2.
    Expected allpass { { 100, eta }, { 101, 1.0 - eta * eta } };
    // After that the input is zero, so each sample is -eta times the one before, up to sample 139.
    for (int i = 102; i < 140; ++i)
        allpass[i] = -eta * allpass[i - 1];

    const struct
    {
        int interpolation;
        Expected expected;
        double tolerance;
    } cases[] = {
        { 0, { { 100, 1.0 } }, 1e-6 },
        { 1, { { 100, 0.772727 }, { 101, 0.227273 } }, 1e-6 },
        { 2, allpass, 1e-6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (interpolationNames[c.interpolation]);
        ProcessorHarness h (44100.0, 512);
        configure (h, wetOnly
                          + Settings { { ID::timeUnit, 5.0f },
                                       { ID::timeNN, 69.0f },
                                       { ID::interpolation, (float) c.interpolation } });

        const auto out = h.run (impulseInput (1024, 1.0f, 1.0f));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, c.expected, c.tolerance));
    }
}

TEST (ProcessBlockTest, FeedbackCrossTalkAndLevelDeltaShapeTheEchoes)
{
    // Each case feeds the two channels separately, so cross-talk and the left/right split can be
    // seen.
    const struct
    {
        const char* name;
        Settings settings;
        float left, right;
        Expected expectedLeft, expectedRight;
    } cases[] = {
        { "feedback 0.5",
          { { ID::feedback, 0.5f } },
          1.0f,
          1.0f,
          { { 480, 1.0 }, { 960, 0.5 }, { 1440, 0.25 }, { 1920, 0.125 } },
          { { 480, 1.0 }, { 960, 0.5 }, { 1440, 0.25 }, { 1920, 0.125 } } },
        { "feedback -0.5",
          { { ID::feedback, -0.5f } },
          1.0f,
          1.0f,
          { { 480, 1.0 }, { 960, -0.5 }, { 1440, 0.25 }, { 1920, -0.125 } },
          { { 480, 1.0 }, { 960, -0.5 }, { 1440, 0.25 }, { 1920, -0.125 } } },
        // Whole cross-talk: each repeat changes sides.
        { "x-talk 1",
          { { ID::feedback, 0.5f }, { ID::xtalk, 1.0f } },
          1.0f,
          0.0f,
          { { 480, 1.0 }, { 1440, 0.25 } },
          { { 960, 0.5 }, { 1920, 0.125 } } },
        // Half cross-talk: both halves into each side.
        { "x-talk 0.5",
          { { ID::feedback, 0.5f }, { ID::xtalk, 0.5f } },
          1.0f,
          0.0f,
          { { 480, 1.0 }, { 960, 0.25 }, { 1440, 0.125 }, { 1920, 0.0625 } },
          { { 960, 0.25 }, { 1440, 0.125 }, { 1920, 0.0625 } } },
        { "level delta 0.25", { { ID::levelDelta, 0.25f } }, 1.0f, 1.0f, { { 480, 0.75 } }, { { 480, 1.0 } } },
        { "level delta -1.5", { { ID::levelDelta, -1.5f } }, 1.0f, 1.0f, { { 480, 1.0 } }, { { 480, -0.5 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness h (48000.0, 512);
        configure (h, wetOnly + Settings { { ID::timeMS, 10.0f } } + c.settings);

        // 2100 samples covers the fourth echo at 1920.
        const auto out = h.run (impulseInput (2100, c.left, c.right));
        EXPECT_TRUE (matches (out, 0, c.expectedLeft, 1e-6));
        EXPECT_TRUE (matches (out, 1, c.expectedRight, 1e-6));
    }
}

TEST (ProcessBlockTest, TenSecondsIsTheLongestDelayAndNeverReadsTheCurrentBlock)
{
    // 5000 ms + 12000 ms of delta on the right: 17 s, held at 10 s = 480000 samples.
    ProcessorHarness h (48000.0, 512);
    // The left side keeps 5000 ms, which is 240000 samples. The right asks for 17 s and is held at
    // 10 s, which is 480000.
    configure (h, wetOnly + Settings { { ID::timeMS, 5000.0f }, { ID::timeDelta, 12000.0f } });

    // The buffer runs 600 samples past the right echo, so the held echo lands inside the output.
    const auto out = h.run (impulseInput (480000 + 600, 1.0f, 1.0f));
    EXPECT_TRUE (matches (out, 0, { { 240000, 1.0 } }, 1e-6));
    EXPECT_TRUE (matches (out, 1, { { 480000, 1.0 } }, 1e-6));
}

//==============================================================================
// Time units through the processor

TEST (ProcessBlockTest, EveryTimeUnitGivesItsDelay)
{
    constexpr double rate = 48000.0;
    // The period in seconds of an equal-tempered note with 69 at 440 Hz; note 57 gives 1/220 s.
    const auto semitone = [] (double note) { return 1.0 / (440.0 * std::pow (2.0, (note - 69.0) / 12.0)); };

    // A negative tempo stands for no play head at all (see withPlayHead below); NaN and 0 are
    // passed to a real play head.
    constexpr double noPlayHead = -1.0;
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    const struct
    {
        const char* name;
        Settings settings;
        double hostBpm;
        int heldNote; // -1: none
        double left, right; // seconds
    } cases[] = {
        { "Meters 10",
          { { ID::timeUnit, 0.0f }, { ID::timeMTName, 10.0f } },
          noPlayHead,
          -1,
          10 * 0.002914602156805596,
          10 * 0.002914602156805596 },
        { "Samples 1024",
          { { ID::timeUnit, 1.0f }, { ID::timeSmpName, 1024.0f } },
          noPlayHead,
          -1,
          1024 / rate,
          1024 / rate },
        { "ms 500", { { ID::timeUnit, 2.0f }, { ID::timeMS, 500.0f } }, noPlayHead, -1, 0.5, 0.5 },
        { "ms 500, delta 100", { { ID::timeMS, 500.0f }, { ID::timeDelta, 100.0f } }, noPlayHead, -1, 0.5, 0.6 },
        { "ms 500, delta -100", { { ID::timeMS, 500.0f }, { ID::timeDelta, -100.0f } }, noPlayHead, -1, 0.6, 0.5 },
        { "BPM 1/8d at 120", { { ID::timeUnit, 3.0f }, { ID::timeBPM, 11.0f } }, 120, -1, 0.375, 0.375 },
        { "BPM 1/8d at 60", { { ID::timeUnit, 3.0f }, { ID::timeBPM, 11.0f } }, 60, -1, 0.75, 0.75 },
        { "BPM without a play head", { { ID::timeUnit, 3.0f }, { ID::timeBPM, 11.0f } }, noPlayHead, -1, 0.375, 0.375 },
        // A tempo that is not finite or not above 0 counts as 120 bpm.
        { "BPM at 0 bpm", { { ID::timeUnit, 3.0f }, { ID::timeBPM, 11.0f } }, 0, -1, 0.375, 0.375 },
        { "BPM at NaN bpm", { { ID::timeUnit, 3.0f }, { ID::timeBPM, 11.0f } }, nan, -1, 0.375, 0.375 },
        { "Hz 50", { { ID::timeUnit, 4.0f }, { ID::timeHZ, 50.0f } }, noPlayHead, -1, 0.02, 0.02 },
        { "NN 45", { { ID::timeUnit, 5.0f }, { ID::timeNN, 45.0f } }, noPlayHead, -1, 1.0 / 110.0, 1.0 / 110.0 },
        { "NN 45, delta 1200 cents",
          { { ID::timeUnit, 5.0f }, { ID::timeNN, 45.0f }, { ID::timeDelta, 1200.0f } },
          noPlayHead,
          -1,
          1.0 / 110.0,
          1.0 / 220.0 },
        { "MIDI note 57", { { ID::timeUnit, 6.0f } }, noPlayHead, 57, semitone (57), semitone (57) },
        { "MIDI note 81", { { ID::timeUnit, 6.0f } }, noPlayHead, 81, semitone (81), semitone (81) },
        { "MIDI note 57, tune +1",
          { { ID::timeUnit, 6.0f }, { ID::timeTune, 1.0f } },
          noPlayHead,
          57,
          semitone (58),
          semitone (58) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool withPlayHead = c.hostBpm != noPlayHead;
        ProcessorHarness h (rate, 512, withPlayHead);
        h.playHead.info.setBpm (c.hostBpm);
        // timeSmoothing 0 so the delay is already at its target in the first block, with no glide.
        configure (h, wetOnly + Settings { { ID::timeSmoothing, 0.0f } } + c.settings);

        juce::MidiBuffer midi;
        // For the MIDI unit, a note held from sample 0 sets the time; tune +1 moves note 57 to 58.
        if (c.heldNote >= 0)
            midi = noteOnAt (0, c.heldNote, 100);

        // Seconds to samples, e.g. 0.5 s becomes 24000; the value may be fractional.
        const double dLeft = c.left * rate, dRight = c.right * rate;
        // Long enough for the longer side's echo, plus 64 samples.
        const auto out = h.run (impulseInput ((int) std::max (dLeft, dRight) + 64, 1.0f, 1.0f), midi);
        // The expected echo for a fractional delay comes from linearImpulseAt. The tolerance is
        // 1e-5, looser than the 1e-6 used elsewhere.
        EXPECT_TRUE (matches (out, 0, linearImpulseAt (dLeft), 1e-5));
        EXPECT_TRUE (matches (out, 1, linearImpulseAt (dRight), 1e-5));
    }
}

//==============================================================================
// Test impulses

TEST (ProcessBlockTest, ButtonImpulseAddsNineTenthsOnceAndWaitsForANonEmptyBlock)
{
    const struct
    {
        float mix;
        double dryLevel, wetLevel;
    } cases[] = { { 0.0f, 0.9, 0.0 }, { 1.0f, 0.0, 0.9 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mix);
        ProcessorHarness h (48000.0, 512);
        configure (h, { { ID::drywet, c.mix }, { ID::timeMS, 10.0f } });

        // A zero-length block cannot carry the impulse, so the request must still be pending
        // afterwards.
        juce::AudioBuffer<float> empty (4, 0);
        h.processor.testImpulseRequested = true;
        h.process (empty);
        EXPECT_TRUE (h.processor.testImpulseRequested.load());

        // The first block carries it, the second does not.
        auto out = h.run (impulseInput (1024, 0.0f, 0.0f));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, { { 0, c.dryLevel }, { 480, c.wetLevel } }, 1e-6));
        EXPECT_FALSE (h.processor.testImpulseRequested.load());

        // The request was used once; a second block must be completely silent.
        out = h.run (impulseInput (1024, 0.0f, 0.0f));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, {}, 0.0));
    }
}

TEST (ProcessBlockTest, ButtonImpulseIsAddedToTheInput)
{
    ProcessorHarness h (48000.0, 512);
    configure (h, { { ID::drywet, 0.0f } });

    h.processor.testImpulseRequested = true;
    const auto out = h.run (impulseInput (512, 0.05f, -0.25f));
    // The 0.9 is added to what is already at sample 0 on each channel, not written over it, so the
    // sums must be exact.
    EXPECT_EQ (out.getSample (0, 0), 0.05f + 0.9f);
    EXPECT_EQ (out.getSample (1, 0), -0.25f + 0.9f);
}

TEST (ProcessBlockTest, MidiImpulseAddsTheVelocityAtTheNotePosition)
{
    // 0.7071; at velocity 64, the level is 64/127 ≈ 0.504, times 0.7071 ≈ 0.356 on each path.
    const auto half = std::sqrt (0.5f); // "drywet" 0.5: each path at sqrt(0.5)

    const struct
    {
        bool midiImp;
        int velocity;
        double level;
    } cases[] = {
        { true, 127, 1.0 },
        { true, 64, 64.0 / 127.0 },
        { true, 0, 0.0 }, // a note-off, not an impulse
        { false, 127, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.midiImp ? "on" : "off") + ", velocity " + juce::String (c.velocity));
        ProcessorHarness h (48000.0, 512);
        configure (h, { { ID::midiImp, c.midiImp ? 1.0f : 0.0f }, { ID::timeMS, 10.0f } });

        // The note sits in the second block: dry at 712, wet 480 samples later.
        const auto out = h.run (impulseInput (2048, 0.0f, 0.0f), noteOnAt (712, 60, c.velocity));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, { { 712, c.level * half }, { 1192, c.level * half } }, 1e-6));
    }
}

TEST (ProcessBlockTest, MidiEventsStampedOutsideTheBlockActAtItsEdges)
{
    ProcessorHarness h (48000.0, 512);
    // Dry only, so the impulse appears at the position the note is placed.
    configure (h, { { ID::drywet, 0.0f }, { ID::midiImp, 1.0f } });

    const struct
    {
        int stamp, position;
    } cases[] = { { 700, 511 }, { -5, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stamp);
        juce::AudioBuffer<float> buffer (4, 512);
        buffer.clear();
        auto midi = noteOnAt (c.stamp, 60, 127);
        h.process (buffer, midi);
        EXPECT_TRUE (matches (buffer, 0, { { c.position, 1.0 } }, 1e-6));

        midi = noteOnAt (0, 60, 0); // release it, so that the next note-on is emitted again
        buffer.clear();
        h.process (buffer, midi);
    }
}

TEST (ProcessBlockTest, MidiEventsStampedOutsideABlockLongerThanPreparedActAtItsEdges)
{
    // Prepared for 256 samples, the host passes 1024: the block is processed in pieces.
    const struct
    {
        int stamp, position;
    } cases[] = { { 1100, 1023 }, { -5, 0 }, { 600, 600 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stamp);
        ProcessorHarness h (48000.0, 256);
        configure (h, { { ID::drywet, 0.0f }, { ID::midiImp, 1.0f } });

        juce::AudioBuffer<float> buffer (4, 1024);
        buffer.clear();
        auto midi = noteOnAt (c.stamp, 60, 127);
        h.process (buffer, midi);
        EXPECT_TRUE (matches (buffer, 0, { { c.position, 1.0 } }, 1e-6));
    }
}

TEST (ProcessBlockTest, ABlockLongerThanPreparedPassesOnTheMostEventsABlockMayBring)
{
    // Prepared for 256 samples, the host passes 1024, with a note-on after all the other events.
    ProcessorHarness h (48000.0, 256);
    configure (h, { { ID::drywet, 0.0f }, { ID::midiImp, 1.0f } });

    auto midi = noteOnAt (600, 60, 127);
    // Fills the block up to maxEventsPerBlock with controller events at positions 0 to 599, all
    // ahead of the note.
    for (int i = 1; i < MidiEvents::maxEventsPerBlock; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, i % 128), i % 600);

    juce::AudioBuffer<float> buffer (4, 1024);
    buffer.clear();
    h.process (buffer, midi);
    // The note is the last event and must still reach the output at 600.
    EXPECT_TRUE (matches (buffer, 0, { { 600, 1.0 } }, 1e-6));
}

//==============================================================================
// Resets

TEST (ProcessBlockTest, ResetRequestsClearTheLineBeforeTheBlock)
{
    using Reset = VandrelAudioProcessor::Reset;
    // With no request, the echo due at 960 shows up at 448 of the second block. stateReplaced
    // clears the line but keeps the parameters. panic clears it and also sets feedback and
    // Saturation to 0, in either order of requests.
    const struct
    {
        std::vector<Reset> requests;
        bool cleared;
        float feedbackAfter, saturationAfter;
    } cases[] = {
        { {}, false, 0.5f, 0.5f },
        { { Reset::stateReplaced }, true, 0.5f, 0.5f },
        { { Reset::panic }, true, 0.0f, 0.0f },
        { { Reset::panic, Reset::stateReplaced }, true, 0.0f, 0.0f }, // a panic is never downgraded
        { { Reset::stateReplaced, Reset::panic }, true, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("requests " + juce::String (c.requests.size()) + ", last "
                      + juce::String (c.requests.empty() ? 0 : (int) c.requests.back()));
        ProcessorHarness h (48000.0, 512);
        // "Gate" at 0.5 passes the impulse and its first echoes.
        configure (
            h, wetOnly
                   + Settings {
                       { ID::timeMS, 10.0f }, { ID::feedback, 0.5f }, { ID::FxType, 6.0f }, { ID::Saturation, 0.5f } });

        // The first echo, at 480, is in this block, so the line holds signal before the reset.
        auto out = h.run (impulseInput (512, 1.0f, 1.0f));
        EXPECT_NEAR (out.getSample (0, 480), 1.0f, 1e-6);

        for (auto mode : c.requests)
            h.processor.requestReset (mode);

        // The next echo is due at 960, inside the next block.
        out = h.run (impulseInput (512, 0.0f, 0.0f));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, c.cleared ? Expected {} : Expected { { 448, 0.5 } }, 1e-6));

        // The block takes the pending request, so none is left after it.
        EXPECT_EQ (h.processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
        EXPECT_FLOAT_EQ (h.get (ID::feedback), c.feedbackAfter);
        EXPECT_FLOAT_EQ (h.get (ID::Saturation), c.saturationAfter);
    }
}

//==============================================================================
// Input buses

TEST (ProcessBlockTest, MonoBusFeedsBothWorkChannelsAndIgnoresMonoInput)
{
    for (const bool monoInput : { false, true })
    {
        SCOPED_TRACE (monoInput ? "monoInput on" : "monoInput off");
        ProcessorHarness h (48000.0, 512);
        auto layout = h.processor.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        // ASSERT so the cases below run only on an accepted mono-in, mono-out layout.
        ASSERT_TRUE (h.processor.setBusesLayout (layout));

        // Level delta 0.5 stores the left work channel at 0.5 and the right at 1; with one output
        // channel all four wet terms land on it: 0.25 * (0.5 + 1).
        configure (h, wetOnly
                          + Settings { { ID::timeMS, 10.0f },
                                       { ID::levelDelta, 0.5f },
                                       { ID::monoInput, monoInput ? 1.0f : 0.0f } });

        // Three channels: the mono main input and the stereo side chain.
        juce::AudioBuffer<float> buffer (3, 512); // mono main, stereo side chain
        juce::AudioBuffer<float> out (1, 1024);
        // The block is processed in place twice; each result is copied into out at its offset.
        for (int block = 0; block < 2; ++block)
        {
            buffer.clear();
            if (block == 0)
                buffer.setSample (0, 0, 0.25f);
            h.process (buffer);
            out.copyFrom (0, block * 512, buffer, 0, 0, 512);
        }
        // 0.25 * (0.5 + 1) = 0.375. The same value is expected with monoInput on or off.
        EXPECT_TRUE (matches (out, 0, { { 480, 0.375 } }, 1e-6));
    }
}

TEST (ProcessBlockTest, MonoInputSumsAStereoInput)
{
    // 1/sqrt(2). With monoInput, left plus right is scaled by this and sent to both sides, e.g. 1
    // + 1 gives 2g ≈ 1.414.
    const auto g = 0.70710677;

    const struct
    {
        bool monoInput;
        float left, right;
        double outLeft, outRight;
    } cases[] = {
        { false, 1.0f, 0.0f, 1.0, 0.0 },
        { true, 1.0f, 0.0f, g, g },
        { true, 0.0f, 0.5f, 0.5 * g, 0.5 * g },
        { true, 1.0f, 1.0f, 2 * g, 2 * g },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.monoInput ? "on " : "off ") + juce::String (c.left) + " / "
                      + juce::String (c.right));
        ProcessorHarness h (48000.0, 512);
        configure (h, wetOnly + Settings { { ID::timeMS, 10.0f }, { ID::monoInput, c.monoInput ? 1.0f : 0.0f } });

        const auto out = h.run (impulseInput (1024, c.left, c.right));
        EXPECT_TRUE (matches (out, 0, { { 480, c.outLeft } }, 1e-6));
        EXPECT_TRUE (matches (out, 1, { { 480, c.outRight } }, 1e-6));
    }
}

//==============================================================================
// Where the effect sits

TEST (ProcessBlockTest, GateInEachRoutingMutesTheEchoesBelowItsThreshold)
{
    // "Gate" at 0.9 mutes every sample below 0.9^3 = 0.729; feedback 0.5 halves each repeat.
    // Before: only the input is gated. Feedback: the output is clean, each recirculation gated.
    // Fbk+Out: output and recirculation gated. After: the clean echo train, gated at the output.
    const struct
    {
        int routing;
        float level;
        double echoes[4];
    } cases[] = {
        { 0, 1.0f, { 1.0, 0.5, 0.25, 0.125 } }, { 0, 0.5f, { 0, 0, 0, 0 } },   { 0, 1.6f, { 1.6, 0.8, 0.4, 0.2 } },
        { 1, 1.0f, { 1.0, 0.5, 0, 0 } },        { 1, 0.5f, { 0.5, 0, 0, 0 } }, { 1, 1.6f, { 1.6, 0.8, 0.4, 0 } },
        { 2, 1.0f, { 1.0, 0, 0, 0 } },          { 2, 0.5f, { 0, 0, 0, 0 } },   { 2, 1.6f, { 1.6, 0.8, 0, 0 } },
        { 3, 1.0f, { 1.0, 0, 0, 0 } },          { 3, 0.5f, { 0, 0, 0, 0 } },   { 3, 1.6f, { 1.6, 0.8, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (fxRoutingNames[c.routing] + ", impulse " + juce::String (c.level));
        ProcessorHarness h (48000.0, 512);
        configure (h, wetOnly
                          + Settings { { ID::timeMS, 10.0f },
                                       { ID::feedback, 0.5f },
                                       { ID::FxType, 6.0f },
                                       { ID::Saturation, 0.9f },
                                       { ID::FxRouting, (float) c.routing } });

        Expected expected;
        // Echo k lands at 480 * (k + 1): 480, 960, 1440, 1920, each the exact level from the
        // table.
        for (int k = 0; k < 4; ++k)
            expected[480 * (k + 1)] = c.echoes[k];

        const auto out = h.run (impulseInput (2100, c.level, c.level));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, expected, 1e-6));
    }
}

TEST (ProcessBlockTest, ZeroSaturationIsThePlainDelayForEveryTypeAndRouting)
{
    // 32 kHz: "LPF" 20000 lies above half the rate and must leave the loop untouched too.
    constexpr int numSamples = 8192, delay = 320;
    // Width -1 swaps the two sides; this setting is shared by the reference and all 36 runs.
    const Settings common =
        wetOnly
        + Settings { { ID::timeMS, 10.0f }, { ID::timeSmoothing, 0.0f }, { ID::feedback, 0.5f }, { ID::width, -1.0f } };

    juce::AudioBuffer<float> input (4, numSamples);
    input.clear();
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            input.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    // The reference has no effect settings of its own and is checked against the model first.
    ProcessorHarness plain (32000.0, 512);
    configure (plain, common);
    const auto reference = plain.run (input);

    // The plain delay: y[n] = line[n - 320], line[n] = x[n] + g * y[n]; width -1 swaps the sides.
    const auto g = plain.get (ID::feedback);
    for (int ch = 0; ch < 2; ++ch)
    {
        std::vector<float> line ((size_t) numSamples, 0.0f);
        Expected model;
        for (int n = 0; n < numSamples; ++n)
        {
            const float y = n >= delay ? line[(size_t) (n - delay)] : 0.0f;
            line[(size_t) n] = input.getSample (ch, n) + g * y;
            model[n] = y;
        }
        // Channel ch of the model is compared with output channel 1 - ch, because width -1 swaps
        // the sides.
        EXPECT_TRUE (matches (reference, 1 - ch, model, 1e-6));
    }

    // Nine types times four routings; with Saturation 0, each run must match the reference sample
    // for sample.
    for (int type = 0; type < 9; ++type)
        for (int routing = 0; routing < 4; ++routing)
        {
            SCOPED_TRACE (fxTypeNames[type] + " " + fxRoutingNames[routing]);
            ProcessorHarness h (32000.0, 512);
            configure (h, common
                              + Settings { { ID::FxType, (float) type },
                                           { ID::FxRouting, (float) routing },
                                           { ID::Saturation, 0.0f } });
            const auto out = h.run (input);

            int differing = 0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < numSamples; ++i)
                    differing += out.getSample (ch, i) != reference.getSample (ch, i) ? 1 : 0;
            // Exact float equality, not a tolerance: any change in the loop counts.
            EXPECT_EQ (differing, 0);
        }
}

//==============================================================================
// Modulation

TEST (ProcessBlockTest, SkippingTheUnusedLfoChangesNothingThatFollows)
{
    // Without modulation and displays the LFO output is unused; the instance whose probe is on
    // renders it every block. "Sidechain" follows the input through a filter with state: both
    // must sound the same once the modulation comes in.
    const Settings settings =
        wetOnly
        + Settings { { ID::shape, 12.0f }, { ID::speedHz, 20.0f }, { ID::timeMS, 20.0f }, { ID::timeSmoothing, 0.0f } };
    ProcessorHarness skipping (48000.0, 256), rendering (48000.0, 256);
    configure (skipping, settings);
    configure (rendering, settings);
    // The probe makes this instance render the LFO every block; the other renders it only once
    // modulation needs it.
    rendering.processor.lfoProbeLeft.active = true;

    // Bursts, so that the side-chain level moves.
    juce::AudioBuffer<float> input (4, 48000);
    input.clear();
    juce::Random random (11);
    for (int i = 0; i < 48000; ++i)
    {
        // Level switches every 4800 samples (0.1 s) between 0.9 and 0.05, so the side-chain level
        // keeps moving.
        const auto level = (i / 4800) % 2 == 0 ? 0.9f : 0.05f;
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));
    }

    // The first second runs with no modulation. Only the rendering instance advances its LFO and
    // side-chain filter here.
    skipping.run (input);
    rendering.run (input);

    // Modulation comes in here; from now on, both instances must give identical output.
    skipping.set (ID::timeModAmt, 2000.0f);
    rendering.set (ID::timeModAmt, 2000.0f);
    const auto a = skipping.run (input);
    const auto b = rendering.run (input);

    int differing = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            differing += a.getSample (ch, i) != b.getSample (ch, i) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

//==============================================================================
// Bounds

TEST (ProcessBlockTest, OutputStaysWithinTheClipUnderRunawayFeedback)
{
    ProcessorHarness h (48000.0, 512);
    // Feedback 2 makes the loop grow, and +12 dB output pushes it further into the clip.
    configure (h, { { ID::timeMS, 5.0f }, { ID::feedback, 2.0f }, { ID::outputGain, 12.0f } });

    juce::AudioBuffer<float> input (4, 48000);
    input.clear();
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4800; ++i)
            input.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    const auto out = h.run (input);
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const auto x = out.getSample (ch, i);
            ASSERT_TRUE (std::isfinite (x)) << "sample " << i;
            peak = std::max (peak, std::abs (x));
        }
    // Exactly 2.0 is the clip level, and no sample is allowed past it.
    EXPECT_EQ (peak, 2.0f); // reached, never passed
}

TEST (ProcessBlockTest, NotANumberInTheInputLeavesNoTrace)
{
    const struct
    {
        const char* name;
        float duckAmount;
        bool reset;
    } cases[] = {
        { "plain delay", 0.0f, false },
        // The ducker's filters may hold it until the next reset, no longer.
        { "ducker on, reset", 1.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness h (48000.0, 512);
        configure (h,
                   wetOnly + Settings { { ID::timeMS, 10.0f }, { ID::feedback, 0.5f }, { ID::duckAmt, c.duckAmount } });

        // Every channel is filled with NaN, side chain included, so the ducker's detector sees it
        // too.
        juce::AudioBuffer<float> poisoned (4, 2048);
        for (int ch = 0; ch < 4; ++ch)
            juce::FloatVectorOperations::fill (poisoned.getWritePointer (ch), std::numeric_limits<float>::quiet_NaN(),
                                               2048);
        auto out = h.run (poisoned);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2048; ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << "sample " << i;

        // With the ducker on, only a reset is required to flush its filters; the plain delay gets
        // no reset.
        if (c.reset)
            h.processor.requestReset (VandrelAudioProcessor::Reset::stateReplaced);

        // Nothing recirculates, and a new impulse gives its echoes intact.
        out = h.run (impulseInput (1500, 0.5f, 0.5f));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, { { 480, 0.5 }, { 960, 0.25 }, { 1440, 0.125 } }, 1e-6));
    }
}
} // namespace
