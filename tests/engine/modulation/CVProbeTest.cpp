/*
 * Tests CVProbe's reading of a block's extreme value: the maximum by default, or the minimum after
 * setUseMinimum (true), which is called before prepare. The double and float feeds must give the
 * same reading for the same block.
 */
#include "engine/modulation/CVProbe.h"

#include <gtest/gtest.h>

TEST (CVProbeTest, PrepareStartsAtOneInMinimumModeAndZeroInMaximumMode)
{
    CVProbe maximum, minimum;
    minimum.setUseMinimum (true);
    maximum.prepare (44100.0);
    minimum.prepare (44100.0);
    EXPECT_EQ (maximum.getValue(), 0.0);
    EXPECT_EQ (minimum.getValue(), 1.0);
}

TEST (CVProbeTest, ReadsTheBlockMaximumOrMinimum)
{
    const double block[] = { 0.25, 0.75, -0.5, 0.5 };
    const float floatBlock[] = { 0.25f, 0.75f, -0.5f, 0.5f };

    for (const bool useMinimum : { false, true })
    {
        CVProbe probe;
        probe.setUseMinimum (useMinimum);
        probe.prepare (44100.0);
        // The probe is switched on by hand before it is fed.
        probe.active = true;
        const auto expected = useMinimum ? -0.5 : 0.75;

        probe.feed (block, 4);
        EXPECT_EQ (probe.getValue(), expected);

        probe.feed (block, 0);
        EXPECT_EQ (probe.getValue(), 0.0) << "an empty block reads 0";

        probe.feedFloat (floatBlock, 4);
        EXPECT_EQ (probe.getValue(), expected);
    }
}
