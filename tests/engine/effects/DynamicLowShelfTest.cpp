/*
 * Tests the dynamic low shelf's settings derived from amount and sample rate, and its filtering.
 * The filter is a one-pole smoother whose new-sample weight falls as the windowed energy of the
 * input rises, so loud input loses treble and amount zero passes input unchanged. Each test drives
 * processSample through the in-place helper below.
 */
#include "engine/effects/DynamicLowShelf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// processSample writes its results back through the two pointers, so the copied inputs come back
// as the outputs.
std::pair<float, float> processPair (DynamicLowShelf& shelf, float left, float right)
{
    shelf.processSample (&left, &right);
    return { left, right };
}

// Steady amplitude of an alternating ±level input once the window is full.
float nyquistAmplitude (float amount, float level)
{
    DynamicLowShelf shelf;
    shelf.prepare (44100.0, 512);
    shelf.setAmount (amount);

    float last = 0.0f;
    // 4000 samples outlast the longest window, which is 882 samples at 44.1 kHz, so the last
    // output is in steady state. The right channel is fed silence.
    for (int i = 0; i < 4000; ++i)
        last = processPair (shelf, (i % 2 == 0) ? level : -level, 0.0f).first;

    return std::abs (last);
}
}

TEST (DynamicLowShelfTest, RateScaleAndSensitivity)
{
    // The scale is the rate over 44100, never below 1. For example, 96000 / 44100 = 2.1768708,
    // while 8000 and 22050 stay at 1.
    const std::pair<double, float> table[] = {
        { 8000.0, 1.0f }, { 22050.0, 1.0f }, { 44100.0, 1.0f }, { 48000.0, 1.0884354f }, { 96000.0, 2.1768708f }
    };
    for (const auto& [rate, scale] : table)
    {
        DynamicLowShelf shelf;
        shelf.prepare (rate, 512);
        shelf.setAmount (0.5f);
        EXPECT_FLOAT_EQ (shelf.getRateScale(), scale) << rate;
        EXPECT_FLOAT_EQ (shelf.getSensitivity(), 0.5f * scale * 2.0f) << rate;
    }
}

TEST (DynamicLowShelfTest, WindowShrinksFrom20msTo1Sample)
{
    // round((1 − a) × 0.02 × 44100), at least 1.
    const std::pair<float, int> table[] = { { 0.0f, 882 }, { 0.5f, 441 }, { 0.9f, 88 }, { 1.0f, 1 } };
    for (const auto& [amount, samples] : table)
    {
        DynamicLowShelf shelf;
        shelf.prepare (44100.0, 512);
        shelf.setAmount (amount);
        EXPECT_EQ (shelf.getWindowLength(), samples) << amount;
    }
}

TEST (DynamicLowShelfTest, AmountOneFollowsTheInstantaneousSample)
{
    DynamicLowShelf shelf;
    shelf.prepare (44100.0, 512);
    shelf.setAmount (1.0f);

    // g = 1 / (4x² × 2 + 1); y = g·x + (1 − g)·y₋₁.
    const auto [y0, r0] = processPair (shelf, 0.5f, 0.0f); // g = 1/3
    EXPECT_NEAR (y0, 0.5f / 3.0f, 1.0e-7f);
    EXPECT_EQ (r0, 0.0f);

    const auto y1 = processPair (shelf, -0.25f, 0.0f).first; // g = 2/3
    EXPECT_NEAR (y1, (2.0f / 3.0f) * -0.25f + (1.0f / 3.0f) * (0.5f / 3.0f), 1.0e-7f);
}

TEST (DynamicLowShelfTest, LoudSignalsLoseTrebleQuietOnesPass)
{
    // Alternating ±c has mean energy 4c², so g = 1 / (4c²·s + 1) and the one-pole's
    // gain at half the sample rate is g / (2 − g).
    struct Row
    {
        float amount, level, expected;
    };
    // For the third row: s = 1, so g = 1 / (4 × 0.0001 + 1) = 1/1.0004, and g / (2 − g) = 1/1.0008
    // ≈ 0.999200.
    const Row table[] = {
        { 1.0f, 0.5f, 0.5f * 0.2f }, // s = 2, g = 1/3
        { 0.5f, 0.5f, 0.5f / 3.0f }, // s = 1, g = 1/2
        { 0.5f, 0.01f, 0.01f * 0.999200f }, // g = 1/1.0004
        { 0.0f, 0.5f, 0.5f }, // no filtering at all
    };

    for (const auto& row : table)
        EXPECT_NEAR (nyquistAmplitude (row.amount, row.level), row.expected, row.expected * 1.0e-4f)
            << row.amount << " " << row.level;
}

TEST (DynamicLowShelfTest, AmountZeroIsExactlyTransparent)
{
    DynamicLowShelf shelf;
    shelf.prepare (44100.0, 512);

    juce::Random random (11);
    for (int i = 0; i < 2000; ++i)
    {
        const auto x = random.nextFloat() * 4.0f - 2.0f;
        const auto [l, r] = processPair (shelf, x, -x);
        ASSERT_EQ (l, x);
        ASSERT_EQ (r, -x);
    }
}

TEST (DynamicLowShelfTest, ReleaseFreesAndPrepareRestores)
{
    DynamicLowShelf shelf;
    shelf.prepare (44100.0, 512);
    shelf.setAmount (0.5f);
    // The amount set before release is kept, so the later prepare at 48 kHz derives its window
    // from 0.5 again.
    shelf.release();
    shelf.reset();

    const auto [l, r] = processPair (shelf, 0.5f, 0.5f); // unprepared: must not crash
    EXPECT_TRUE (std::isfinite (l) && std::isfinite (r));

    shelf.prepare (48000.0, 512);
    EXPECT_EQ (shelf.getWindowLength(), 480); // round(0.5 × 0.02 × 48000)
}
