/*
 * Checks a rectifying envelope follower. The tests cover its input and feedback weights at 44.1
 * kHz, its step response toward 0.8, and the 0.004 floor it holds in silence. They also check that
 * NaN, infinity and reset leave no trace in its state. Each test calls prepare before feeding any
 * samples.
 */
#include "engine/effects/RFEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Feeds x to the left channel and −x to the right, and requires the two outputs to be equal, so
// each channel must follow the magnitude of its input; returns that shared value.
float follow (RFEnvelope& envelope, float x)
{
    auto l = x, r = -x;
    envelope.processSample (&l, &r);
    EXPECT_EQ (l, r); // rectified
    return l;
}
}

TEST (RFEnvelopeTest, WeightsFromThe2Point2msTimeConstant)
{
    RFEnvelope envelope;
    envelope.prepare (44100.0, 512);

    // T = 1/44100: w = T / (T + 0.0022) = 0.0102020, 1 − w for the feedback.
    EXPECT_NEAR (envelope.getInputWeight(), 0.0102020f, 1.0e-6f);
    EXPECT_NEAR (envelope.getFeedbackWeight(), 0.9897980f, 1.0e-6f);
}

TEST (RFEnvelopeTest, StepResponseAndFloor)
{
    RFEnvelope envelope;
    envelope.prepare (44100.0, 512);

    const auto f = 0.9897980f;
    for (int n = 1; n <= 500; ++n)
    {
        // One-pole step: after n samples of 0.8 the state is 0.8 × (1 − f^n); n = 1 gives 0.8 ×
        // 0.0102 ≈ 0.0082, already above the 0.004 floor.
        const auto expected = std::max (0.004f, 0.8f * (1.0f - std::pow (f, (float) n)));
        ASSERT_NEAR (follow (envelope, 0.8f), expected, 2.0e-5f) << n;
    }

    // Silence: the follower decays but its output stays at 0.004.
    for (int n = 0; n < 44100; ++n)
        ASSERT_GE (follow (envelope, 0.0f), 0.004f);
    // A second of silence at f ≈ 0.98980 per sample takes the state far below the floor, so the
    // output equals 0.004 exactly.
    EXPECT_EQ (follow (envelope, 0.0f), 0.004f);
}

TEST (RFEnvelopeTest, NonFiniteInputIsNotKeptAndResetClears)
{
    RFEnvelope envelope;
    envelope.prepare (48000.0, 512);

    follow (envelope, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isfinite (follow (envelope, 0.5f)));
    follow (envelope, std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isfinite (follow (envelope, 0.5f)));

    for (int i = 0; i < 1000; ++i)
        follow (envelope, 1.0f);
    // Without reset the state would still be near 1 after a thousand samples of 1.0, so a first
    // output of exactly the floor shows the state was cleared.
    envelope.reset();
    EXPECT_EQ (follow (envelope, 0.0f), 0.004f);
}
