/*
 * Checks LooseCable's gate with threshold amount³: an input whose magnitude reaches the threshold
 * passes unchanged on both channels, and anything quieter becomes exactly 0.
 */
#include <gtest/gtest.h>

#include "engine/effects/LooseCable.h"

TEST (LooseCableTest, SamplesBelowTheCubedAmountAreMuted)
{
    struct Case
    {
        float amount;
        float input;
        float output;
    };
    // Inputs sit just either side of each threshold (e.g. 0.5³ = 0.125), so the cases show that
    // the test is inclusive and works on magnitude for negative inputs.
    const Case cases[] = {
        { 1.0f, 0.999f, 0.0f },     { 1.0f, -0.999f, 0.0f }, { 1.0f, 1.0f, 1.0f }, // exactly the threshold passes
        { 1.0f, -1.5f, -1.5f },     { 0.5f, 0.124f, 0.0f }, // threshold 0.125
        { 0.5f, 0.125f, 0.125f },   { 0.5f, -0.2f, -0.2f },  { 0.1f, 0.0009f, 0.0f }, // threshold 0.001
        { 0.1f, 0.0011f, 0.0011f },
    };

    for (const auto& c : cases)
    {
        LooseCable fx;
        fx.prepare (44100.0, 512);
        fx.setAmount (c.amount);
        float left = c.input, right = -c.input;
        fx.processSample (&left, &right);
        EXPECT_EQ (left, c.output) << c.amount << " " << c.input;
        EXPECT_EQ (right, -c.output) << c.amount << " " << c.input;
    }
}
