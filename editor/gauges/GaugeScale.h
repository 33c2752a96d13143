#pragma once

#include "editor/gauges/GaugeLabels.h"
#include "editor/gauges/GaugePositions.h"

#include <juce_graphics/juce_graphics.h>
#include <vector>

// Angles in radians clockwise from twelve o'clock, as for JUCE's rotary sliders.
namespace GaugeAngles
{
inline constexpr float sweepStart = juce::MathConstants<float>::pi * 1.25f; // knob at 0, lower left
inline constexpr float sweepLength = juce::MathConstants<float>::pi * 1.5f;
inline constexpr float top = juce::MathConstants<float>::twoPi; // knob at 0.5, straight up
inline constexpr float sweepEnd = juce::MathConstants<float>::pi * 2.75f; // knob at 1, lower right

// Where a big knob points at normalised position p.
inline constexpr float knobAngle (float p)
{
    return sweepStart + p * sweepLength;
}
} // namespace GaugeAngles

// One printed scale of a gauge: ticks on a base circle with labels and a unit name.
struct GaugeScale
{
    static constexpr float innerRadius = 88.0f;
    static constexpr float outerRadius = 92.0f;

    float radius = innerRadius;
    bool inside = true; // ticks grow inwards and the texts sit inside the base circle
    float startAngle = 0.0f; // angle of scale fraction 0
    float endAngle = 0.0f; // angle of scale fraction 1, may lie counter-clockwise of the start
    juce::Colour colour;
    int majorCount = 0;
    int minorsBetween = 0;
    PositionFunction position = identityPosition;
    LabelFunction label = plainLabel;
    float minValue = 0.0f; // equal to maxValue: no labels
    float maxValue = 0.0f;
    juce::String unit; // printed just past the end of the scale
    float visibleFrom = 0.0f; // ticks and labels exist only at fractions in this range
    float visibleTo = 1.0f;
    float widthFactor = 1.0f; // thickness of the major ticks along the scale
};

// A keyboard scale: one tick per MIDI note, long for white keys, with the C and 127 numbered.
struct GaugeNoteScale
{
    float radius = GaugeScale::innerRadius;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    juce::Colour colour;
    juce::String unit;
};

// A tick: a bar of the given thickness standing on the base circle, its clockwise edge on the
// radial line of its angle. Ticks that the spacing test skips are listed with drawn false.
struct GaugeTick
{
    int index = 0;
    float x = 0.0f; // scale fraction
    float angle = 0.0f;
    float radius = 0.0f;
    float length = 0.0f;
    float thickness = 0.0f;
    bool inside = true;
    bool major = false;
    bool drawn = false;
};

// A text in a box of the component's coordinates.
struct GaugeText
{
    juce::String text;
    juce::Rectangle<int> box;
    juce::Justification justification = juce::Justification::horizontallyCentred;
    bool ellipsis = false;
};

// What one scale draws: its ticks, its non-empty labels and its unit (empty text when none).
struct ScaleMarks
{
    juce::Colour colour;
    std::vector<GaugeTick> ticks;
    std::vector<GaugeText> labels;
    GaugeText unit;

    int count (bool major, bool drawn) const;
    juce::StringArray labelTexts() const;
};

// The marks of a scale around the given centre.
ScaleMarks computeScale (const GaugeScale& scale, juce::Point<float> centre);
ScaleMarks computeNoteScale (const GaugeNoteScale& scale, juce::Point<float> centre);

// Replaces the path's contents with the tick's bar around the given centre, ready to fill.
void setTickPath (juce::Path& path, const GaugeTick& tick, juce::Point<float> centre);

// The plain font of every gauge text.
juce::Font gaugeFont();
