/*
 * Checks how the downsampler turns its amount into a hold factor, and how it passes one sample in
 * each factor and holds it, with its count carried from one block to the next.
 */
#include <gtest/gtest.h>

#include "engine/effects/Downsampler.h"

#include <limits>

TEST (DownsamplerTest, FactorFollowsTheAmountWithTiesToEven)
{
    struct Case
    {
        float amount;
        int factor;
    };
    // The factor is the amount times 99, rounded half to even, plus one, and kept within 1 to 100.
    // A negative or NaN amount gives 1.
    const Case cases[] = {
        { 0.0f, 1 },   { 0.004f, 1 }, // 0.396 rounds to 0
        { 0.5f, 51 }, // 49.5 rounds to the even 50
        { 0.52f, 52 }, // 51.48
        { 1.0f, 100 }, { 2.0f, 100 }, { -1.0f, 1 }, { std::numeric_limits<float>::quiet_NaN(), 1 },
    };

    for (const auto& c : cases)
    {
        Downsampler fx;
        fx.prepare (44100.0, 512);
        fx.setAmount (c.amount);
        EXPECT_EQ (fx.getFactor(), c.factor) << "amount " << c.amount;
    }
}

TEST (DownsamplerTest, OneSampleInFactorPassesAndIsHeldAcrossBlocks)
{
    Downsampler fx;
    fx.prepare (44100.0, 512);
    fx.setAmount (2.0f / 99.0f); // factor 3

    // Blocks of 2 and 4 samples: the counter carries on between them.
    juce::AudioBuffer<float> first (2, 2), second (2, 4);
    for (int i = 0; i < 2; ++i)
        first.setSample (0, i, float (i + 1)), first.setSample (1, i, -float (i + 1));
    for (int i = 0; i < 4; ++i)
        second.setSample (0, i, float (i + 3)), second.setSample (1, i, -float (i + 3));

    fx.processBlock (first, 2);
    fx.processBlock (second, 4);

    // The held value starts at 0, and every third sample is taken, starting with the third. Inputs
    // 1 and 2 give 0, input 3 is held over inputs 4 and 5, and input 6 is the next one taken.
    const float expectedLeft[] = { 0, 0, 3, 3, 3, 6 };
    for (int i = 0; i < 6; ++i)
    {
        const auto left = i < 2 ? first.getSample (0, i) : second.getSample (0, i - 2);
        const auto right = i < 2 ? first.getSample (1, i) : second.getSample (1, i - 2);
        EXPECT_EQ (left, expectedLeft[i]) << i;
        EXPECT_EQ (right, -expectedLeft[i]) << i;
    }
}
