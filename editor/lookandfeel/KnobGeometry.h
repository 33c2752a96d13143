#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a knob sits in the area JUCE gives it: a circle 2.5 px inside the shorter side, at the
// top of a tall area (the value box goes below) or at the left of a wide one (the box goes right).
// Angles are radians clockwise from twelve o'clock, as JUCE's rotary sliders measure them.
class KnobGeometry
{
public:
    static KnobGeometry forArea (float width, float height) noexcept;

    // The angle of a slider position 0..1 on the arc from start to end.
    static float angleFor (float position, float startAngle, float endAngle) noexcept;

    juce::Rectangle<float> square() const noexcept;

    // The point at the given angle and distance from the centre.
    juce::Point<float> pointAt (float angle, float distance) const noexcept;

    // The pointer: a rounded bar along the outer half of the radius, rotated to the angle.
    juce::Path pointer (float angle, float pointerWidth) const;

    // Wide pointers for the big knobs, narrow ones for the small.
    static float pointerWidthFor (float areaWidth) noexcept;

    float radius = 0.0f;
    juce::Point<float> centre;
};
