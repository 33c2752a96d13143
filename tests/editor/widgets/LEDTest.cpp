/*
 * Checks how LED maps a probe value to a fill colour, how it renders a probe inside an
 * EditorColours::ledRing ring, and that it repaints on a timer from construction.
 */
#include <gtest/gtest.h>

#include <limits>

#include "editor/EditorColours.h"
#include "editor/widgets/LED.h"
#include "support/ComponentHarness.h"
#include "support/FakeProbe.h"

TEST (LED, ColourFollowsTheValue)
{
    // Values between 0 and 1 scale the grey, e.g. 0.5 gives 0x80 per channel. Anything above 1,
    // infinity included, is red, while zero, negative values and NaN are black.
    const struct
    {
        float value;
        juce::Colour colour;
    } cases[] = {
        { 1.0f, juce::Colour (0xffffffff) }, // full scale: white
        { 1.01f, juce::Colour (0xffff0000) }, // above: red
        { 0.5f, juce::Colour (0xff808080) },
        { 0.0f, juce::Colour (0xff000000) },
        { -1.083f, juce::Colour (0xff000000) }, // an output probe in silence
        { std::numeric_limits<float>::quiet_NaN(), juce::Colour (0xff000000) },
        { std::numeric_limits<float>::infinity(), juce::Colour (0xffff0000) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LED::colourFor (c.value).toString(), c.colour.toString()) << c.value;
}

TEST (LED, DrawsItsProbeInsideADarkRing)
{
    FakeProbe probe (0.5);
    LED led;
    led.setSize (10, 10);

    constexpr float scale = 4.0f;
    const auto withoutSource = ComponentHarness::render (led, scale);
    // Without a source the centre stays transparent, but the ring near the edge is still drawn.
    EXPECT_EQ (ComponentHarness::pixelAt (withoutSource, 5, 5, scale).getAlpha(), 0);
    EXPECT_EQ (ComponentHarness::argbAt (withoutSource, 0.625f, 5, scale), EditorColours::ledRing.toString());

    led.setSource (&probe);
    const auto lit = ComponentHarness::render (led, scale);
    EXPECT_EQ (ComponentHarness::argbAt (lit, 5, 5, scale), "ff808080");
    EXPECT_EQ (ComponentHarness::argbAt (lit, 0.625f, 5, scale), EditorColours::ledRing.toString());

    // The probe changes without another setSource call, and the next render turns red, so LED
    // reads the probe each time it paints.
    probe.value = 2.0;
    EXPECT_EQ (ComponentHarness::argbAt (ComponentHarness::render (led, scale), 5, 5, scale), "ffff0000");
}

TEST (LED, RepaintsOnItsOwnTimer)
{
    LED led;
    // The timer runs from construction, before any source is set.
    EXPECT_TRUE (led.isTimerRunning());
    EXPECT_EQ (led.getTimerInterval(), LED::refreshPeriodMs);
    EXPECT_EQ (ProbeDisplay::refreshPeriodMs, 50);
}
