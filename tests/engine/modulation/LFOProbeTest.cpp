/*
 * Tests LFOProbe's reading of a block. The expected values match the midpoint between the block's
 * lowest and highest sample: -0.2 and 0.6 give 0.2, and the sine's 0 and 1 give 0.5.
 */
#include "engine/modulation/LFOProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (LFOProbeTest, ReadsTheMidpointOfTheBlock)
{
    std::vector<double> sine (480);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5 + 0.5 * std::sin (6.283185307179586 * (double) i / (double) sine.size());

    const struct
    {
        std::vector<double> block;
        double reading;
    } cases[] = {
        { std::vector<double> (64, 0.3), 0.3 },
        { sine, 0.5 },
        { { -0.2, 0.6, 0.1 }, 0.2 },
    };

    for (const auto& c : cases)
    {
        LFOProbe probe;
        probe.prepare (48000.0);
        probe.active = true;
        probe.feed (c.block.data(), (int) c.block.size());
        EXPECT_NEAR (probe.getValue(), c.reading, 1.0e-12);
    }
}

TEST (LFOProbeTest, EmptyBlockKeepsTheLastReading)
{
    // No prepare call: a default probe with active set is fed and read as it stands.
    LFOProbe probe;
    probe.active = true;
    const double block[] = { 0.2, 0.4 };
    probe.feed (block, 2);
    probe.feed (block, 0);
    EXPECT_NEAR (probe.getValue(), 0.3, 1.0e-12);
}
