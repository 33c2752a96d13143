#include <gtest/gtest.h>

#include "engine/effects/Tube.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;

// b and d of the curve at amount a.
float sharpnessAt (float a)
{
    return a * 9.9968f + 0.0032f;
}
float divisorAt (float a)
{
    return a * 8.0f + 2.0f;
}

// First output of a fresh Tube whose constants stand at amount a: the curve,
// the Overdrive at a / 2, then the first sample of the 30 Hz high-pass (b0).
float expectedFirstOutput (float a, float x, double sampleRate)
{
    const auto od = a * 0.5f;
    const auto g = std::pow (10.0f, (std::pow (od, 1.5f) * 100.0f - 24.0f) * 0.05f);
    const auto m = 1.0f / (std::atan (g) * (std::sqrt (2.0f) * od + (1.0f - od)));
    const auto y = std::atan (g * Tube::curve (x, sharpnessAt (a), divisorAt (a))) * m;

    const auto n = std::tan (pi * 30.0 / sampleRate);
    const auto q = 1.0 / std::sqrt (2.0);
    const auto b0 = 1.0 / (1.0 + n / q + n * n);
    return (float) (b0 * y);
}
}

TEST (TubeTest, CurveAtTheEndsOfTheAmount)
{
    struct Case
    {
        float amount;
        float input;
        float output;
    };
    const Case cases[] = {
        { 0.0f, 1.0f, 1.0004f },
        { 0.0f, -1.0f, -0.9996f },
        { 1.0f, 1.0f, 1.031f },
        { 1.0f, -1.0f, -0.169f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Tube::curve (c.input, sharpnessAt (c.amount), divisorAt (c.amount)), c.output, 5.0e-4f)
            << c.amount << " " << c.input;

    // Slope at 0 is 1/2 + 1/d: 1 at amount 0, 0.6 at amount 1.
    // (At amount 0 the single-precision curve cancels badly for tiny inputs, so 0.1 is used there.)
    EXPECT_NEAR (Tube::curve (0.1f, sharpnessAt (0.0f), divisorAt (0.0f)) / 0.1f, 1.0f, 1.0e-3f);
    EXPECT_NEAR (Tube::curve (1.0e-3f, sharpnessAt (1.0f), divisorAt (1.0f)) / 1.0e-3f, 0.6f, 5.0e-3f);
}

TEST (TubeTest, ChainOfCurveOverdriveAndHighPass)
{
    for (const auto x : { 1.0f, -1.0f, 0.25f })
    {
        Tube fx;
        fx.setAmount (1.0f);
        fx.prepare (44100.0, 512);
        float left = x, right = -x;
        fx.processSample (&left, &right);
        EXPECT_NEAR (left, expectedFirstOutput (1.0f, x, 44100.0), 1.0e-4f) << x;
        EXPECT_NEAR (right, expectedFirstOutput (1.0f, -x, 44100.0), 1.0e-4f) << x;
    }
}

TEST (TubeTest, OverflowingCurveEndsAtTheOverdriveCeiling)
{
    Tube fx;
    fx.setAmount (1.0f);
    fx.prepare (44100.0, 512);
    float left = 20.0f, right = 1.0e30f;
    fx.processSample (&left, &right);
    EXPECT_TRUE (std::isfinite (left));
    EXPECT_NEAR (left, expectedFirstOutput (1.0f, 20.0f, 44100.0), 1.0e-4f);
    EXPECT_TRUE (std::isfinite (right));
}
