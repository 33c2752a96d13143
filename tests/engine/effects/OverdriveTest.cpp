/*
 * Tests for Overdrive, a scaled arctangent curve. They check the drive and makeup targets against
 * the formulas in Levels, and the static curve at its clip level and near zero. They also check
 * that a change of amount jumps when coming from 0 and otherwise ramps over 220 samples, and that
 * amounts outside 0..1, including NaN, still give finite output.
 */
#include "engine/effects/Overdrive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Levels
{
    float amount;
    float drive; // 10^((a^1.5 × 100 − 24) / 20)
    float makeup; // 1 / (atan(drive) × (√2·a + 1 − a))
};

float processOne (Overdrive& od, float x)
{
    // Opposite samples on the two channels; FLOAT_EQ allows a few ULPs rather than requiring exact
    // negation.
    auto l = x, r = -x;
    od.processSample (&l, &r);
    EXPECT_FLOAT_EQ (l, -r);
    return l;
}
}

TEST (OverdriveTest, DriveAndMakeupFollowTheAmount)
{
    // Worked: at a = 1 the drive is 10^((100 − 24)/20) = 6309.57. At a = 0 it is 10^(−24/20) ≈
    // 0.0631, with makeup 1/atan(0.0631) ≈ 15.87.
    const Levels table[] = {
        { 0.0f, 0.0630957f, 15.8699f }, { 0.0043f, 0.0633009f, 15.7905f }, // Tape at amount 0.01
        { 0.43f, 1.62125f, 0.833718f }, // Tape at amount 1
        { 0.5f, 3.69630f, 0.634042f }, // Tube at amount 1
        { 1.0f, 6309.57f, 0.450204f },
    };

    for (const auto& row : table)
    {
        Overdrive od;
        od.prepare (44100.0, 512);
        od.setAmount (row.amount);
        EXPECT_NEAR (od.getDriveTarget(), row.drive, row.drive * 2.0e-5f) << row.amount;
        EXPECT_NEAR (od.getMakeupTarget(), row.makeup, row.makeup * 2.0e-5f) << row.amount;
    }
}

TEST (OverdriveTest, StaticCurveIsScaledArctangent)
{
    Overdrive od;
    od.prepare (44100.0, 512);
    od.setAmount (1.0f);

    // Near-hard clipping at ±π/2 × 0.4502 ≈ 0.7072; small inputs get drive × makeup.
    EXPECT_NEAR (processOne (od, 10.0f), 0.70717f, 1.0e-4f);
    // Drive × makeup = 6309.57 × 0.450204 ≈ 2840.59, so the output is about 0.0028, checked to
    // within 1e-6.
    EXPECT_NEAR (processOne (od, 1.0e-6f), 1.0e-6f * 2840.59f, 1.0e-6f);
    EXPECT_EQ (processOne (od, 0.0f), 0.0f);

    Overdrive gentle;
    gentle.prepare (44100.0, 512);
    gentle.setAmount (0.0043f);
    // At this amount drive × makeup ≈ 0.0633 × 15.79 ≈ 1.0, and atan stays almost linear, so 0.1
    // comes out within 0.2 percent.
    EXPECT_NEAR (processOne (gentle, 0.1f), 0.1f, 0.1f * 2.0e-3f);
}

TEST (OverdriveTest, SwitchingOnFromZeroJumpsLaterChangesRampOver5ms)
{
    Overdrive od;
    od.prepare (44100.0, 512);
    od.setAmount (0.5f);
    // The first amount set from 0 lands on its targets without a ramp.
    EXPECT_FALSE (od.isRamping());
    EXPECT_NEAR (processOne (od, 0.2f), std::atan (3.69630f * 0.2f) * 0.634042f, 1.0e-5f);

    od.setAmount (1.0f);
    // After 219 of the 220 steps the ramp is still running; the 220th sample ends it.
    for (int i = 0; i < 219; ++i)
        processOne (od, 0.1f);
    EXPECT_TRUE (od.isRamping()); // floor(44100 × 0.005f) = 220 steps
    processOne (od, 0.1f);
    EXPECT_FALSE (od.isRamping());
}

TEST (OverdriveTest, BlockPathFollowsTheRampWhileItMoves)
{
    Overdrive od;
    od.prepare (44100.0, 512);
    od.setAmount (0.5f);
    od.setAmount (1.0f); // ramps from drive 3.7 to 6310

    juce::AudioBuffer<float> buffer (2, 1);
    buffer.setSample (0, 0, 0.01f);
    buffer.setSample (1, 0, 0.01f);
    od.processBlock (buffer, 1);

    // One step of 220 from the old values, not the new ones.
    const auto drive = 3.69630f + (6309.57f - 3.69630f) / 220.0f;
    const auto makeup = 0.634042f + (0.450204f - 0.634042f) / 220.0f;
    EXPECT_NEAR (buffer.getSample (0, 0), std::atan (drive * 0.01f) * makeup, 1.0e-4f);
}

TEST (OverdriveTest, OutOfRangeAmountsStayFinite)
{
    // Negative, above-range and NaN amounts; only finiteness of the output is checked, not its
    // value.
    for (auto amount : { -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        Overdrive od;
        od.prepare (44100.0, 512);
        od.setAmount (amount);
        EXPECT_TRUE (std::isfinite (processOne (od, 0.5f))) << amount;
    }
}
