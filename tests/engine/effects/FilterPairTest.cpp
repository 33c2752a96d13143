/*
 * Checks a pair of second-order low- and high-pass filters against closed-form responses. It
 * covers which filters are active for given cut-offs and rates, whether they run in series or in
 * parallel, and their magnitude through both the block and the per-sample path. It also covers
 * stability near half the rate, and that a filter re-entering the path starts from clean state.
 * Impulse responses of 8192 samples are turned into one-frequency spectra and compared with the
 * analogue prototypes under the bilinear warp.
 */
#include <gtest/gtest.h>

#include "engine/effects/FilterPair.h"

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;
using Complex = std::complex<double>;

// Both filters are bilinear designs of the Q = 0.5 analogue prototypes
// 1 / (s + 1)^2 and s^2 / (s + 1)^2, warped so that s = j tan(pi f / fs) / tan(pi fc / fs).
Complex warped (double f, double cutoff, double fs)
{
    // The tangent warp puts the cut-off exactly at s = j, where each pole factor (s + 1) has
    // magnitude √2. So both filters give 1/2 (−6 dB) there.
    return { 0.0, std::tan (pi * f / fs) / std::tan (pi * cutoff / fs) };
}
Complex lowPassAt (double f, double cutoff, double fs)
{
    const auto s = warped (f, cutoff, fs);
    return 1.0 / ((s + 1.0) * (s + 1.0));
}
Complex highPassAt (double f, double cutoff, double fs)
{
    const auto s = warped (f, cutoff, fs);
    return s * s / ((s + 1.0) * (s + 1.0));
}

// A single-bin discrete Fourier transform sums h[k]·e^(−j2πfk/fs) over the impulse response. It
// matches the filter's true response once the tail has decayed within the length.
Complex responseAt (const std::vector<float>& impulseResponse, double f, double fs)
{
    Complex sum;
    for (size_t k = 0; k < impulseResponse.size(); ++k)
        sum += (double) impulseResponse[k] * std::polar (1.0, -2.0 * pi * f * (double) k / fs);
    return sum;
}

constexpr int length = 8192;

// The impulse goes into both channels, but only channel 1 is read back, so this measures the block
// path's second channel. The per-sample helper below measures channel 0.
std::vector<float> blockImpulseResponse (FilterPair& pair)
{
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    pair.process (buffer, length);
    return { buffer.getReadPointer (1), buffer.getReadPointer (1) + length };
}

std::vector<float> sampleImpulseResponse (FilterPair& pair)
{
    std::vector<float> response (length);
    for (int i = 0; i < length; ++i)
        response[(size_t) i] = pair.processSample (i == 0 ? 1.0f : 0.0f, 0);
    return response;
}
}

TEST (FilterPairTest, FlagsFromTheCutoffs)
{
    struct Case
    {
        double sampleRate;
        float lowPass;
        float highPass;
        bool lowActive;
        bool highActive;
        bool parallel;
    };
    // The low-pass is active only below 20000 Hz and below half the rate. The high-pass is active
    // whenever it is above 20 Hz, even past half the rate. The two run in parallel only when both
    // are active and the low-pass cut-off lies below the high-pass one.
    const Case cases[] = {
        { 44100.0, 20000.0f, 20.0f, false, false, false }, // defaults: out of the path
        { 44100.0, 19999.0f, 20.0f, true, false, false },    { 44100.0, 20000.0f, 21.0f, false, true, false },
        { 44100.0, 1000.0f, 5000.0f, true, true, true }, // band-reject
        { 44100.0, 5000.0f, 1000.0f, true, true, false }, // band-pass
        { 44100.0, 3000.0f, 3000.0f, true, true, false }, // equal: series
        { 32000.0, 20000.0f, 20.0f, false, false, false }, // at or above half the rate: inactive
        { 32000.0, 16000.0f, 20.0f, false, false, false },   { 32000.0, 15999.0f, 20.0f, true, false, false },
        { 22050.0, 11025.0f, 20.0f, false, false, false },   { 22050.0, 11000.0f, 20.0f, true, false, false },
        { 22050.0, 20000.0f, 20000.0f, false, true, false },
    };

    for (const auto& c : cases)
    {
        // Through prepare, and through the setters after a default prepare.
        FilterPair prepared, set;
        prepared.prepare (c.sampleRate, 64, c.lowPass, c.highPass);
        set.prepare (c.sampleRate, 64, 20000.0f, 20.0f);
        set.setLowPass (c.lowPass);
        set.setHighPass (c.highPass);

        for (auto* pair : { &prepared, &set })
        {
            EXPECT_EQ (pair->isLowPassActive(), c.lowActive) << c.sampleRate << " " << c.lowPass << " " << c.highPass;
            EXPECT_EQ (pair->isHighPassActive(), c.highActive) << c.sampleRate << " " << c.lowPass << " " << c.highPass;
            EXPECT_EQ (pair->isParallel(), c.parallel) << c.sampleRate << " " << c.lowPass << " " << c.highPass;
        }
    }
}

