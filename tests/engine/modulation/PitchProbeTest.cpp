/*
 * Tests PitchProbe, which is fed delay times in seconds and reports how fast they change in
 * seconds per second. Within a block and across the join of consecutive blocks the difference
 * between samples is counted; after prepare or reactivation, the first block's own first sample
 * serves as the previous value.
 */
#include "engine/modulation/PitchProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Delay time in seconds, starting at start and changing by slope seconds per second.
std::vector<double> ramp (double start, double slope, int offset = 0)
{
    std::vector<double> block (blockSize);
    for (int i = 0; i < blockSize; ++i)
        block[(size_t) i] = start + slope * (offset + i) / sampleRate;
    return block;
}

class PitchProbeTest : public ::testing::Test
{
protected:
    PitchProbe probe;

    void SetUp() override
    {
        probe.prepare (sampleRate);
        probe.active = true;
    }

    void feed (const std::vector<double>& block) { probe.feed (block.data(), (int) block.size()); }
};
} // namespace

TEST_F (PitchProbeTest, ReadsTheRateOfChangeOfTheDelayTime)
{
    const struct
    {
        double slope;
    } cases[] = { { 1.0 }, { 0.0 }, { -0.5 } };

    for (const auto& c : cases)
    {
        probe.prepare (sampleRate);
        feed (ramp (0.25, c.slope));
        // The second block is read across its join with the first, so a seamless ramp must still
        // give exactly its slope.
        feed (ramp (0.25, c.slope, blockSize));
        EXPECT_NEAR (probe.getValue(), c.slope, 1.0e-9) << "slope " << c.slope;
    }
}

TEST_F (PitchProbeTest, FirstBlockAfterPrepareStartsFromItsOwnFirstSample)
{
    // A delay of 0.25 s against the zero of prepare would read a pitch of about 23.
    feed (ramp (0.25, 1.0));
    EXPECT_NEAR (probe.getValue(), 1.0, 1.0e-9);

    feed (std::vector<double> (blockSize, 0.5));
    // The jump from the last ramp sample, 0.25 + 511/48000, to 0.5 is spread over the block's 512
    // samples, about 22.4.
    EXPECT_NEAR (probe.getValue(), (0.5 - (0.25 + 511.0 / sampleRate)) / blockSize * sampleRate, 1.0e-9)
        << "a jump while fed counts";
}

TEST_F (PitchProbeTest, FirstBlockAfterReactivationStartsFromItsOwnFirstSample)
{
    feed (std::vector<double> (blockSize, 0.1));
    probe.active = false;
    feed (std::vector<double> (blockSize, 0.3));
    probe.active = true;
    feed (std::vector<double> (blockSize, 0.5));
    // Reactivation drops the 0.1 of before, so the constant 0.5 block compares only with itself
    // and reads 0.
    EXPECT_EQ (probe.getValue(), 0.0);
}

TEST_F (PitchProbeTest, SingleSampleFirstBlockReadsZero)
{
    const double one = 0.7;
    // A single sample after prepare has nothing to differ from, so the value is 0.
    probe.feed (&one, 1);
    EXPECT_EQ (probe.getValue(), 0.0);

    const double next = 0.7 + 2.0 / sampleRate;
    probe.feed (&next, 1);
    // The next one-sample block differs by 2/48000 over one sample, which is 2 seconds per second.
    EXPECT_NEAR (probe.getValue(), 2.0, 1.0e-6);
}
