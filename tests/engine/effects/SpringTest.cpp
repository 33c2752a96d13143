/*
 * Tests an all-pass chain effect. One test checks how many stages each amount switches on and
 * which frequency it sets, including the limit at half the sample rate. The other checks that the
 * chain keeps an impulse's energy and lets its tail die out. Each case builds a fresh Spring,
 * prepares it, and only then sets the amount before reading or processing.
 */
#include <gtest/gtest.h>

#include "engine/effects/Spring.h"

#include <cmath>
#include <vector>

namespace
{
// Runs a unit impulse through both channels at once and records the left output, requiring the two
// channels to stay identical on every sample.
std::vector<float> impulseResponse (Spring& fx, int length)
{
    std::vector<float> response ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        float left = i == 0 ? 1.0f : 0.0f, right = left;
        fx.processSample (&left, &right);
        EXPECT_EQ (left, right);
        response[(size_t) i] = left;
    }
    return response;
}
}

TEST (SpringTest, StageCountAndFrequencyFollowTheAmount)
{
    struct Case
    {
        double sampleRate;
        float amount;
        int stages;
        float frequency;
    };
    // The rows fit stages = amount × 40 rounded up: 0.025 × 40 = 1.0 gives 1, while 0.026 gives
    // 1.04 and so 2. They also fit a frequency moving geometrically from 12543.9 Hz at 0 to 440 Hz
    // at 1; at 0.5 it is √(12543.9 × 440) ≈ 2349.3. At 32000 Hz, 12543.9 Hz stays below half the
    // rate and is kept.
    const Case cases[] = {
        { 44100.0, 0.0f, 0, 12543.9f },   { 44100.0, 0.01f, 1, 12130.0f }, { 44100.0, 0.025f, 1, 11536.0f },
        { 44100.0, 0.026f, 2, 11497.5f }, { 44100.0, 0.5f, 20, 2349.3f },  { 44100.0, 1.0f, 40, 440.0f },
        { 22050.0, 0.0f, 0, 11025.0f }, // limited to half the rate
        { 32000.0, 0.0f, 0, 12543.9f },
    };

    for (const auto& c : cases)
    {
        Spring fx;
        fx.prepare (c.sampleRate, 512);
        fx.setAmount (c.amount);
        EXPECT_EQ (fx.getActiveStages(), c.stages) << c.amount;
        // The tolerance is relative, 0.05% of the expected frequency.
        EXPECT_NEAR (fx.getFrequency(), c.frequency, c.frequency * 5.0e-4f) << c.amount;
    }
}

// An all-pass chain keeps the energy of an impulse; a chain driven unstable near
// half the rate would not.
TEST (SpringTest, ChainIsAStableAllPassUpToHalfTheRate)
{
    struct Case
    {
        double sampleRate;
        float amount;
    };
    const Case cases[] = { { 44100.0, 1.0f }, { 44100.0, 0.3f },  { 22050.0, 0.01f },
                           { 22050.0, 0.1f }, { 32000.0, 0.02f }, { 8000.0, 0.2f } };

    for (const auto& c : cases)
    {
        Spring fx;
        fx.prepare (c.sampleRate, 512);
        fx.setAmount (c.amount);
        const auto response = impulseResponse (fx, 1 << 16);

        double energy = 0.0;
        for (auto v : response)
            energy += (double) v * v;
        // An all-pass preserves total energy, so the squared samples of 65536 outputs must sum to
        // 1 within 0.2%. A last sample below 1e-6 shows the tail has decayed rather than been cut
        // off by the window length.
        EXPECT_NEAR (energy, 1.0, 2.0e-3) << c.sampleRate << " " << c.amount;
        EXPECT_LT (std::abs (response.back()), 1.0e-6f) << c.sampleRate << " " << c.amount;
    }
}
