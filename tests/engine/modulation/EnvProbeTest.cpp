/*
 * Tests EnvProbe, which reads the peak of the blocks it is fed on a decibel scale and lets a held
 * peak decay over time. The constants below are readings from the mapping (20 log10 (peak) + 48) /
 * 48, so 0 dB reads 1 and the -100 dB floor reads -52 / 48. The fixture prepares for 512-sample
 * blocks at 44.1 kHz and switches the probe on. feedPeak puts one peak at the start of an
 * otherwise silent block, and feedSilence feeds zeros in a repeating pattern of block lengths.
 */
#include "engine/modulation/EnvProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int preparedBlock = 512;

// (20 log10 (peak) + 48) / 48
constexpr double fullScale = 1.0;
constexpr double plus6dB = 1.1254291648599921; // peak 2
constexpr double minus6dB = 0.8745708351400078; // peak 0.5
constexpr double silence = -1.0833333333333333; // -100 dB floor

class EnvProbeTest : public ::testing::Test
{
protected:
    EnvProbe probe;
    std::vector<float> samples = std::vector<float> (preparedBlock, 0.0f);

    void SetUp() override
    {
        probe.prepareForBlockSize (sampleRate, preparedBlock);
        probe.active = true;
    }

    void feedPeak (float peak, int n = preparedBlock)
    {
        std::fill (samples.begin(), samples.end(), 0.0f);
        samples[0] = peak;
        probe.feedFloat (samples.data(), n);
    }

    void feedSilence (int totalSamples, const std::vector<int>& blockPattern)
    {
        std::fill (samples.begin(), samples.end(), 0.0f);
        for (size_t b = 0; totalSamples > 0; ++b)
        {
            // The last block is cut to what remains, so exactly totalSamples are fed whatever the
            // pattern.
            const auto n = std::min (blockPattern[b % blockPattern.size()], totalSamples);
            probe.feedFloat (samples.data(), n);
            totalSamples -= n;
        }
    }
};
} // namespace

TEST_F (EnvProbeTest, ReadsTheBlockPeakOnADecibelScale)
{
    const struct
    {
        float peak;
        double reading;
    } cases[] = {
        { 1.0f, fullScale }, { 2.0f, plus6dB }, { 0.5f, minus6dB }, { -0.5f, minus6dB }, { 0.0f, silence },
    };

    for (const auto& c : cases)
    {
        EnvProbe fresh;
        fresh.prepareForBlockSize (sampleRate, preparedBlock);
        fresh.active = true;
        std::vector<float> block (64, 0.0f);
        // The peak sits mid-block and may be negative: -0.5 and 0.5 must read the same.
        block[10] = c.peak;
        fresh.feedFloat (block.data(), (int) block.size());
        EXPECT_NEAR (fresh.getValue(), c.reading, 1.0e-7) << "peak " << c.peak;
    }
}

TEST_F (EnvProbeTest, BlockBetweenMinusHalfAndAQuarterReadsMinusSixDecibels)
{
    const double block[] = { -0.5, 0.1, 0.25, -0.2 };
    // The largest magnitude, 0.5 from the -0.5 sample, sets the reading.
    probe.feed (block, 4);
    EXPECT_NEAR (probe.getValue(), minus6dB, 1.0e-9);
}

TEST_F (EnvProbeTest, PeakHalvesEveryPointTwoSecondsWhateverTheBlockLengths)
{
    // 0.2 s at 44.1 kHz is 8820 samples, in prepared blocks or any others.
    const std::vector<int> patterns[] = { { preparedBlock }, { 441 }, { 64 }, { 1 }, { 17, 512, 3, 100 } };

    for (const auto& pattern : patterns)
    {
        // Each pattern starts from the floor so the previous pattern's peak does not count.
        probe.resetPeak();
        feedPeak (1.0f, pattern.front());
        feedSilence (8820, pattern);
        EXPECT_NEAR (probe.getValue(), minus6dB, 1.0e-6) << "first block length " << pattern.front();

        feedSilence (8820, pattern);
        // A second 0.2 s halves it again: 0.25 reads (-12.04 + 48) / 48, about 0.749.
        EXPECT_NEAR (probe.getValue(), (20.0 * std::log10 (0.25) + 48.0) / 48.0, 1.0e-6);
    }
}

TEST_F (EnvProbeTest, HigherPeakReplacesTheHeldOneLowerDoesNot)
{
    feedPeak (0.5f);
    feedPeak (1.0f);
    EXPECT_NEAR (probe.getValue(), fullScale, 1.0e-9);

    // The held 1.0 has decayed for only 512 samples, 2^(-512 / 8820) ≈ 0.961 or about -0.35 dB.
    // That reads about 0.993, where a held 0.25 would read 0.625.
    feedPeak (0.25f);
    EXPECT_GT (probe.getValue(), 0.99);
}

TEST_F (EnvProbeTest, SilenceFallsToTheFloorAndResetForgetsThePeak)
{
    feedPeak (1.0f);
    // Ten seconds are fifty halvings, about -301 dB, far under the floor, so the reading sits
    // exactly on it.
    feedSilence (10 * (int) sampleRate, { preparedBlock });
    EXPECT_DOUBLE_EQ (probe.getValue(), silence);

    feedPeak (1.0f);
    probe.resetPeak();
    EXPECT_DOUBLE_EQ (probe.getValue(), silence);
}

TEST_F (EnvProbeTest, NonFiniteOrEmptyBlocksLeaveAFiniteReading)
{
    feedPeak (0.5f);
    feedPeak (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isfinite (probe.getValue()));
    feedPeak (std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isfinite (probe.getValue()));

    const auto before = probe.getValue();
    // A zero-length block must leave the reading where it was.
    probe.feedFloat (samples.data(), 0);
    EXPECT_EQ (probe.getValue(), before);
}
