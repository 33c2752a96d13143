#include <gtest/gtest.h>

#include "support/ComponentHarness.h"

namespace
{
struct HalfFilled : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xff2f34ff));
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
        EXPECT_EQ (image.getWidth(), juce::roundToInt (40 * scale));
        EXPECT_EQ (ComponentHarness::pixelAt (image, 5, 10, scale), juce::Colour (0xff2f34ff));
        EXPECT_EQ (ComponentHarness::pixelAt (image, 35, 10, scale).getAlpha(), 0);
    }
}

TEST (ComponentHarness, RunsTimersWhileItPumps)
{
    CountingTimer timer;
    timer.startTimer (10);
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return timer.ticks >= 3; }, 2000));
}
