/*
 * Tests MultiBiquad, whose per-channel filters get coefficients designed from a type, cut-off, Q
 * and sample rate. The tests cover each of the five designs' responses, independent channel state,
 * and agreement of the block and per-sample paths. They also cover tiny output snapping to zero,
 * clamping of out-of-range and nonsense design values, recomputation after a new sample rate, and
 * non-finite input. The helpers read the installed coefficients from the filters and evaluate the
 * transfer function from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "engine/filters/MultiBiquad.h"

namespace
{
constexpr double pi = 3.141592653589793;

// Copies the channel's coefficients into one static object and returns a pointer into it, so the
// pointer is valid only until the next call. JUCE stores the five values as b0, b1, b2, a1, a2,
// already divided by a0.
const float* coeffs (MultiBiquad& f, int channel = 0)
{
    static juce::IIRCoefficients copy;
    copy = f.filters[channel]->getCoefficients();
    return copy.coefficients;
}

// |H| of the installed coefficients at frequency hz.
double magnitudeAt (MultiBiquad& f, double hz)
{
    const float* c = coeffs (f);
    // z^-1 on the unit circle at hz, with z2 as z^-2.
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / f.sampleRate);
    const auto z2 = z1 * z1;
    // |H| = |b0 + b1 z^-1 + b2 z^-2| / |1 + a1 z^-1 + a2 z^-2|.
    return std::abs (((double) c[0] + (double) c[1] * z1 + (double) c[2] * z2)
                     / (1.0 + (double) c[3] * z1 + (double) c[4] * z2));
}

// Both poles inside the unit circle (the stability triangle).
bool isStable (MultiBiquad& f)
{
    const float* c = coeffs (f);
    const double a1 = c[3], a2 = c[4];
    // Both poles of 1 + a1 z^-1 + a2 z^-2 lie inside the unit circle exactly when |a2| < 1 and
    // |a1| < 1 + a2.
    return std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
}

bool allFinite (MultiBiquad& f)
{
    const float* c = coeffs (f);
    for (int i = 0; i < 5; ++i)
        if (! std::isfinite (c[i]))
            return false;
    return true;
}

void design (MultiBiquad& f, double rate, int type, double hz, double q)
{
    // The rate is set first, then the type, then cut-off and Q together.
    f.setSampleRate (rate);
    f.setType (type);
    f.setCutoffAndQ (hz, q);
}
}

TEST (MultiBiquadTest, FreshFilterPassesBlocksUnchangedAndZeroesSamples)
{
    MultiBiquad f;
    std::vector<float> left { 0.5f, -0.25f, 1.0f }, right { 0.1f, 0.2f, 0.3f };
    float* channels[] = { left.data(), right.data() };

    // An undesigned filter leaves blocks as they are, yet its per-sample path returns 0, as the
    // four checks below require.
    f.process (channels, 3, 2);

    EXPECT_EQ (left, (std::vector<float> { 0.5f, -0.25f, 1.0f }));
    EXPECT_EQ (right, (std::vector<float> { 0.1f, 0.2f, 0.3f }));
    EXPECT_EQ (f.processSample (0.7f, 0), 0.0f);
    EXPECT_EQ (f.processSample (-0.7f, 1), 0.0f);
}

TEST (MultiBiquadTest, ResponsesOfTheFiveTypes)
{
    const double fs = 48000.0, fc = 1000.0;
    MultiBiquad f;

    // Second-order low-pass and high-pass: gain Q at the cut-off.
    design (f, fs, 0, fc, 0.7);
    EXPECT_NEAR (magnitudeAt (f, 0.0), 1.0, 1e-5);
    // For a second-order low-pass or high-pass, |H| at the cut-off equals Q, hence 0.7.
    EXPECT_NEAR (magnitudeAt (f, fc), 0.7, 1e-5);
    EXPECT_NEAR (magnitudeAt (f, fs * 0.5), 0.0, 1e-5);

    design (f, fs, 1, fc, 0.7);
    EXPECT_NEAR (magnitudeAt (f, 0.0), 0.0, 1e-5);
    EXPECT_NEAR (magnitudeAt (f, fc), 0.7, 1e-5);
    EXPECT_NEAR (magnitudeAt (f, fs * 0.5), 1.0, 1e-5);

    // Type 2 is a band-pass: unity at the cut-off and zero at DC.
    design (f, fs, 2, fc, 0.7);
    EXPECT_NEAR (magnitudeAt (f, fc), 1.0, 1e-5);
    EXPECT_NEAR (magnitudeAt (f, 0.0), 0.0, 1e-5);

    // Type 3 is an all-pass: unit magnitude at every frequency, with b2 equal to the normalised a0
    // of 1.
    design (f, fs, 3, fc, 0.7);
    for (double hz : { 0.0, 100.0, 1000.0, 5000.0, 20000.0 })
        EXPECT_NEAR (magnitudeAt (f, hz), 1.0, 1e-5) << hz;
    EXPECT_EQ (coeffs (f)[2], 1.0f);

    // One-pole: T = 1/48000, RC = 1/1000, b0 = T/(RC+T) = 1/49, a1 = -48/49.
    design (f, fs, 4, fc, 0.7);
    EXPECT_FLOAT_EQ (coeffs (f)[0], (float) (1.0 / 49.0));
    EXPECT_FLOAT_EQ (coeffs (f)[3], (float) (-48.0 / 49.0));
    // The one-pole design uses only b0 and a1; the other three coefficients are zero.
    EXPECT_EQ (coeffs (f)[1], 0.0f);
    EXPECT_EQ (coeffs (f)[2], 0.0f);
    EXPECT_EQ (coeffs (f)[4], 0.0f);

    // Unknown types design the low-pass.
    design (f, fs, 0, fc, 0.7);
    std::vector<float> lowPass (coeffs (f), coeffs (f) + 5);
    // Type 7 is not one of the five, so the low-pass design is expected.
    design (f, fs, 7, fc, 0.7);
    EXPECT_EQ (std::vector<float> (coeffs (f), coeffs (f) + 5), lowPass);
}

TEST (MultiBiquadTest, BothChannelsGetTheDesignAndFilterIndependently)
{
    MultiBiquad f;
    design (f, 48000.0, 4, 1000.0, 0.5);
    EXPECT_EQ (std::vector<float> (coeffs (f, 0), coeffs (f, 0) + 5),
               std::vector<float> (coeffs (f, 1), coeffs (f, 1) + 5));

    // y = x/49 + (48/49) y[n-1]
    const float y0 = f.processSample (1.0f, 0);
    const float y1 = f.processSample (0.0f, 0);
    EXPECT_FLOAT_EQ (y0, 1.0f / 49.0f);
    EXPECT_FLOAT_EQ (y1, y0 * 48.0f / 49.0f);
    // Channel 1 has its own state and saw none of channel 0's samples.
    EXPECT_EQ (f.processSample (0.0f, 1), 0.0f);

    float left = 1.0f, right = 0.0f;
    // reset clears channel 0's state so processStereo starts fresh; the left channel gets 1 and
    // the right 0.
    f.reset();
    f.processStereo (&left, &right);
    EXPECT_FLOAT_EQ (left, 1.0f / 49.0f);
    EXPECT_EQ (right, 0.0f);
}

TEST (MultiBiquadTest, BlockAndSamplePathsAgree)
{
    MultiBiquad a, b;
    // Type 2 with Q 2 at 3 kHz, designed identically on both filters.
    design (a, 44100.0, 2, 3000.0, 2.0);
    design (b, 44100.0, 2, 3000.0, 2.0);

    std::vector<float> block (64);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = std::sin ((float) i * 0.3f);
    auto expected = block;
    for (auto& x : expected)
        x = b.processSample (x, 0);

    float* channels[] = { block.data() };
    // The block path on a single channel, compared with the per-sample path to within 1e-6.
    a.process (channels, (int) block.size(), 1);

    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_NEAR (block[i], expected[i], 1e-6f) << i;
}

TEST (MultiBiquadTest, TinyOutputSnapsToZeroAndFeedsBackZero)
{
    MultiBiquad f;
    // Integrator y = x + y[n-1]: the state carries the previous output.
    f.installCoefficients (juce::IIRCoefficients (1.0, 0.0, 0.0, 1.0, -1.0, 0.0));

    // Integrating 5e-9 gives 5e-9, which snaps to 0.
    EXPECT_EQ (f.processSample (5.0e-9f, 0), 0.0f);
    // Had the state kept 5e-9, this would be 1.1e-8, above the bound.
    EXPECT_EQ (f.processSample (6.0e-9f, 0), 0.0f);
    // 2e-8 is above the snap bound and passes; the state of 0 adds nothing to it.
    EXPECT_FLOAT_EQ (f.processSample (2.0e-8f, 0), 2.0e-8f);
}

TEST (MultiBiquadTest, CutoffAboveHalfTheRateIsStoredAtHalfAndStaysStable)
{
    for (double rate : { 8000.0, 22050.0, 32000.0, 44100.0, 384000.0 })
    {
        for (int type : { 0, 1, 2, 3, 4 })
        {
            MultiBiquad f;
            // For every rate listed, 20000 + rate lies above half that rate.
            design (f, rate, type, 20000.0 + rate, 0.5);
            SCOPED_TRACE (testing::Message() << rate << " Hz, type " << type);

            // The stored cut-off is exactly half the rate.
            EXPECT_EQ (f.cutoff, rate * 0.5);
            EXPECT_TRUE (allFinite (f));
            EXPECT_TRUE (isStable (f));

            // A full-scale Nyquist tone for 1 s stays bounded.
            float peak = 0.0f;
            for (int i = 0; i < (int) rate; ++i)
                peak = std::max (peak, std::abs (f.processSample ((i & 1) ? 1.0f : -1.0f, 0)));
            EXPECT_LT (peak, 10.0f);
        }
    }

    MultiBiquad lowPass;
    design (lowPass, 44100.0, 0, 30000.0, 0.5);
    EXPECT_EQ (lowPass.cutoff, 22050.0);
    // Even clamped to 22050 Hz, the low-pass still passes 1 kHz at unity within 0.001.
    EXPECT_NEAR (magnitudeAt (lowPass, 1000.0), 1.0, 1e-3);
}

TEST (MultiBiquadTest, NonsenseDesignValuesGiveStableFiniteCoefficients)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // 5 cut-offs × 5 Qs × 5 types give 125 designs, including zero, negative, NaN, infinite and
    // denormal-scale values.
    for (double hz : { 0.0, -100.0, nan, inf, 1.0e-30 })
        for (double q : { 0.5, 0.0, -1.0, nan, inf })
            for (int type : { 0, 1, 2, 3, 4 })
            {
                MultiBiquad f;
                design (f, 48000.0, type, hz, q);
                SCOPED_TRACE (testing::Message() << "hz " << hz << " q " << q << " type " << type);
                EXPECT_TRUE (allFinite (f));
                // |a2| ≤ 1 is half of the stability triangle.
                EXPECT_TRUE (std::abs (coeffs (f)[4]) <= 1.0f);
                EXPECT_TRUE (std::isfinite (f.processSample (1.0f, 0)));
            }
}

TEST (MultiBiquadTest, NewSampleRateRecomputesOnTheNextSetterEvenWithTheSameValue)
{
    MultiBiquad f, reference;
    design (f, 44100.0, 0, 1000.0, 0.5);
    f.processSample (1.0f, 0);

    f.setSampleRate (96000.0);
    // A new rate marks the design stale and clears the state, so the next input of 0 gives 0.
    EXPECT_TRUE (f.needsUpdate);
    EXPECT_EQ (f.processSample (0.0f, 0), 0.0f); // state cleared

    // The same cut-off of 1000 Hz as before still triggers a recompute, because needsUpdate is
    // set.
    f.setCutoff (1000.0);
    design (reference, 96000.0, 0, 1000.0, 0.5);
    EXPECT_FALSE (f.needsUpdate);
    EXPECT_EQ (std::vector<float> (coeffs (f), coeffs (f) + 5),
               std::vector<float> (coeffs (reference), coeffs (reference) + 5));
}

TEST (MultiBiquadTest, InstalledCoefficientsAreReplacedByTheNextSetter)
{
    MultiBiquad f, reference;
    design (f, 48000.0, 3, 2000.0, 0.5);
    design (reference, 48000.0, 3, 2000.0, 0.5);

    // b0 = 0.5 with everything else zero is a pure gain of 0.5.
    f.installCoefficients (juce::IIRCoefficients (0.5, 0.0, 0.0, 1.0, 0.0, 0.0));
    EXPECT_EQ (coeffs (f)[0], 0.5f);

    // A setter recomputes from the stored type, rate, cut-off and Q, discarding the installed
    // coefficients.
    f.setCutoff (2000.0);
    EXPECT_EQ (std::vector<float> (coeffs (f), coeffs (f) + 5),
               std::vector<float> (coeffs (reference), coeffs (reference) + 5));
}

TEST (MultiBiquadTest, NonFiniteInputDoesNotPoisonTheState)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    MultiBiquad f, reference;
    design (f, 48000.0, 0, 2000.0, 0.7);
    design (reference, 48000.0, 0, 2000.0, 0.7);

    // Per-sample path: bad samples enter as silence.
    for (float bad : { nan, inf, -inf, 3.0e38f })
        EXPECT_EQ (f.processSample (bad, 0), 0.0f);
    // Exact equality with the untouched reference shows the bad samples left nothing in the state.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (f.processSample (1.0f, 0), reference.processSample (1.0f, 0)) << i;

    // Block path.
    std::vector<float> block { 1.0f, nan, 1.0f, inf, 1.0f, 1.0f };
    float* channels[] = { block.data() };
    // reset clears the state before the block path is tried.
    f.reset();
    f.process (channels, (int) block.size(), 1);
    for (float y : block)
        EXPECT_TRUE (std::isfinite (y));
}

TEST (MultiBiquadTest, InlineStepIsJucesStepToTheBit)
{
    MultiBiquad::Stage inlined, juces;
    // Both stages get the same band-pass design.
    for (auto* stage : { &inlined, &juces })
        stage->setCoefficients (MultiBiquad::design (2, 44100.0, 1234.0, 0.7));

    // Seed 5 makes the input the same on every run.
    juce::Random random (5);
    for (int i = 0; i < 10000; ++i)
    {
        const auto x = i % 1000 < 900 ? random.nextFloat() * 2.0f - 1.0f : 0.0f; // silences reach the snap to zero
        // The two steps must agree exactly, not just within a tolerance.
        ASSERT_EQ (inlined.processRaw (x), juces.processSingleSampleRaw (x)) << i;
    }
}