TEST (FilterPairTest, InactivePairLeavesSamplesBitIdentical)
{
    // At 44100 Hz the default low-pass sits exactly at 20000 Hz. At 22050 and 32000 Hz it is also
    // at or above half the rate, so every rate here leaves both filters out of the path.
    for (const auto sampleRate : { 22050.0, 32000.0, 44100.0 })
    {
        FilterPair pair;
        pair.prepare (sampleRate, 64, 20000.0f, 20.0f);

        juce::Random random (1);
        juce::AudioBuffer<float> buffer (2, 64);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        juce::AudioBuffer<float> copy (buffer);

        pair.process (buffer, 64);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
            {
                ASSERT_EQ (buffer.getSample (c, i), copy.getSample (c, i));
                ASSERT_EQ (pair.processSample (copy.getSample (c, i), c), copy.getSample (c, i));
            }
    }
}

TEST (FilterPairTest, MagnitudeInSeriesAndParallel)
{
    constexpr double fs = 44100.0;
    struct Case
    {
        float lowPass;
        float highPass;
        double frequency;
    };
    // 2236 Hz is close to √(1000 × 5000) ≈ 2236.07, the middle of the band on a log scale.
    const Case cases[] = {
        { 1000.0f, 20.0f, 1000.0 }, // low-pass alone: -6 dB at its cut-off
        { 1000.0f, 20.0f, 4000.0 },   { 20000.0f, 3000.0f, 3000.0 }, // high-pass alone
        { 5000.0f, 1000.0f, 300.0 }, // series: band-pass
        { 5000.0f, 1000.0f, 2236.0 }, { 5000.0f, 1000.0f, 12000.0 },
        { 1000.0f, 5000.0f, 200.0 }, // parallel: band-reject
        { 1000.0f, 5000.0f, 2236.0 }, { 1000.0f, 5000.0f, 15000.0 },
    };

    for (const auto& c : cases)
    {
        const auto lowActive = c.lowPass < 20000.0f;
        const auto highActive = c.highPass > 20.0f;
        Complex expected { 1.0, 0.0 };
        // The expected response follows the same rule as the flags. A low-pass below the high-pass
        // adds the two responses (band-reject), any other combination multiplies them, and an
        // inactive filter contributes a gain of 1.
        if (lowActive && highActive && c.lowPass < c.highPass)
            expected = lowPassAt (c.frequency, c.lowPass, fs) + highPassAt (c.frequency, c.highPass, fs);
        else
        {
            if (lowActive)
                expected *= lowPassAt (c.frequency, c.lowPass, fs);
            if (highActive)
                expected *= highPassAt (c.frequency, c.highPass, fs);
        }

        FilterPair byBlock, bySample;
        byBlock.prepare (fs, 512, c.lowPass, c.highPass); // smaller than the block: parallel copies in chunks
        bySample.prepare (fs, 512, c.lowPass, c.highPass);

        EXPECT_NEAR (std::abs (responseAt (blockImpulseResponse (byBlock), c.frequency, fs)), std::abs (expected),
                     1.0e-4)
            << c.lowPass << " " << c.highPass << " " << c.frequency;
        EXPECT_NEAR (std::abs (responseAt (sampleImpulseResponse (bySample), c.frequency, fs)), std::abs (expected),
                     1.0e-4)
            << c.lowPass << " " << c.highPass << " " << c.frequency;
    }
}

TEST (FilterPairTest, LowPassNearHalfTheRateStaysStableAndDoesNotGrowAtNyquist)
{
    struct Case
    {
        double sampleRate;
        float lowPass;
    };
    const Case cases[] = { { 22050.0, 11024.0f }, { 22050.0, 11000.0f }, { 32000.0, 15999.0f }, { 8000.0, 3999.0f } };

    for (const auto& c : cases)
    {
        FilterPair pair;
        pair.prepare (c.sampleRate, 512, c.lowPass, 20.0f);
        ASSERT_TRUE (pair.isLowPassActive());

        // A stable filter's impulse response must have decayed below 1e-6 by its last sample. The
        // gain at half the rate may exceed 1 only by the rounding allowance.
        const auto response = sampleImpulseResponse (pair);
        EXPECT_LT (std::abs (response.back()), 1.0e-6f) << c.sampleRate << " " << c.lowPass;
        EXPECT_LE (std::abs (responseAt (response, c.sampleRate * 0.5, c.sampleRate)), 1.0 + 1.0e-4)
            << c.sampleRate << " " << c.lowPass;
    }
}

TEST (FilterPairTest, FilterLeavingThePathStartsCleanWhenItReturns)
{
    FilterPair pair, fresh;
    pair.prepare (44100.0, 64, 1000.0f, 20.0f);
    fresh.prepare (44100.0, 64, 1000.0f, 20.0f);

    // A hundred samples of 1.0 leave the low-pass state far from zero.
    for (int i = 0; i < 100; ++i)
        pair.processSample (1.0f, 0);

    // Setting the cut-off to 20000 Hz takes the low-pass out of the path. Once it is set back to
    // 1000 Hz, its first output must equal a fresh pair's exactly, so the earlier state must have
    // been cleared.
    pair.setLowPass (20000.0f);
    pair.setLowPass (1000.0f);
    EXPECT_EQ (pair.processSample (0.5f, 0), fresh.processSample (0.5f, 0));
}
