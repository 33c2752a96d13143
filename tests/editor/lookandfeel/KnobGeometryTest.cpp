/*
 * Checks KnobGeometry, which places a round knob inside a widget area, sizes its pointer and maps
 * a 0 to 1 proportion onto an angle between a start and an end. Angles run clockwise with 2π
 * straight up and π straight down, as the pointer bounds show.
 */
#include <gtest/gtest.h>

#include "editor/lookandfeel/KnobGeometry.h"

TEST (KnobGeometry, KnobSitsAtTheTopOrTheLeftOfItsArea)
{
    const struct
    {
        float width, height;
        // Tall areas put the knob at the top, with radius = width / 2 - 2.5, cx = width / 2 and cy
        // = radius + 1.25, so 126 wide gives 60.5, 63 and 61.75. Wide or square areas put it at
        // the left, with radius = height / 2 - 2.5, cy = height / 2 and cx = radius + 1.25, so 17
        // high gives 6.0, 8.5 and 7.25.
        float radius, cx, cy;
    } cases[] = {
        { 126.0f, 160.0f, 60.5f, 63.0f, 61.75f }, // big knob
        { 126.0f, 142.0f, 60.5f, 63.0f, 61.75f }, // the same with its value box below
        { 46.0f, 80.0f, 20.5f, 23.0f, 21.75f }, // small knob
        { 46.0f, 62.0f, 20.5f, 23.0f, 21.75f },
        { 74.0f, 17.0f, 6.0f, 7.25f, 8.5f }, // advanced panel, wider than tall
        { 30.0f, 17.0f, 6.0f, 7.25f, 8.5f }, // the same with its value box right
        { 40.0f, 40.0f, 17.5f, 18.75f, 20.0f }, // square counts as wide
    };

    for (const auto& c : cases)
    {
        const auto knob = KnobGeometry::forArea (c.width, c.height);
        EXPECT_FLOAT_EQ (knob.radius, c.radius) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ (knob.centre.x, c.cx) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ (knob.centre.y, c.cy) << c.width << "x" << c.height;
        // square() is the bounding box of the knob circle.
        EXPECT_EQ (knob.square(),
                   juce::Rectangle<float> (c.cx - c.radius, c.cy - c.radius, 2 * c.radius, 2 * c.radius));
    }
}

TEST (KnobGeometry, PointerRunsAlongTheOuterHalfOfTheRadius)
{
    const auto knob = KnobGeometry::forArea (126.0f, 160.0f);
    // Only the big 126 px width gets a 4 px pointer; 100 and 46 both get 3.
    EXPECT_EQ (KnobGeometry::pointerWidthFor (126.0f), 4.0f);
    EXPECT_EQ (KnobGeometry::pointerWidthFor (100.0f), 3.0f);
    EXPECT_EQ (KnobGeometry::pointerWidthFor (46.0f), 3.0f);

    const auto pi = juce::MathConstants<float>::pi;
    // Pointing up at 2π, the 4 px pointer is centred on x = 63, spanning 61 to 65. It runs from
    // the knob's top at 1.25 down 30.25 px, half the 60.5 radius.
    const auto bounds = knob.pointer (2.0f * pi, 4.0f).getBounds();
    EXPECT_NEAR (bounds.getX(), 61.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getWidth(), 4.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getY(), 61.75f - 60.5f, 1.0e-4f);
    EXPECT_NEAR (bounds.getHeight(), 30.25f, 1.0e-4f);

    // Straight down at half a turn.
    const auto down = knob.pointer (pi, 4.0f).getBounds();
    EXPECT_NEAR (down.getBottom(), 61.75f + 60.5f, 1.0e-3f);
    EXPECT_NEAR (down.getY(), 61.75f + 30.25f, 1.0e-3f);
}

TEST (KnobGeometry, AngleRunsFromStartToEnd)
{
    const auto pi = juce::MathConstants<float>::pi;
    // angleFor interpolates linearly, so 0.5 between 1.6π and 2.4π lands at 2π.
    EXPECT_FLOAT_EQ (KnobGeometry::angleFor (0.0f, 1.25f * pi, 2.75f * pi), 1.25f * pi);
    EXPECT_FLOAT_EQ (KnobGeometry::angleFor (1.0f, 1.25f * pi, 2.75f * pi), 2.75f * pi);
    EXPECT_FLOAT_EQ (KnobGeometry::angleFor (0.5f, 1.6f * pi, 2.4f * pi), 2.0f * pi);
}
