/*
 * Finds where a knob's circle sits in its slider area and builds the shapes drawn on it. The
 * look-and-feels call forArea first, then use square, angleFor and pointer on the result. The
 * radius comes from the shorter side, and the centre stands 1.25 px past the radius from the top
 * or left edge.
 */
#include "editor/lookandfeel/KnobGeometry.h"

namespace
{
constexpr float rimInset = 2.5f;
constexpr float edgeGap = 1.25f;
constexpr float bigKnobWidth = 100.0f;
constexpr float bigPointerWidth = 4.0f;
constexpr float smallPointerWidth = 3.0f;
} // namespace

KnobGeometry KnobGeometry::forArea (float width, float height) noexcept
{
    KnobGeometry geometry;
    // For example, a 60 × 80 area gives a radius of 30 - 2.5 = 27.5; the area is tall, so the
    // centre is (30, 28.75).
    geometry.radius = juce::jmin (width / 2.0f, height / 2.0f) - rimInset;

    // A square area takes the wide branch and is centred vertically.
    if (height > width)
        geometry.centre = { width / 2.0f, geometry.radius + edgeGap };
    else
        geometry.centre = { geometry.radius + edgeGap, height / 2.0f };

    return geometry;
}

float KnobGeometry::angleFor (float position, float startAngle, float endAngle) noexcept
{
    return startAngle + position * (endAngle - startAngle);
}

juce::Rectangle<float> KnobGeometry::square() const noexcept
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

juce::Point<float> KnobGeometry::pointAt (float angle, float distance) const noexcept
{
    return centre.getPointOnCircumference (distance, angle);
}

juce::Path KnobGeometry::pointer (float angle, float pointerWidth) const
{
    juce::Path path;
    // The bar runs from -radius to -radius/2 at twelve o'clock, and corners of half the width give
    // it fully round ends.
    path.addRoundedRectangle (-pointerWidth / 2.0f, -radius, pointerWidth, radius / 2.0f, pointerWidth / 2.0f);
    path.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    return path;
}

float KnobGeometry::pointerWidthFor (float areaWidth) noexcept
{
    // The comparison is strict, so an area exactly 100 px wide gets the narrow pointer.
    return areaWidth > bigKnobWidth ? bigPointerWidth : smallPointerWidth;
}
