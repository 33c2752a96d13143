/*
 * Checks BBSaturation, whose curve is y = x − q x² − c x³ inside ±1 and a straight tangent line
 * outside, with q = 0.3 a and c = 0.4 a / 3 for amount a. The tests cover the coefficients, worked
 * shape values, a smooth joint at ±1, identity at zero, and the 5 ms ramp that prepare skips.
 */
#include "engine/effects/BBSaturation.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (BBSaturationTest, CoefficientsFollowTheAmount)
{
    // q = 2.4a / 8, c = 2.4a / 18.
    const float table[][3] = { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.15f, 0.0666667f }, { 1.0f, 0.3f, 0.1333333f } };
    for (const auto& row : table)
    {
        BBSaturation saturation;
        saturation.prepare (44100.0, 0);
        saturation.setAmount (row[0]);
        EXPECT_NEAR (saturation.getQuadraticTarget(), row[1], 1.0e-6f) << row[0];
        EXPECT_NEAR (saturation.getCubicTarget(), row[2], 1.0e-6f) << row[0];
    }
}

TEST (BBSaturationTest, ShapeAtFullAmount)
{
    const auto q = 0.3f, c = 0.4f / 3.0f;
    // Inside ±1, an input of 0.5 gives 0.5 − 0.3 × 0.25 − 0.1333 × 0.125. Outside, the line
    // continues from the value and slope at the edge.
    const std::pair<float, float> table[] = {
        { 0.0f, 0.0f },
        { 0.5f, 0.5f - 0.075f - 0.0166667f },
        { -0.5f, -0.5f - 0.075f + 0.0166667f },
        { 1.0f, 1.0f - q - c }, // 0.5666667
        { 2.0f, 0.5666667f }, // slope 1 − 2q − 3c = 0 at a = 1
        { -1.0f, -1.0f - q + c }, // −1.1666667
        { -2.0f, -2.4f - 0.2666667f + 0.3f }, // slope 1 + 2q − 3c = 1.2
    };
    for (const auto& [x, y] : table)
        EXPECT_NEAR (BBSaturation::shape (x, q, c), y, 1.0e-6f) << x;
}

TEST (BBSaturationTest, TangentLinesJoinWithoutStepOrKink)
{
    for (auto q : { 0.0f, 0.15f, 0.3f })
    {
        // c = 4q/9 keeps the same ratio as the amount mapping, 0.1333 : 0.3.
        const auto c = q * 4.0f / 9.0f;
        for (auto edge : { -1.0f, 1.0f })
        {
            const auto h = 1.0e-3f;
            const auto inside = BBSaturation::shape (edge * (1.0f - h), q, c);
            const auto outside = BBSaturation::shape (edge * (1.0f + h), q, c);
            const auto at = BBSaturation::shape (edge, q, c);
            // Equal steps on both sides of the edge mean there is neither a jump nor a change of
            // slope there.
            EXPECT_NEAR (outside - at, at - inside, 1.0e-5f) << q << " " << edge;
        }
    }
}

TEST (BBSaturationTest, AmountZeroIsIdentity)
{
    BBSaturation saturation;
    saturation.prepare (44100.0, 0);

    for (auto x : { -3.0f, -1.0f, -0.3f, 0.0f, 0.7f, 1.0f, 5.0f })
    {
        auto l = x, r = -x;
        saturation.processSample (&l, &r);
        EXPECT_EQ (l, x);
        EXPECT_EQ (r, -x);
    }
}

TEST (BBSaturationTest, PrepareSnapsLaterChangesRampOver5ms)
{
    BBSaturation saturation;
    saturation.prepare (44100.0, 0);
    saturation.setAmount (1.0f);
    EXPECT_TRUE (saturation.isRamping());
    // A second prepare ends the pending ramp and takes the target at once.
    saturation.prepare (48000.0, 0);
    EXPECT_FALSE (saturation.isRamping());

    auto l = 1.0f, r = 1.0f;
    saturation.processSample (&l, &r);
    EXPECT_NEAR (l, 0.5666667f, 1.0e-6f); // full shape at once, no ramp from 0

    // A change after prepare ramps (no first-use jump): 220 steps at 44100 Hz.
    BBSaturation fromZero;
    fromZero.prepare (44100.0, 0);
    fromZero.setAmount (1.0f);
    for (int i = 0; i < 220; ++i)
    {
        l = r = 1.0f;
        fromZero.processSample (&l, &r);
        if (i == 0)
        {
            // On the first step both coefficients are 1/220 of their targets, so an input of 1
            // maps to 1 − (q + c)/220.
            EXPECT_NEAR (l, 1.0f - (0.3f + 0.1333333f) / 220.0f, 1.0e-6f);
        }
    }
    EXPECT_FALSE (fromZero.isRamping());
    EXPECT_NEAR (l, 0.5666667f, 1.0e-6f);
}
