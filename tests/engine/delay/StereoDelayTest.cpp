/*
 * Drives the stereo delay stage block by block, as a processor would: take the parameter changes,
 * write the input, read the delayed output back into the same buffer, then advance the write
 * index. The fixture posts feedback, cross-talk and level delta before each prepare and holds one
 * delay time per channel for a whole run. Each test can then place an impulse and check exactly
 * where and how loud its echoes come out. The cases cover the three interpolation modes, feedback
 * and its ramps, cross-talk, input levels, the ten-second limit, non-finite input, effect routing,
 * line resizing, reset and release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ParameterIDs.h"
#include "engine/delay/StereoDelay.h"
#include "support/StageSettings.h"

namespace
{
using Signal = std::vector<float>;

// Delay times that are not numbers or not finite, for the longest-delay test: NaN must read like
// no delay and infinity like the longest one.
constexpr double nanTime = std::numeric_limits<double>::quiet_NaN();
constexpr double infTime = std::numeric_limits<double>::infinity();

// A silent signal of numSamples with one sample set to value; at must lie inside the signal, since
// the index is not checked.
Signal impulse (int numSamples, int at, float value = 1.0f)
{
    Signal s ((size_t) numSamples, 0.0f);
    s[(size_t) at] = value;
    return s;
}

// Indices of the non-zero samples.
std::vector<int> nonZero (const Signal& s)
{
    std::vector<int> where;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0.0f)
            where.push_back ((int) i);
    return where;
}
}

class StereoDelayTest : public StageTest<StereoDelay>
{
protected:
    StereoDelay& delay = stage;
    // Block size of the last prepare; run slices its input into blocks of this size, so it must
    // match what the delay was prepared with.
    int blockSize = 512;
    Signal left, right;

    // The processor's state load posts every value before the first prepare; cross-talk and
    // level delta posted here keep the first prepare from fading the line in.
    void prepare (double rate, int block, float feedback = 0.0f, float xtalk = 0.0f, float levelDelta = 0.0f)
    {
        blockSize = block;
        prepareWith (
            { { ParamIDs::feedback, feedback }, { ParamIDs::xtalk, xtalk }, { ParamIDs::levelDelta, levelDelta } },
            rate, block);
    }

    // The changes, then write, read, advance per block, with the delay of each channel held at
    // timeL/timeR seconds.
    void run (const Signal& inL, const Signal& inR, double timeL, double timeR)
    {
        const int total = (int) inL.size();
        juce::AudioBuffer<float> work (2, blockSize);
        juce::AudioBuffer<double> times (2, blockSize);
        left.assign ((size_t) total, 0.0f);
        right.assign ((size_t) total, 0.0f);

        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);
            for (int i = 0; i < n; ++i)
            {
                work.setSample (0, i, inL[(size_t) (start + i)]);
                work.setSample (1, i, inR[(size_t) (start + i)]);
                times.setSample (0, i, timeL);
                times.setSample (1, i, timeR);
            }

            // Changes are taken at the start of each block, so a value set after prepare takes
            // effect from the first block of the run.
            delay.takeParameterChanges();
            delay.write (work, n);
            delay.read (work, times, n);
            delay.advanceWriteIndex (n);

            for (int i = 0; i < n; ++i)
            {
                left[(size_t) (start + i)] = work.getSample (0, i);
                right[(size_t) (start + i)] = work.getSample (1, i);
            }
        }
    }

    void run (const Signal& in, double time) { run (in, in, time, time); }
};

// At 48 kHz, 0.01 s is 480 samples, so the impulse at 100 comes back at 580; a whole delay must
// give one sample of exactly 1 in every mode.
TEST_F (StereoDelayTest, IntegerDelayIsExactWithEveryInterpolation)
{
    // The modes, as the next test's expected rows show them: 0 takes the nearest sample, 1
    // interpolates linearly, 2 uses an allpass.
    for (int interpolation : { 0, 1, 2 })
    {
        SCOPED_TRACE (interpolation);
        set (ParamIDs::interpolation, (float) interpolation);
        prepare (48000.0, 512);

        run (impulse (2000, 100), 0.01); // 480 samples; the echo crosses a block boundary
        EXPECT_EQ (nonZero (left), std::vector<int> { 580 });
        EXPECT_EQ (left[580], 1.0f);
        EXPECT_EQ (right, left);
    }
}

TEST_F (StereoDelayTest, FractionalDelayPerInterpolation)
{
    // 1/440 s at 44100 Hz is 100.227273 samples.
    const double d = 44100.0 / 440.0;
    // With d = 100.227273 the read falls 0.772727 after sample 100: the linear row puts that
    // weight at +100 and the rest, 0.227273, at +101.
    const double f = 101.0 - d; // fraction of the read position
    // For f = 0.772727 this is 0.772727 / 1.227273, about 0.6296; the allpass row then decays as
    // eta, 1 - eta², -eta(1 - eta²).
    const double eta = f / (2.0 - f); // allpass coefficient

    struct Case
    {
        int interpolation;
        std::vector<double> expected;
    }; // outputs at +99 .. +102
    const Case cases[] = {
        { 0, { 0.0, 1.0, 0.0, 0.0 } },
        { 1, { 0.0, 0.772727, 0.227273, 0.0 } },
        { 2, { 0.0, eta, 1.0 - eta * eta, -eta * (1.0 - eta * eta) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.interpolation);
        set (ParamIDs::interpolation, (float) c.interpolation);
        prepare (44100.0, 256);
        run (impulse (400, 0), 1.0 / 440.0);

        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR (left[(size_t) (99 + k)], c.expected[(size_t) k], 1e-6) << "at +" << 99 + k;
    }
}

TEST_F (StereoDelayTest, ReadPositionWithinATinyDistanceOfAnIntegerIsThatInteger)
{
    for (double offset : { -5.0e-10, 5.0e-10 })
    {
        set (ParamIDs::interpolation, 2.0f); // allpass: would ring next to its pole
        prepare (48000.0, 512);
        run (impulse (1200, 0), (480.0 + offset) / 48000.0);

        // Both offsets, 5e-10 samples to either side of 480, must give one echo of exactly 1 at
        // 480 and nothing beside it.
        EXPECT_EQ (nonZero (left), std::vector<int> { 480 }) << offset;
        EXPECT_EQ (left[480], 1.0f);
    }
}

TEST_F (StereoDelayTest, FeedbackRepeatsWithItsSign)
{
    for (float feedback : { 0.5f, -0.5f })
    {
        prepare (48000.0, 512, feedback);
        run (impulse (1000, 0), 100.0 / 48000.0);

        // With a delay of 100 samples, the repeats land every 100 samples up to 900; sample 0
        // stays silent because the read replaces the block, so no dry input is left.
        EXPECT_EQ (nonZero (left), (std::vector<int> { 100, 200, 300, 400, 500, 600, 700, 800, 900 }));
        EXPECT_FLOAT_EQ (left[100], 1.0f);
        EXPECT_FLOAT_EQ (left[200], feedback);
        EXPECT_FLOAT_EQ (left[300], feedback * feedback);
    }
}

TEST_F (StereoDelayTest, FeedbackChangeRampsOverFiveMilliseconds)
{
    prepare (48000.0, 512);
    set (ParamIDs::feedback, 0.5f); // taken at the next block: 239 steps at 48 kHz
    run (impulse (1000, 0), 100.0 / 48000.0);

    // Sample 100 is the 101st step of the ramp, so the first echo is fed back at 0.5 × 101 / 239
    // and the echo at 200 at 0.5 × 201 / 239; by 300 the ramp has ended and 0.5 is used.
    const float g100 = 0.5f * 101.0f / 239.0f, g200 = 0.5f * 201.0f / 239.0f;
    // The ramp adds its step once per sample, so allow for the rounding that accumulates.
    EXPECT_NEAR (left[200], g100, 1e-6f);
    EXPECT_NEAR (left[300], g100 * g200, 1e-6f);
    EXPECT_NEAR (left[400], g100 * g200 * 0.5f, 1e-6f);
}

TEST_F (StereoDelayTest, CrossTalkMovesTheFeedbackBetweenChannels)
{
    struct Case
    {
        float xtalk, left200, right200, left300, right300;
    };
    // With a cross-talk of 1, the first repeat moves wholly to the right and the second back to
    // the left; 0.5 splits each repeat evenly, halving it on both sides.
    const Case cases[] = {
        { 0.0f, 0.5f, 0.0f, 0.25f, 0.0f },
        { 1.0f, 0.0f, 0.5f, 0.25f, 0.0f },
        { 0.5f, 0.25f, 0.25f, 0.125f, 0.125f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xtalk);
        prepare (48000.0, 512, 0.5f, c.xtalk);
        run (impulse (400, 0), Signal (400, 0.0f), 100.0 / 48000.0, 100.0 / 48000.0);

        EXPECT_FLOAT_EQ (left[100], 1.0f);
        EXPECT_EQ (right[100], 0.0f);
        EXPECT_FLOAT_EQ (left[200], c.left200);
        EXPECT_FLOAT_EQ (right[200], c.right200);
        EXPECT_FLOAT_EQ (left[300], c.left300);
        EXPECT_FLOAT_EQ (right[300], c.right300);
    }
}

TEST_F (StereoDelayTest, LevelDeltaLowersOneInput)
{
    struct Case
    {
        float delta, left, right;
    };
    // A positive delta lowers the left input by that amount and a negative one lowers the right,
    // with no floor: -1.5 gives the right a level of -0.5, and 2 gives the left -1.
    const Case cases[] = {
        { 0.0f, 1.0f, 1.0f },   { 0.25f, 0.75f, 1.0f }, { -0.25f, 1.0f, 0.75f },
        { -1.5f, 1.0f, -0.5f }, { 2.0f, -1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.delta);
        prepare (48000.0, 512, 0.0f, 0.0f, c.delta);
        run (impulse (200, 0), 0.001);
        EXPECT_FLOAT_EQ (left[48], c.left);
        EXPECT_FLOAT_EQ (right[48], c.right);
    }
}

TEST_F (StereoDelayTest, LevelDeltaChangeRampsPerSample)
{
    prepare (48000.0, 512);
    set (ParamIDs::levelDelta, 1.0f); // left level 1 -> 0 over 239 samples
    run (impulse (400, 100), 0.001);

    EXPECT_NEAR (left[148], 1.0f - 101.0f / 239.0f, 1e-5f);
    EXPECT_FLOAT_EQ (right[148], 1.0f);
}

TEST_F (StereoDelayTest, FirstPrepareWithoutChangesFadesTheInputIn)
{
    // Calls the stage's prepare directly, so no values are posted first.
    delay.prepare (48000.0, 512); // level ramps start at 0 and rise over 239 samples
    run (impulse (100, 0), 0.001);
    EXPECT_FLOAT_EQ (left[48], 1.0f / 239.0f);
}

TEST_F (StereoDelayTest, DelayBelowOneSampleHasNoFeedback)
{
    prepare (48000.0, 512, 1.0f);
    // Half a sample splits the impulse evenly over samples 0 and 1; a feedback of 1 adds nothing
    // more, so the loop is off below one sample.
    run (impulse (50, 0), 0.5 / 48000.0);
    EXPECT_EQ (nonZero (left), (std::vector<int> { 0, 1 }));
    EXPECT_FLOAT_EQ (left[0], 0.5f);
    EXPECT_FLOAT_EQ (left[1], 0.5f);

    prepare (48000.0, 512, 0.5f);
    run (impulse (4, 0), 1.0 / 48000.0);
    EXPECT_EQ (left, (Signal { 0.0f, 1.0f, 0.5f, 0.25f }));
}

TEST_F (StereoDelayTest, TenSecondsIsTheLongestDelayAndNeverReadsTheCurrentBlock)
{
    prepare (48000.0, 512);
    // 480512 is 10 s at 48 kHz plus one block of 512.
    EXPECT_EQ (delay.getLength(), 480512);

    // Times beyond the limit read 10 s back; NaN and negative times read the current sample.
    struct Case
    {
        double seconds;
        int echoAt;
    };
    const Case cases[] = { { 10.0, 480000 }, { 20.0, 480000 }, { 1.0e30, 480000 }, { infTime, 480000 },
                           { nanTime, 0 },   { -1.0, 0 },      { -infTime, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        prepare (48000.0, 512, 0.9f);
        // 480600 samples reach the first 10 s echo but not its repeat at 960000, so a feedback of
        // 0.9 still leaves one non-zero sample in each case.
        run (impulse (480600, 0), c.seconds);

        // With a delay of 0 the feedback is off; at 10 s the repeat is still to come.
        EXPECT_EQ (nonZero (left), std::vector<int> { c.echoAt });
        EXPECT_EQ (left[(size_t) c.echoAt], 1.0f);
    }
}

TEST_F (StereoDelayTest, BadInputAndRunawayFeedbackStayFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (int interpolation : { 0, 1, 2 })
    {
        SCOPED_TRACE (interpolation);
        set (ParamIDs::interpolation, (float) interpolation);
        // A feedback of 2 lets the repeats grow, a level delta of -2 puts the right input at -1,
        // and a delay of 10.37 samples keeps interpolation at work.
        prepare (48000.0, 64, 2.0f, 0.3f, -2.0f);

        Signal in (20000, 0.0f);
        in[0] = nan;
        in[1] = inf;
        in[2] = -inf;
        in[3] = 3.0e38f;
        in[10] = 1.0f;
        run (in, 10.37 / 48000.0);

        float peak = 0.0f;
        for (size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << i;
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
        }
        EXPECT_GT (peak, 100.0f); // the repeats did grow
        EXPECT_LT (peak, 1.0e5f); // but stay bounded
    }
}

TEST_F (StereoDelayTest, OutOfRangeChoiceValuesAreLimited)
{
    prepare (48000.0, 512);
    set (ParamIDs::interpolation, 7.0f);
    set (ParamIDs::FxRouting, -3.0f);
    delay.takeParameterChanges();
    EXPECT_EQ (delay.getInterpolation(), 2);
    EXPECT_EQ (delay.getRouting(), 0);

    set (ParamIDs::interpolation, std::numeric_limits<float>::quiet_NaN());
    set (ParamIDs::FxRouting, 2.5f); // ties to even
    delay.takeParameterChanges();
    EXPECT_EQ (delay.getInterpolation(), 2);
    EXPECT_EQ (delay.getRouting(), 2);
}

TEST_F (StereoDelayTest, RoutingDecidesWhichRepeatsPassTheEffect)
{
    // A 1 kHz low-pass in the loop colours whatever passes the effect.
    struct Case
    {
        int routing;
        bool firstColoured, secondColoured;
    };
    const Case cases[] = { { 0, false, false }, { 1, false, true }, { 2, true, true }, { 3, false, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.routing);
        set (ParamIDs::FxRouting, (float) c.routing);
        delay.multieffect.parameterChanged (ParamIDs::LPF, 1000.0f);
        prepare (48000.0, 512, 0.5f);
        run (impulse (300, 0), 100.0 / 48000.0);

        // The first echo counts as coloured once it is no longer exactly 1, and the second once it
        // strays from 0.5 by more than 1e-4.
        EXPECT_EQ (left[100] != 1.0f, c.firstColoured);
        EXPECT_EQ (std::abs (left[200] - 0.5f) > 1e-4f, c.secondColoured);
    }
}

TEST_F (StereoDelayTest, ShorterLineAfterPrepareKeepsTheWritePositionInside)
{
    prepare (384000.0, 512);
    run (Signal (200 * 512, 0.25f), 0.001);
    EXPECT_GT (delay.getWriteIndex(), 80064);

    prepare (8000.0, 64);
    // 80064 is 10 s at 8 kHz plus one block of 64; the write index left over from the longer line
    // must now lie inside it.
    EXPECT_EQ (delay.getLength(), 80064);
    EXPECT_LT (delay.getWriteIndex(), delay.getLength());

    run (impulse (200, 0), 0.01); // 80 samples
    EXPECT_EQ (nonZero (left), std::vector<int> { 80 });
}

TEST_F (StereoDelayTest, ResetClearsTheLineButKeepsThePosition)
{
    set (ParamIDs::interpolation, 2.0f);
    prepare (48000.0, 512, 0.5f);
    run (impulse (150, 0), 100.3 / 48000.0); // echo pending in the line
    const int position = delay.getWriteIndex();

    delay.reset();
    EXPECT_EQ (delay.getWriteIndex(), position);
    run (Signal (1000, 0.0f), 100.3 / 48000.0);
    EXPECT_TRUE (nonZero (left).empty());
}

TEST_F (StereoDelayTest, EmptyBlocksUnpreparedAndReleasedLinesAreHarmless)
{
    juce::AudioBuffer<float> work (2, 16);
    juce::AudioBuffer<double> times (2, 16);
    times.clear();

    // Not prepared yet: silence.
    work.clear();
    work.setSample (0, 0, 1.0f);
    delay.write (work, 16);
    delay.read (work, times, 16);
    EXPECT_EQ (work.getMagnitude (0, 16), 0.0f);

    prepare (48000.0, 16);
    const int position = delay.getWriteIndex();
    work.setSample (0, 0, 1.0f);
    // A block of zero samples writes, reads and advances nothing: the index stays put and the
    // input sample is left as it was.
    delay.write (work, 0);
    delay.read (work, times, 0);
    delay.advanceWriteIndex (0);
    EXPECT_EQ (delay.getWriteIndex(), position);
    EXPECT_EQ (work.getSample (0, 0), 1.0f); // untouched

    delay.release();
    delay.write (work, 16);
    delay.read (work, times, 16);
    delay.advanceWriteIndex (16);
    EXPECT_EQ (work.getMagnitude (0, 16), 0.0f);

    prepare (48000.0, 16);
    run (impulse (40, 0), 0.0005); // 24 samples
    EXPECT_EQ (nonZero (left), std::vector<int> { 24 });
}
