/*
 * Checks BucketBrigade, a chain of stages all set from one amount: input and output low-passes,
 * output gain, compressor, expander, saturation and fold-back. makeBucket sets the amount before
 * prepare, so every stage starts at its target, and the table lists each stage's expected value at
 * four amounts. Further tests cover the cutoff limit at half the sample rate, the output-gain ramp
 * after prepare, exact silence, and a bounded, finite peak inside a feedback loop.
 */
#include "engine/effects/BucketBrigade.h"

#include "EffectStress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
std::unique_ptr<BucketBrigade> makeBucket (double rate, float amount)
{
    // Amount first: prepare then starts every stage at its setting, without ramps.
    auto bucket = std::make_unique<BucketBrigade>();
    bucket->setAmount (amount);
    bucket->prepare (rate, 512);
    return bucket;
}

struct Row
{
    float amount;
    double inputHz, outputHz, outputQ;
    float gain;
    float compressorP, expanderP;
    float foldDrive, foldMakeup; // fold-back at √a × 0.044 + 0.04
};

// The compressor and expander exponents follow the compander's p(a) = 10^−a − 1 and p(−a), which
// at 0.5 are −0.6838 and 2.1623. At amount 1 the output cutoff is twice the input cutoff.
const Row table[] = {
    { 0.0f, 19912.127, 19912.127, 0.7, 1.06f, 0.0f, 0.0f, 0.1029126f, 9.164650f },
    { 0.01f, 18275.276, 18555.973, 0.7665655, 1.066208f, -0.0227628f, 0.0232930f, 0.1267360f, 7.352692f },
    { 0.5f, 1590.7886, 2792.8994, 2.9507243, 1.010697f, -0.6837722f, 2.1622777f, 0.3245599f, 2.650296f },
    { 1.0f, 1108.7305, 2217.4610, 4.9, 0.9531939f, -0.9f, 9.0f, 0.4526598f, 1.834749f },
};
}

TEST (BucketBrigadeTest, EveryStageFollowsTheAmount)
{
    for (const auto& row : table)
    {
        auto bucket = makeBucket (44100.0, row.amount);
        SCOPED_TRACE (row.amount);

        EXPECT_EQ (bucket->getInputFilter().type, 0);
        EXPECT_NEAR (bucket->getInputFilter().cutoff, row.inputHz, 1.0e-3);
        EXPECT_NEAR (bucket->getInputFilter().q, 0.7, 1.0e-12);
        EXPECT_EQ (bucket->getOutputFilter().type, 0);
        EXPECT_NEAR (bucket->getOutputFilter().cutoff, row.outputHz, 1.0e-3);
        EXPECT_NEAR (bucket->getOutputFilter().q, row.outputQ, 1.0e-6);

        EXPECT_NEAR (bucket->getOutputGainTarget(), row.gain, 1.0e-5f);
        EXPECT_NEAR (bucket->getCompressor().getExponent(), row.compressorP, 1.0e-5f);
        EXPECT_NEAR (bucket->getExpander().getExponent(), row.expanderP, 1.0e-4f);
        EXPECT_NEAR (bucket->getSaturation().getQuadraticTarget(), row.amount * 0.3f, 1.0e-6f);
        EXPECT_NEAR (bucket->getSaturation().getCubicTarget(), row.amount * 0.4f / 3.0f, 1.0e-6f);
        EXPECT_NEAR (bucket->getFoldback().getDriveTarget(), row.foldDrive, row.foldDrive * 1.0e-5f);
        EXPECT_NEAR (bucket->getFoldback().getMakeupTarget(), row.foldMakeup, row.foldMakeup * 1.0e-5f);
    }
}

TEST (BucketBrigadeTest, CutoffsAreLimitedToHalfTheSampleRate)
{
    // 19912.1 Hz fits from 39824.25 Hz up.
    auto slow = makeBucket (32000.0, 0.0f);
    // At 32 kHz the 19912 Hz cutoffs are held to exactly 16000 Hz.
    EXPECT_EQ (slow->getInputFilter().cutoff, 16000.0);
    EXPECT_EQ (slow->getOutputFilter().cutoff, 16000.0);

    auto fast = makeBucket (40000.0, 0.0f);
    // At 40 kHz the limit is 20000 Hz, which is above the cutoff, so the cutoff stays as it is.
    EXPECT_NEAR (fast->getInputFilter().cutoff, 19912.127, 1.0e-3);
}

TEST (BucketBrigadeTest, PrepareSnapsTheOutputGainLaterChangesRamp)
{
    BucketBrigade bucket;
    bucket.prepare (44100.0, 512);
    EXPECT_FALSE (bucket.isOutputGainRamping());

    // First sample of a small step: b0 of both low-passes (both 19912.1 Hz, Q 0.7),
    // gain 1.06, fold-back gain d·m; neutral companders and saturation at amount 0.
    const auto n = 1.0 / std::tan (3.141592653589793 * 19912.127 / 44100.0);
    // With zero state, a low-pass's first output is b0 times its input, where b0 = 1 / (1 + n/Q +
    // n²).
    const auto b0 = (float) (1.0 / (1.0 + n / 0.7 + n * n));
    auto l = 1.0e-3f, r = 1.0e-3f;
    bucket.processSample (&l, &r);
    EXPECT_NEAR (l, 1.0e-3f * b0 * b0 * 1.06f * 0.1029126f * 9.164650f, 1.0e-8f);

    // The amount is set after prepare, so the gain ramps: it is still ramping after 219 samples
    // and finishes on the 220th.
    bucket.setAmount (0.5f);
    for (int i = 0; i < 219; ++i)
    {
        l = r = 0.0f;
        bucket.processSample (&l, &r);
    }
    EXPECT_TRUE (bucket.isOutputGainRamping()); // 220 steps at 44100 Hz
    l = r = 0.0f;
    bucket.processSample (&l, &r);
    EXPECT_FALSE (bucket.isOutputGainRamping());
}

TEST (BucketBrigadeTest, SilenceStaysExactlySilent)
{
    for (auto amount : { 0.0f, 0.5f, 1.0f })
    {
        auto bucket = makeBucket (44100.0, amount);
        // 5000 zero samples at each amount must come out as exact zeros.
        for (int i = 0; i < 5000; ++i)
        {
            auto l = 0.0f, r = 0.0f;
            bucket->processSample (&l, &r);
            ASSERT_EQ (l, 0.0f);
            ASSERT_EQ (r, 0.0f);
        }
    }
}

TEST (BucketBrigadeTest, StaysUnderTheFoldbackCeilingInsideAFeedbackLoop)
{
    for (auto amount : { 0.01f, 0.5f, 1.0f })
    {
        auto bucket = makeBucket (44100.0, amount);
        const auto ceiling = effect_stress::foldbackCeiling (bucket->getFoldback());
        // Every sample must be finite, and the peak must stay at or below the ceiling the
        // fold-back stage allows.
        const auto run = effect_stress::runFeedbackLoop (*bucket, 44100.0, 20.0, 1.5f, 1.0f);
        EXPECT_TRUE (run.allFinite) << amount;
        EXPECT_LE (run.peak, ceiling) << amount;
    }
}
