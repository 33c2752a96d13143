#include <gtest/gtest.h>

#include <limits>

#include "editor/widgets/RMeter.h"
#include "support/ComponentHarness.h"
#include "support/FakeProbe.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST (RMeter, ArcCoversTheLevelInDecibels)
{
    const struct
    {
        double value;
        float minDb;
        bool inverted;
        float start, end; // multiples of pi
    } cases[] = {
        { 1.0, -60.0f, false, 1.25f, 2.75f }, // 0 dB: the whole scale
        { 2.0, -60.0f, false, 1.25f, 2.75f }, // above 0 dB: still the whole scale
        { 0.001, -60.0f, false, 1.25f, 1.25f },
        { 0.0316, -60.0f, false, 1.25f, 2.0f }, // about -30 dB: up to the top
        { 0.0, -60.0f, false, 1.25f, 1.25f },
        { -0.5, -60.0f, false, 1.25f, 1.25f },
        { notANumber, -60.0f, false, 1.25f, 1.25f },
        { 1.0, -24.0f, true, 2.75f, 2.75f }, // no gain reduction: nothing
        { 0.25, -24.0f, true, 2.0f, 2.75f }, // about -12 dB: from the top to the lower right
        { 0.0631, -24.0f, true, 1.25f, 2.75f },
        { 0.0, -24.0f, true, 1.25f, 2.75f },
        { notANumber, -24.0f, true, 1.25f, 2.75f },
    };

    for (const auto& c : cases)
    {
        const auto arc = RMeter::arcAngles (c.value, c.minDb, c.inverted);
        EXPECT_NEAR (arc.getStart(), c.start * pi, 0.01f) << c.value << ", inverted " << c.inverted;
        EXPECT_NEAR (arc.getEnd(), c.end * pi, 0.01f) << c.value << ", inverted " << c.inverted;
    }
}

TEST (RMeter, ScaleWithoutExtentStaysFinite)
{
    EXPECT_EQ (RMeter::levelFor (1.0, 0.0f), 1.0f);
    EXPECT_EQ (RMeter::levelFor (0.5, 0.0f), 0.0f);
}

// A 64 x 64 meter: centre (32, 33.5), radius 25.6. Points on the circle are lit exactly where the
// arc runs; the lit pattern lists the points at 1.3, 1.5, 1.9, 2.1, 2.5 and 2.7 pi (from the lower
// left over the top to the lower right).
TEST (RMeter, LightsThePointsOfItsArc)
{
    const struct
    {
        const char* name;
        float minDb;
        bool inverted;
        double value;
        const char* pattern;
    } cases[] = {
        { "Side chain meter", -60.0f, false, 1.0, "111111" },
        { "Side chain meter", -60.0f, false, 0.0316, "111000" }, // about -30 dB: up to the top
        { "Side chain meter", -60.0f, false, 0.001, "000000" },
        { "Side chain meter", -60.0f, false, 0.0, "000000" },
        { "Gain reduction meter", -24.0f, true, 1.0, "000000" },
        { "Gain reduction meter", -24.0f, true, 0.25, "000111" }, // about -12 dB: from the top
        { "Gain reduction meter", -24.0f, true, 0.0, "111111" },
    };
    const float angles[] = { 1.3f, 1.5f, 1.9f, 2.1f, 2.5f, 2.7f };

    constexpr float scale = 2.0f;
    for (const auto& c : cases)
    {
        FakeProbe probe (c.value);
        RMeter meter;
        meter.setSize (64, 64);
        meter.setMinDb (c.minDb);
        meter.setInverted (c.inverted);
        meter.setSource (&probe);
        const auto image = ComponentHarness::render (meter, scale);

        const auto litAt = [&] (float angle) {
            const auto point = juce::Point<float> (32.0f, 33.5f).getPointOnCircumference (25.6f, angle);
            return ComponentHarness::pixelAt (image, point.x, point.y, scale).getAlpha() > 0x80;
        };
        const auto where = juce::String (c.name) + " at " + juce::String (c.value);

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (litAt (angles[i] * pi), c.pattern[i] == '1') << where << ", " << angles[i] << " pi";
        EXPECT_FALSE (litAt (3.0f * pi)) << where << ": the bottom is never lit";
    }
}

TEST (RMeter, DrawsNothingWithoutASource)
{
    RMeter meter;
    meter.setSize (64, 64);
    meter.setInverted (true);
    const auto image = ComponentHarness::render (meter);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    EXPECT_TRUE (meter.isTimerRunning());
    EXPECT_EQ (meter.getTimerInterval(), RMeter::refreshPeriodMs);
}
