/*
 * Checks the constants MildOverdrive derives from its amount and sample rate, and the level of its
 * output on a loud DC input at full amount.
 */
#include <gtest/gtest.h>

#include "engine/effects/MildOverdrive.h"

#include <cmath>

TEST (MildOverdriveTest, ConstantsAtSeveralAmounts)
{
    struct Case
    {
        double sampleRate;
        float amount;
        float drive;
        float makeup;
        float normalisation;
        float cutoff;
    };
    // The expected pre-filter cutoff falls linearly as 20000 − 15000·a, giving 12500 at 0.5. At
    // 22050 Hz it is held at 11025, half the rate, where amount 0.3 would otherwise give 15500.
    // Drive and makeup are checked to within 0.2 percent of their values.
    const Case cases[] = {
        { 44100.0, 0.0f, 0.0631f, 15.87f, 1.0f, 20000.0f },     { 44100.0, 0.5f, 2.734f, 0.430f, 1.9047f, 12500.0f },
        { 44100.0, 1.0f, 2690.0f, 0.0318f, 19.996f, 5000.0f },  { 22050.0, 0.0f, 0.0631f, 15.87f, 1.0f, 11025.0f },
        { 22050.0, 0.3f, 0.3637f, 2.0498f, 1.3986f, 11025.0f },
    };

    for (const auto& c : cases)
    {
        MildOverdrive fx;
        fx.prepare (c.sampleRate, 512);
        fx.setAmount (c.amount);
        EXPECT_NEAR (fx.getDriveTarget(), c.drive, c.drive * 2.0e-3f) << c.amount;
        EXPECT_NEAR (fx.getMakeupTarget(), c.makeup, c.makeup * 2.0e-3f) << c.amount;
        EXPECT_NEAR (fx.getNormalisation(), c.normalisation, c.normalisation * 1.0e-3f) << c.amount;
        EXPECT_EQ (fx.getPreFilterCutoff(), c.cutoff) << c.amount;
    }
}

TEST (MildOverdriveTest, FullAmountPeaksNearMinus26Decibels)
{
    MildOverdrive fx;
    fx.prepare (44100.0, 256);
    fx.setAmount (1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 256; ++i)
        buffer.setSample (0, i, 10.0f), buffer.setSample (1, i, -10.0f);
    fx.processBlock (buffer, 256);

    // pi/2 * 0.0318 once the pre-filter has settled on the DC.
    EXPECT_NEAR (buffer.getSample (0, 255), 0.05002f, 1.0e-4f);
    EXPECT_NEAR (buffer.getSample (1, 255), -0.05002f, 1.0e-4f);
    // The maximum over the whole block, not just the settled end, must stay under 0.0501, so the
    // start of the block may not overshoot the final level.
    EXPECT_LE (buffer.findMinMax (0, 0, 256).getEnd(), 0.0501f);
}
