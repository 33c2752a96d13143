/*
 * Tests for the Foldback effect. They check the drive and makeup targets at full amount, and the
 * gain on tiny inputs across several amounts. They also check that loud inputs fold back to a
 * lower output that keeps its sign, and that a later change of amount has fully arrived after a
 * 220-sample ramp at 44.1 kHz. Each case prepares a fresh effect and sets the amount after
 * prepare.
 */
#include <gtest/gtest.h>

#include "engine/effects/Foldback.h"

#include <cmath>

namespace
{
// Output for a single steady input after prepare (ramps at their targets).
float foldOnce (float amount, float x)
{
    Foldback fx;
    fx.prepare (44100.0, 512);
    fx.setAmount (amount);
    float left = x, right = -x;
    fx.processSample (&left, &right);
    // Feeding the right channel the negated input checks, per sample, that the curve is odd and
    // that both channels are processed alike.
    EXPECT_EQ (right, -left);
    return left;
}
}

TEST (FoldbackTest, DriveAndMakeupAtFullAmount)
{
    Foldback fx;
    fx.prepare (44100.0, 512);
    fx.setAmount (1.0f);
    EXPECT_NEAR (fx.getDriveTarget(), 64.0128f, 1.0e-3f);
    EXPECT_NEAR (fx.getMakeupTarget(), 0.01568f, 1.0e-5f);
}

TEST (FoldbackTest, SmallInputGainFollowsTheAmount)
{
    struct Case
    {
        float amount;
        float gain;
        float tolerance;
    };
    const Case cases[] = {
        { 0.001f, 1.0f, 2.0e-3f }, { 0.13f, 0.78f, 5.0e-3f },  { 1.0f, 1.004f, 1.0e-3f },
        { 0.04f, 0.94f, 5.0e-3f }, { 0.084f, 0.83f, 5.0e-3f },
    };

    // For a tiny x the output is about d·m·x, so this ratio is roughly drive times makeup; at
    // amount 1 that is 64.0128 × 0.01568 ≈ 1.004.
    for (const auto& c : cases)
        EXPECT_NEAR (foldOnce (c.amount, 1.0e-4f) / 1.0e-4f, c.gain, c.tolerance) << c.amount;
}

TEST (FoldbackTest, LoudInputsFoldBackKeepingTheirSign)
{
    // At amount 1 the peak lies where d x^2 = 1.39, x = 0.147; beyond it the output falls as 1/x.
    const auto peak = foldOnce (1.0f, 0.147f);
    EXPECT_GT (peak, foldOnce (1.0f, 0.1f));
    EXPECT_GT (peak, foldOnce (1.0f, 0.2f));
    // At x = 2 the expectation is atan(d·x²)·m / x: atan(256.05) ≈ 1.5669, times 0.01568 and
    // halved, gives about 0.01228.
    EXPECT_NEAR (foldOnce (1.0f, 2.0f), std::atan (64.0128f * 4.0f) * 0.01568f / 2.0f, 1.0e-4f);
    EXPECT_LT (foldOnce (1.0f, -2.0f), 0.0f);
    EXPECT_EQ (foldOnce (1.0f, 0.0f), 0.0f);
}

TEST (FoldbackTest, LaterChangesArriveAfterFiveMilliseconds)
{
    Foldback fx;
    fx.prepare (44100.0, 512);
    fx.setAmount (0.5f); // from 0: jumps
    fx.setAmount (1.0f); // ramps over 220 samples

    juce::AudioBuffer<float> buffer (2, 220);
    buffer.clear();
    // The 220 silent samples, floor(44100 × 0.005), run the ramp to its end, so the next sample
    // must already use the amount-1 targets.
    fx.processBlock (buffer, 220);

    float left = 2.0f, right = -2.0f;
    fx.processSample (&left, &right);
    EXPECT_NEAR (left, std::atan (64.0128f * 4.0f) * 0.01568f / 2.0f, 1.0e-4f);
    EXPECT_EQ (right, -left);
}
