/*
 * Checks Compander, whose steady gain is its scaled envelope raised to the exponent p = 10^−a − 1.
 * Positive amounts compress and negative ones expand. settled feeds 20000 equal samples and
 * returns the last left output, and makeCompander prepares at 44100 Hz before setting the amount.
 */
#include "engine/effects/Compander.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Output once the envelope has settled on a constant input.
float settled (Compander& compander, float level)
{
    float out = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        auto l = level, r = level;
        compander.processSample (&l, &r);
        out = l;
    }
    return out;
}

Compander makeCompander (float amount)
{
    Compander compander;
    compander.prepare (44100.0, 512);
    compander.setAmount (amount);
    return compander;
}
}

TEST (CompanderTest, ExponentsAreComplementary)
{
    // p(a) = 10^−a − 1, p(−a) = 10^a − 1.
    const std::pair<float, float> table[] = {
        { 0.0f, 0.0f }, { 0.5f, -0.6837722f }, { 1.0f, -0.9f }, { -0.5f, 2.1622777f }, { -1.0f, 9.0f }
    };
    for (const auto& [amount, exponent] : table)
        EXPECT_NEAR (makeCompander (amount).getExponent(), exponent, 1.0e-5f) << amount;

    // (1 + p(a))(1 + p(−a)) = 10^−a × 10^a = 1, so 1 + p for one amount is the reciprocal of 1 + p
    // for its opposite.
    for (auto a : { 0.1f, 0.37f, 0.8f })
        EXPECT_NEAR ((1.0f + makeCompander (a).getExponent()) * (1.0f + makeCompander (-a).getExponent()), 1.0f,
                     1.0e-5f)
            << a;
}

TEST (CompanderTest, SteadyGainIsScaledEnvelopeToThePowerP)
{
    struct Row
    {
        float amount, level, expected;
    };
    // The envelope is scaled by 3.5481339, so a −11 dB level of 0.2818383 scales to 1 and keeps
    // unity gain. A level of 0.1 scales to 0.3548 and, at p = −0.9, gains about 2.54.
    const Row table[] = {
        { 1.0f, 0.2818383f, 0.2818383f }, // −11 dB: unity
        { 1.0f, 0.1f, 0.1f * std::pow (0.35481339f, -0.9f) }, // 2.54 × louder
        { -1.0f, 0.1f, 0.1f * std::pow (0.35481339f, 9.0f) }, // expanded down
        { 0.5f, 0.5f, 0.5f * std::pow (1.7740669f, -0.6837722f) },
        { 0.0f, 0.7f, 0.7f },
    };

    for (const auto& row : table)
    {
        auto compander = makeCompander (row.amount);
        EXPECT_NEAR (settled (compander, row.level), row.expected, row.expected * 1.0e-4f)
            << row.amount << " " << row.level;
    }
}

TEST (CompanderTest, SilenceUsesTheEnvelopeFloor)
{
    auto compressor = makeCompander (1.0f);
    // Envelope 1e-6 is floored at 0.004: gain (0.004 × 3.548)^−0.9 = 46.2.
    EXPECT_NEAR (settled (compressor, 1.0e-6f), 1.0e-6f * std::pow (0.004f * 3.5481339f, -0.9f), 1.0e-9f);
}

TEST (CompanderTest, CompressorThenExpanderRoughlyRestoresASteadyLevel)
{
    auto compressor = makeCompander (0.6f);
    auto expander = makeCompander (-0.6f);

    float out = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        auto l = 0.5f, r = 0.05f;
        compressor.processSample (&l, &r);
        expander.processSample (&l, &r);
        out = l;
    }
    EXPECT_NEAR (out, 0.5f, 0.5f * 1.0e-3f); // exact for a constant level
}

TEST (CompanderTest, OutOfRangeAmountsStayFiniteAndNaNIsNotKept)
{
    // Amounts far outside ±1, and NaN, must still give finite output.
    for (auto amount : { -7.0f, 7.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        auto compander = makeCompander (amount);
        EXPECT_TRUE (std::isfinite (settled (compander, 0.3f))) << amount;
    }

    auto compander = makeCompander (-1.0f);
    // A NaN sample fed into an expander must not stay in its envelope: afterwards a −11 dB level
    // settles back to unity gain.
    auto l = std::numeric_limits<float>::quiet_NaN(), r = 0.0f;
    compander.processSample (&l, &r);
    EXPECT_NEAR (settled (compander, 0.2818383f), 0.2818383f, 1.0e-4f);
}
