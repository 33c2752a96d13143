/*
 * Checks Asperity, which multiplies each stereo sample by one plus depth times noise. The noise is
 * uniform random values passed through two band-passes per channel. Depth is the amount to the
 * power 2.5, times 13. The filters sit at 16 Hz with Q 0.8, and each channel also takes a quarter
 * of the other channel's noise. The tests cover the depth table, the filter settings, the exact
 * gain against a reference, identity at amount zero, and seeded repeatability after reset.
 */
#include "engine/effects/Asperity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Band-pass from its textbook bilinear design, float coefficients, transposed form II.
struct ReferenceBandPass
{
    // Bilinear band-pass with n = cot(π fc / fs). Since b1 is zero and b2 is −b0, only four
    // coefficients are kept, each rounded to float.
    ReferenceBandPass (double fc, double fs, double q)
    {
        const auto n = 1.0 / std::tan (3.141592653589793 * fc / fs);
        const auto c1 = 1.0 / (1.0 + n / q + n * n);
        b0 = (float) (c1 * n / q);
        b2 = -b0;
        a1 = (float) (2.0 * c1 * (1.0 - n * n));
        a2 = (float) (c1 * (1.0 - n / q + n * n));
    }

    float process (float x)
    {
        // Transposed direct form II: s1 and s2 carry the two past states, which start at zero.
        const auto y = b0 * x + s1;
        s1 = -a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    float b0, b2, a1, a2, s1 = 0.0f, s2 = 0.0f;
};
}

TEST (AsperityTest, DepthIsAmountToThePower2Point5Times13)
{
    // Worked: 0.5^2.5 = 0.1768, × 13 = 2.2981; 0.25^2.5 = 0.03125, × 13 = 0.40625; 0.01^2.5 =
    // 1e-5, × 13 = 1.3e-4.
    const std::pair<float, float> table[] = {
        { 0.0f, 0.0f }, { 0.01f, 0.00013f }, { 0.25f, 0.40625f }, { 0.5f, 2.298097f }, { 1.0f, 13.0f }
    };
    for (const auto& [amount, depth] : table)
    {
        Asperity asperity;
        asperity.prepare (44100.0, 0);
        asperity.setAmount (amount);
        // A relative tolerance with a tiny absolute floor, so the zero row can be compared too.
        EXPECT_NEAR (asperity.getDepth(), depth, depth * 1.0e-5f + 1.0e-9f) << amount;
    }
}

TEST (AsperityTest, NoiseFiltersAreBandPassesAt16Hz)
{
    Asperity asperity;
    asperity.prepare (96000.0, 0);

    for (const auto* filter : { &asperity.getBandPassA(), &asperity.getBandPassB() })
    {
        EXPECT_EQ (filter->type, 2);
        EXPECT_EQ (filter->cutoff, 16.0);
        EXPECT_EQ (filter->q, (double) 0.8f);
        EXPECT_EQ (filter->sampleRate, 96000.0);
    }
}

TEST (AsperityTest, GainIsOnePlusDepthTimesOwnAndQuarterOfOtherNoise)
{
    constexpr double rate = 44100.0;
    constexpr juce::int64 seed = 1234;

    Asperity asperity;
    // The seed goes in before prepare, and the reference generator uses the same seed, so both
    // draw the same numbers.
    asperity.setRandomSeed (seed);
    asperity.prepare (rate, 0);
    asperity.setAmount (1.0f);

    juce::Random random (seed);
    ReferenceBandPass leftA (16.0, rate, 0.8f), leftB (16.0, rate, 0.8f);
    ReferenceBandPass rightA (16.0, rate, 0.8f), rightB (16.0, rate, 0.8f);

    float largestNoise = 0.0f;

    for (int i = 0; i < 20000; ++i)
    {
        // Left is drawn first, then right, from the one generator.
        const auto noiseLeft = leftB.process (leftA.process (2.0f * random.nextFloat() - 1.0f));
        const auto noiseRight = rightB.process (rightA.process (2.0f * random.nextFloat() - 1.0f));
        largestNoise = std::max (largestNoise, std::abs (noiseLeft));

        // Unequal inputs keep the gains of the two channels apart.
        auto l = 0.5f, r = -0.25f;
        asperity.processSample (&l, &r);
        // At amount 1 the depth is 13, and the left gain mixes its own noise with a quarter of the
        // right channel's noise.
        ASSERT_NEAR (l, (1.0f + 13.0f * (noiseLeft + 0.25f * noiseRight)) * 0.5f, 1.0e-4f) << i;
        ASSERT_NEAR (r, (1.0f + 13.0f * (noiseRight + 0.25f * noiseLeft)) * -0.25f, 1.0e-4f) << i;
    }

    EXPECT_GT (largestNoise, 0.005f); // the comparison above is not between silences
}

TEST (AsperityTest, AmountZeroPassesSamplesUnchanged)
{
    Asperity asperity;
    asperity.prepare (44100.0, 0);

    juce::Random random (3);
    for (int i = 0; i < 1000; ++i)
    {
        const auto x = random.nextFloat() * 2.0f - 1.0f;
        auto l = x, r = -x;
        asperity.processSample (&l, &r);
        ASSERT_EQ (l, x);
        ASSERT_EQ (r, -x);
    }
}

TEST (AsperityTest, SeededGeneratorsRepeatAndResetClearsTheFilters)
{
    auto render = [] (Asperity& asperity) {
        std::vector<float> out;
        for (int i = 0; i < 500; ++i)
        {
            auto l = 1.0f, r = 1.0f;
            asperity.processSample (&l, &r);
            out.push_back (l);
            out.push_back (r);
        }
        return out;
    };

    Asperity first, second;
    for (auto* a : { &first, &second })
    {
        a->setRandomSeed (99);
        a->prepare (48000.0, 0);
        a->setAmount (0.8f);
    }

    EXPECT_EQ (render (first), render (second));

    // After a reset both filters start from zero: with the generator re-seeded the
    // output repeats the first run.
    first.reset();
    first.setRandomSeed (99);
    second.setRandomSeed (99);
    // Only the first instance was reset, so the second one's filters still hold the previous run's
    // state and the outputs differ.
    EXPECT_NE (render (first), render (second));

    Asperity fresh;
    fresh.setRandomSeed (5);
    fresh.prepare (48000.0, 0);
    fresh.setAmount (0.8f);
    const auto expected = render (fresh);

    first.reset();
    first.setRandomSeed (5);
    // A fresh instance seeded with 5 is the reference. A reset instance reseeded with 5 must match
    // it exactly, which shows that reset leaves nothing in the filters.
    EXPECT_EQ (render (first), expected);
}
