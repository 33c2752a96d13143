/*
 * Checks BitCrush, which rounds each sample to a grid of steps per unit. The amount sets the grid,
 * from 32768 steps at 0 to 4 at 1, and later changes follow a 5 ms ramp.
 */
#include <gtest/gtest.h>

#include "engine/effects/BitCrush.h"

#include <cmath>

TEST (BitCrushTest, StepsPerUnitFollowTheAmount)
{
    struct Case
    {
        float amount;
        float levels;
    };
    // The table fits levels = 2^(15 − 13√a): a = 0.25 gives 2^8.5 = 362.04, and a = 0.5 gives
    // about 2^5.81 = 56.01.
    const Case cases[] = {
        { 0.0f, 32768.0f }, { 0.01f, 13308.0f }, // step 1/13308
        { 0.25f, 362.04f }, { 0.5f, 56.01f },    { 1.0f, 4.0f },
    };

    for (const auto& c : cases)
    {
        BitCrush fx;
        fx.prepare (44100.0, 512);
        fx.setAmount (c.amount);
        EXPECT_NEAR (fx.getLevelsTarget(), c.levels, c.levels * 1.0e-4f) << c.amount;
    }
}

TEST (BitCrushTest, FullAmountGivesQuarterStepsWithHalvesAwayFromZero)
{
    BitCrush fx;
    // The amount is set before prepare, so the quarter grid holds from the first sample.
    fx.setAmount (1.0f);
    fx.prepare (44100.0, 512);

    struct Case
    {
        float input;
        float output;
    };
    // The step is 0.25. Inputs of 0.125 and 0.375 are halves and round away from zero, and 1.3
    // goes to 1.25, so nothing clips at 1.
    const Case cases[] = {
        { 0.1f, 0.0f },   { 0.125f, 0.25f }, { -0.125f, -0.25f }, { 0.3f, 0.25f },
        { 0.375f, 0.5f }, { -0.9f, -1.0f },  { 1.3f, 1.25f },
    };

    // Both paths: per sample, and the whole-block path once the ramp stands still.
    for (const auto& c : cases)
    {
        float left = c.input, right = -c.input;
        fx.processSample (&left, &right);
        EXPECT_EQ (left, c.output) << c.input;
        EXPECT_EQ (right, -c.output) << c.input;

        juce::AudioBuffer<float> buffer (2, 3);
        buffer.clear();
        buffer.setSample (0, 1, c.input);
        buffer.setSample (1, 2, -c.input);
        fx.processBlock (buffer, 3);
        EXPECT_EQ (buffer.getSample (0, 1), c.output) << c.input;
        EXPECT_EQ (buffer.getSample (1, 2), -c.output) << c.input;
    }
}

TEST (BitCrushTest, AmountChangesRampOverFiveMilliseconds)
{
    BitCrush fx;
    fx.setAmount (1.0f);
    fx.prepare (44100.0, 512);
    fx.setAmount (0.0f); // 4 -> 32768 steps in 220 samples

    juce::AudioBuffer<float> buffer (2, 220);
    buffer.clear();
    fx.processBlock (buffer, 220);
    float left = 1.0f / 32768.0f, right = 0.0f;
    fx.processSample (&left, &right);
    // 1/32768 passes through unchanged only once the grid has reached 32768 steps.
    EXPECT_EQ (left, 1.0f / 32768.0f); // the ramp has arrived after 220 samples
}
