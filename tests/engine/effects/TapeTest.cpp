/*
 * Tests the tape effect's mapping from one amount to its stage values and filter settings. It also
 * checks the low-pass limit at half the rate, near-unity gain at small amounts, bounded output
 * inside a feedback loop, and reuse after release. Every tape comes from makeTape, which sets the
 * random seed before prepare and the amount after it. Expected values come from settingsTable at
 * 44.1 kHz.
 */
#include "engine/effects/Tape.h"

#include "EffectStress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
struct Settings
{
    float amount;
    float depth; // a^2.5 × 13
    float drive, makeup; // Overdrive at 0.43 a
    float sensitivity; // 2 √a at 44100 Hz
    int window; // round((1 − √a) × 0.02 × 44100)
    double highPassHz, highPassQ;
    double lowPassHz, lowPassQ;
};

// Row 0.5 traced: depth 0.5^2.5 × 13 ≈ 0.1768 × 13 ≈ 2.298, sensitivity 2√0.5 ≈ 1.414, and window
// (1 − 0.7071) × 882 ≈ 258.3, which rounds to 258. The high-pass column follows 10 + 30a Hz and
// the low-pass column 20000 − 5000a Hz. At amount 1 the window formula gives 0, but the row
// expects 1.
const Settings settingsTable[] = {
    { 0.01f, 0.00013f, 0.0633009f, 15.7905f, 0.2f, 794, 10.3, 0.7160357, 19950.0, 0.7080357 },
    { 0.5f, 2.298097f, 0.1988186f, 4.678639f, 1.4142136f, 258, 25.0, 1.1535534, 17500.0, 0.7535534 },
    { 1.0f, 13.0f, 1.621247f, 0.8337182f, 2.0f, 1, 40.0, 1.6, 15000.0, 0.8 },
};

// The seed is set before prepare and the amount after it; the default 42 gives every tape in these
// tests the same seed.
std::unique_ptr<Tape> makeTape (double rate, float amount, juce::int64 seed = 42)
{
    auto tape = std::make_unique<Tape>();
    tape->setRandomSeed (seed);
    tape->prepare (rate, 512);
    tape->setAmount (amount);
    return tape;
}

// Ratio of output to input RMS for a 1 kHz sine of amplitude 0.1, after settling.
float sineGain (Tape& tape, double rate)
{
    double in = 0.0, out = 0.0;
    // One second of samples is run, but only those after the first half-second are summed, so the
    // filters' start-up transient is left out of both sums.
    for (int i = 0; i < (int) rate; ++i)
    {
        const auto x = 0.1f * (float) std::sin (2.0 * 3.141592653589793 * 1000.0 * i / rate);
        auto l = x, r = x;
        tape.processSample (&l, &r);
        if (i > (int) rate / 2)
        {
            in += (double) x * x;
            out += (double) l * l;
        }
    }
    // Both sums cover the same samples, so the square root of their ratio is the output RMS over
    // the input RMS.
    return (float) std::sqrt (out / in);
}
}

TEST (TapeTest, StagesAndFiltersFollowTheAmount)
{
    for (const auto& row : settingsTable)
    {
        auto tape = makeTape (44100.0, row.amount);
        SCOPED_TRACE (row.amount);

        EXPECT_NEAR (tape->getAsperity().getDepth(), row.depth, row.depth * 1.0e-5f);
        EXPECT_NEAR (tape->getOverdrive().getDriveTarget(), row.drive, row.drive * 2.0e-5f);
        EXPECT_NEAR (tape->getOverdrive().getMakeupTarget(), row.makeup, row.makeup * 2.0e-5f);
        EXPECT_NEAR (tape->getLowShelf().getSensitivity(), row.sensitivity, 1.0e-6f);
        EXPECT_EQ (tape->getLowShelf().getWindowLength(), row.window);

        // Type 1 is the high-pass design and type 0 the low-pass, the same numbering MultiBiquad's
        // tests use.
        EXPECT_EQ (tape->getHighPass().type, 1);
        EXPECT_NEAR (tape->getHighPass().cutoff, row.highPassHz, 1.0e-4);
        EXPECT_NEAR (tape->getHighPass().q, row.highPassQ, 1.0e-6);
        EXPECT_EQ (tape->getLowPass().type, 0);
        // The low-pass cut-off is checked to 0.01 Hz, looser than the high-pass, since its values
        // are three orders larger.
        EXPECT_NEAR (tape->getLowPass().cutoff, row.lowPassHz, 1.0e-2);
        EXPECT_NEAR (tape->getLowPass().q, row.lowPassQ, 1.0e-6);
    }
}

TEST (TapeTest, LowPassIsLimitedToHalfTheSampleRate)
{
    auto tape = makeTape (32000.0, 0.01f);
    // At 32000 Hz the 19950 Hz that amount 0.01 asks for lies above half the rate, so exactly
    // 16000 Hz is stored.
    EXPECT_EQ (tape->getLowPass().cutoff, 16000.0);

    // 96000 Hz: the low-shelf's sensitivity grows with the rate.
    auto fast = makeTape (96000.0, 1.0f);
    // 96000 / 44100 ≈ 2.1768708, so at amount 1 the sensitivity is its 44.1 kHz value of 2 scaled
    // by the rate ratio.
    EXPECT_NEAR (fast->getLowShelf().getSensitivity(), 2.0f * 2.1768708f, 1.0e-5f);
}

TEST (TapeTest, SmallAmountsAreNearlyTransparent)
{
    // Amount 0: no wander, drive × makeup ≈ 1.0013, no low-shelf, 10 Hz / 20 kHz filters.
    for (auto amount : { 0.0f, 0.01f })
    {
        auto tape = makeTape (44100.0, amount);
        // Both 0 and 0.01 must keep a 1 kHz sine within 1% of unity gain.
        EXPECT_NEAR (sineGain (*tape, 44100.0), 1.0f, 0.01f) << amount;
    }

    auto full = makeTape (44100.0, 1.0f);
    // Full amount must move the same measurement more than 5% from unity, which shows the
    // measurement can detect the effect at all.
    EXPECT_GT (std::abs (sineGain (*full, 44100.0) - 1.0f), 0.05f);
}

TEST (TapeTest, StaysBoundedInsideAFeedbackLoop)
{
    for (auto amount : { 0.01f, 0.5f, 1.0f })
    {
        auto tape = makeTape (44100.0, amount);
        // The bound is read from the tape itself before the loop runs, and the peak must stay
        // strictly below it at each amount.
        const auto bound = effect_stress::tapeCeiling (*tape);
        const auto run = effect_stress::runFeedbackLoop (*tape, 44100.0, 20.0, 1.5f, 1.0f);
        EXPECT_TRUE (run.allFinite) << amount;
        EXPECT_LT (run.peak, bound) << amount;
    }
}

TEST (TapeTest, ReleaseThenPrepareAgain)
{
    auto tape = makeTape (44100.0, 0.5f);
    tape->release();
    // Prepare at a new rate and block size after release must rebuild the rate-dependent state
    // while keeping the amount of 0.5 set before release; the window check relies on both.
    tape->prepare (96000.0, 128);

    EXPECT_EQ (tape->getLowShelf().getWindowLength(), 562); // round((1 − √0.5) × 0.02 × 96000)
    // Blocks of 128 samples match the block size given to prepare.
    const auto run = effect_stress::runBlocks (*tape, 96000.0, 0.2, 128, 1.0f);
    EXPECT_TRUE (run.allFinite);
}
