/*
 * Checks ComponentHarness: that render draws a component at scales 1, 1.5 and 2, with pixelAt read
 * in component coordinates; that pumpUntil runs the message loop so timers fire; and that
 * XDisplay::pixelAt gives no value for points off the screen without raising X errors.
 */
#include <gtest/gtest.h>

#include "support/ComponentHarness.h"
#include "support/XDisplay.h"

namespace
{
struct HalfFilled : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xff2f34ff));
        // Only the left half is filled: at width 40, x from 0 to 19, so x 35 stays transparent.
        g.fillRect (0, 0, getWidth() / 2, getHeight());
    }
};

struct CountingTimer : juce::Timer
{
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};
} // namespace

TEST (ComponentHarness, RendersPixelsAtEveryScale)
{
    HalfFilled component;
    component.setSize (40, 20);

    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        const auto image = ComponentHarness::render (component, scale);
        // For example, scale 1.5 gives 60 pixels for the 40-wide component.
        EXPECT_EQ (image.getWidth(), juce::roundToInt (40 * scale));
        EXPECT_EQ (ComponentHarness::pixelAt (image, 5, 10, scale), juce::Colour (0xff2f34ff));
        EXPECT_EQ (ComponentHarness::pixelAt (image, 35, 10, scale).getAlpha(), 0);
    }
}

TEST (ComponentHarness, RunsTimersWhileItPumps)
{
    CountingTimer timer;
    timer.startTimer (10);
    // A 10 ms timer needs about 30 ms for three ticks, far inside the 2000 ms limit.
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return timer.ticks >= 3; }, 2000));
}

// A pixel the server cannot give is no colour at all, never black.
TEST (XDisplay, APixelOffTheScreenIsNone)
{
    VANDREL_SKIP_WITHOUT_DISPLAY();
    const auto errorsBefore = ComponentHarness::xErrorCount();
    EXPECT_TRUE (XDisplay::pixelAt (5, 5).has_value());
    EXPECT_EQ (XDisplay::pixelAt (-1, 5), std::nullopt);
    EXPECT_EQ (XDisplay::pixelAt (5, 100000), std::nullopt);
    // An unchanged count shows the off-screen reads raised no X error.
    EXPECT_EQ (ComponentHarness::xErrorCount(), errorsBefore);
}
