/*
 * Tests OnePoleSmoother one behaviour at a time. It covers the exponential coefficient, the
 * straight linear ramp, the corner stage that rounds the ramp, mode switches mid-glide, guards
 * against bad glide times and non-finite input, release, and smoothers taking turns with one set
 * of histories. The fixture prepares at 48 kHz and feeds constant stereo buffers, which process
 * filters in place. At that rate a 0.5 s glide is 24000 samples, the length most tests use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/filters/OnePoleSmoother.h"

namespace
{
// Two channels of one value; process overwrites them with the smoothed output.
juce::AudioBuffer<double> constant (double value, int numSamples)
{
    juce::AudioBuffer<double> buffer (2, numSamples);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
    return buffer;
}

struct OnePoleSmootherTest : testing::Test
{
    static constexpr double rate = 48000.0;
    OnePoleSmoother smoother;

    void prepare (double glide, double ratio, bool linear)
    {
        smoother.prepare (rate);
        smoother.setGlide (glide, ratio);
        smoother.setLinear (linear);
    }

    // Feeds a constant for numSamples and returns the last output of channel 0.
    double hold (double value, int numSamples)
    {
        auto buffer = constant (value, numSamples);
        smoother.process (buffer, numSamples);
        // numSamples must be at least 1, or the index read is -1.
        return buffer.getSample (0, numSamples - 1);
    }
};
}

TEST_F (OnePoleSmootherTest, ExponentialGlideReachesAbout99PercentAfterTheGlideTime)
{
    prepare (0.5, 0.0, false); // ratio 0: the corner stage passes
    // The expected coefficient is 1 / (glide × rate / 5 + 1): 0.5 s at 48 kHz gives 1 / 4801, so
    // 24000 samples bring the output to about 1 - e^-5.
    EXPECT_DOUBLE_EQ (smoother.getCoefficient(), 1.0 / (0.5 * rate / 5.0 + 1.0));

    const double afterGlide = hold (1.0, 24000);
    EXPECT_NEAR (afterGlide, 1.0 - std::exp (-5.0), 2e-4); // 99.33 %
}

TEST_F (OnePoleSmootherTest, LinearGlideIsAStraightRampOfTheGlideTime)
{
    prepare (0.5, 0.0, true);

    auto buffer = constant (1.0, 24000);
    smoother.process (buffer, 24000);
    // Sample i of the ramp reads (i + 1) / 24000. Sample 11999 is 12000 / 24000, and sample 5999
    // on the right channel is 6000 / 24000.
    EXPECT_NEAR (buffer.getSample (0, 11999), 0.5, 1e-9); // midpoint at half the glide time
    EXPECT_NEAR (buffer.getSample (1, 5999), 0.25, 1e-9);
    EXPECT_NEAR (buffer.getSample (0, 23999), 1.0, 1e-9);
}

TEST_F (OnePoleSmootherTest, CornerStageRoundsBothEndsOfTheRamp)
{
    prepare (0.5, 0.25, true); // ramp 24000 samples, corners 6000 samples

    auto buffer = constant (1.0, 30000);
    smoother.process (buffer, 30000);

    // Curving up at the start (quadratic), straight in the middle, settled at g * (1 + ratio).
    EXPECT_NEAR (buffer.getSample (0, 2999), (3000.0 * 3001.0 / 2.0) / (24000.0 * 6000.0), 1e-9);
    // Midway the corner stage no longer bends the ramp, so one sample's step equals the ramp's 1 /
    // 24000.
    const double slope = buffer.getSample (0, 15000) - buffer.getSample (0, 14999);
    EXPECT_NEAR (slope, 1.0 / 24000.0, 1e-9);
    // Ramp and corners together last 24000 + 6000 samples, so sample 29998 is at the target.
    EXPECT_NEAR (buffer.getSample (0, 29998), 1.0, 1e-9);
}

TEST_F (OnePoleSmootherTest, SwitchingToExponentialContinuesFromTheLastOutput)
{
    prepare (0.5, 0.0, true);
    const double last = hold (1.0, 6000); // a quarter of the way up
    EXPECT_NEAR (last, 0.25, 1e-9);

    // The switch happens between blocks. The next exponential step must start from 0.25, the last
    // output, not from the input.
    smoother.setLinear (false);
    const double k = smoother.getCoefficient();
    auto buffer = constant (1.0, 1);
    smoother.process (buffer, 1);
    EXPECT_NEAR (buffer.getSample (0, 0), k * 1.0 + (1.0 - k) * last, 1e-12);
}

TEST_F (OnePoleSmootherTest, SwitchingToLinearRestartsFromTheStaleHistory)
{
    prepare (0.5, 0.0, true);
    hold (0.0, 100);
    smoother.setLinear (false);
    // 96000 samples are four glide times at the exponential rate, enough to bring the output close
    // to 1 before the switch back.
    hold (1.0, 96000);
    smoother.setLinear (true);

    // The linear stage still holds zeros: it ramps up again from 1/N.
    EXPECT_NEAR (hold (1.0, 1), 1.0 / 24000.0, 1e-12);
}

TEST_F (OnePoleSmootherTest, ZeroNegativeOrNanGlideLeavesTheCurveUnchanged)
{
    // -5 / rate is a negative glide five samples long. Each value must give coefficient 1, so the
    // output equals the input from the first sample whatever the ratio.
    for (double glide : { 0.0, -1.0, -5.0 / rate, std::numeric_limits<double>::quiet_NaN() })
    {
        prepare (glide, 0.25, false);
        EXPECT_EQ (smoother.getCoefficient(), 1.0) << glide;
        EXPECT_EQ (hold (0.3, 4), 0.3) << glide;
    }
}

TEST_F (OnePoleSmootherTest, NonFiniteInputKeepsTheOutputFinite)
{
    for (bool linear : { false, true })
    {
        // A 10 ms glide leaves the NaN on the left and the -inf on the right, both at sample 10,
        // 1990 samples of this block to wash out.
        prepare (0.01, 0.25, linear);
        auto buffer = constant (1.0, 2000);
        buffer.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
        buffer.setSample (1, 10, -std::numeric_limits<double>::infinity());
        smoother.process (buffer, 2000);

        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < 2000; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << linear << " " << c << " " << i;
            // hold reads channel 0 only and runs once per pass of the channel loop, on the same
            // smoother: 4000 more samples of 1.0 must come within 1e-3.
            EXPECT_NEAR (hold (1.0, 4000), 1.0, 1e-3);
        }
    }
}

TEST_F (OnePoleSmootherTest, ReleasedSmootherIsHarmlessUntilPreparedAgain)
{
    prepare (0.5, 0.25, true);
    hold (1.0, 100);
    // After release, process must pass the input through unchanged, and a zero-length call must
    // leave it alone.
    smoother.release();

    auto buffer = constant (0.5, 8);
    smoother.process (buffer, 8);
    smoother.process (buffer, 0);
    EXPECT_EQ (buffer.getSample (0, 7), 0.5);

    // Preparing again must start the ramp from zero: 12000 of 24000 samples give 0.5, so nothing
    // fed before release counts.
    prepare (0.5, 0.0, true);
    EXPECT_NEAR (hold (1.0, 12000), 0.5, 1e-9);
}

// Smoothers taking turns with one set of histories give what each gives with its own, as long as
// each sets its glide before it runs again after another.
TEST (OnePoleSmootherSharingTest, TakingTurnsWithSharedHistoriesMatchesOwnHistories)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    // One SharedHistories serves both shared smoothers and is prepared at the same rate before
    // they are.
    OnePoleSmoother::SharedHistories histories;
    histories.prepare (rate);

    OnePoleSmoother shared[2], own[2];
    for (int k = 0; k < 2; ++k)
    {
        shared[k].prepare (rate, histories);
        own[k].prepare (rate);
    }

    // Turns of different lengths; the glide mode switches while a smoother waits for its turn.
    struct Turn
    {
        int smoother, blocks;
        double glide, ratio;
        bool linear;
    };
    const Turn turns[] = { { 0, 9, 0.05, 0.5, true },  { 1, 4, 0.02, 0.25, true }, { 0, 5, 0.05, 0.5, false },
                           { 1, 7, 0.03, 1.0, false }, { 0, 6, 0.04, 0.5, true },  { 1, 3, 0.02, 0.3, true } };

    juce::Random random (3);
    for (const auto& turn : turns)
    {
        // Both groups get the same glide and mode at every turn. The shared pair relies on that
        // call before each turn, as the comment above the test requires.
        for (auto* group : { shared, own })
        {
            group[turn.smoother].setGlide (turn.glide, turn.ratio);
            group[turn.smoother].setLinear (turn.linear);
        }

        for (int b = 0; b < turn.blocks; ++b)
        {
            // Each block is a ramp of 0.01 per sample with a random offset up to 100, plus 1 on
            // the right channel, so the other smoother's histories hold values unlike this one's.
            const auto target = 100.0 * random.nextDouble();
            juce::AudioBuffer<double> a (2, block), b2 (2, block);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block; ++i)
                    a.setSample (c, i, target + c + 0.01 * i);
            b2.makeCopyOf (a);

            shared[turn.smoother].process (a, block);
            own[turn.smoother].process (b2, block);

            // Compared for exact equality, not within a tolerance.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block; ++i)
                    ASSERT_EQ (a.getSample (c, i), b2.getSample (c, i)) << "smoother " << turn.smoother << " at " << i;
        }
    }
}
