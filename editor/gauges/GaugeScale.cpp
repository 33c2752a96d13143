/*
 * Turns a scale description into ticks, label boxes and a unit box around a centre, and builds the
 * fillable path of one tick. computeScale walks evenly spaced fractions and keeps those in the
 * visible range. It maps each kept fraction through the scale's position function onto the arc
 * from the start angle to the end angle, and thins crowded ticks by comparing each angle with the
 * last drawn one. computeNoteScale lays 128 MIDI notes evenly without thinning. The results are
 * plain values that a painter reads, together with setTickPath and gaugeFont.
 */
#include "editor/gauges/GaugeScale.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float majorLength = 9.0f;
constexpr float minorLength = 4.5f;
constexpr float minorThickness = 0.3f;
// This is the floor for a major tick's thickness, which otherwise grows with t times widthFactor.
constexpr float minThickness = 0.3f;

// A tick closer than this to the previous one of its kind is skipped where a scale crowds.
constexpr float majorSpacing = 0.03f;
// A minor tick is compared with the last drawn tick of either kind, not only with minors.
constexpr float minorSpacing = 0.035f;

// This is the distance from the base circle to a label's centre; the sign applied by the caller
// puts it inside or outside the circle.
constexpr float labelInset = 16.0f;
constexpr float unitInset = 4.5f;

// A unit stands 0.08 rad clockwise past the end of its scale; a text's angle is measured from
// three o'clock (angle - pi/2), so the unit's is endAngle - (pi/2 - 0.08).
constexpr float unitAngleOffset = 1.4907963f;

// The 28 x 10 box centred on the point at the given distance and text angle, its corner cut
// towards zero to whole pixels.
juce::Rectangle<int> textBox (juce::Point<float> centre, float distance, float textAngle)
{
    const auto left = std::trunc (centre.x - 14.0f + distance * std::cos (textAngle));
    const auto top = std::trunc (centre.y - 5.0f + distance * std::sin (textAngle));
    return { (int) left, (int) top, 28, 10 };
}

GaugeText labelAt (const juce::String& text, juce::Point<float> centre, float distance, float angle)
{
    // Subtracting pi/2 turns the clockwise-from-twelve tick angle into the from-three-o'clock
    // angle that cos and sin use, with y growing downwards.
    return { text, textBox (centre, distance, angle - juce::MathConstants<float>::halfPi),
             juce::Justification::horizontallyCentred, false };
}

GaugeText unitAt (const juce::String& unit, juce::Point<float> centre, float distance, float endAngle)
{
    // A scale without a unit gets a default GaugeText with empty text.
    if (unit.isEmpty())
        return {};
    return { unit, textBox (centre, distance, endAngle - unitAngleOffset), juce::Justification::centred, false };
}

bool isWhiteKey (int note)
{
    // These are the white-key pitch classes, counted with 0 as C.
    switch (note % 12)
    {
        case 0:
        case 2:
        case 4:
        case 5:
        case 7:
        case 9:
        case 11:
            return true;
        default:
            return false;
    }
}
} // namespace

int ScaleMarks::count (bool major, bool drawn) const
{
    // Both flags must match, so count (true, false) gives the major ticks that the spacing test
    // skipped.
    return (int) std::count_if (ticks.begin(), ticks.end(),
                                [=] (const GaugeTick& tick) { return tick.major == major && tick.drawn == drawn; });
}

juce::StringArray ScaleMarks::labelTexts() const
{
    juce::StringArray texts;
    for (const auto& label : labels)
        texts.add (label.text);
    return texts;
}

ScaleMarks computeScale (const GaugeScale& scale, juce::Point<float> centre)
{
    ScaleMarks marks;
    marks.colour = scale.colour;

    // For example, 5 majors with 4 minors between them give 5 + 4·4 = 21 ticks at fractions 0,
    // 0.05, …, 1. A majorCount of 0 makes count negative and returns empty marks.
    const auto count = scale.majorCount + scale.minorsBetween * (scale.majorCount - 1);
    if (count < 1)
        return marks;

    const auto sign = scale.inside ? -1.0f : 1.0f;
    const auto hasLabels = scale.minValue != scale.maxValue;
    // These start values let the first visible tick be drawn unless its angle lies within the
    // spacing of -1 rad.
    auto lastMajorAngle = -1.0f;
    auto lastTickAngle = -1.0f;

    // A single tick has no scale fraction: such a scale only prints its unit.
    for (int i = 0; i < count && count > 1; ++i)
    {
        const auto x = (float) i / (float) (count - 1);
        // The test is written as a negated range test, so a NaN bound hides every tick.
        if (! (x >= scale.visibleFrom && x <= scale.visibleTo))
            continue;

        const auto t = scale.position (x);
        // The angle is linear in t, so a t outside 0..1 lands past the ends, and an end angle
        // counter-clockwise of the start runs the scale backwards.
        const auto angle = scale.startAngle + (scale.endAngle - scale.startAngle) * t;
        // This drops the ticks for which the position function gave NaN or infinity.
        if (! std::isfinite (angle))
            continue;

        GaugeTick tick;
        tick.index = i;
        tick.x = x;
        tick.angle = angle;
        tick.radius = scale.radius;
        tick.inside = scale.inside;
        // Indices 0, minorsBetween+1, … are major, so the last index,
        // (majorCount-1)(minorsBetween+1), is major as well.
        tick.major = i % (scale.minorsBetween + 1) == 0;
        tick.length = tick.major ? majorLength : minorLength;
        // At widthFactor 1, a major tick at t = 0.8 is 0.8 px thick; below t = 0.3 the floor
        // holds.
        tick.thickness = tick.major ? std::max (minThickness, t * scale.widthFactor) : minorThickness;
        // Only drawn ticks update the reference angles, so one skipped tick does not hide the next
        // one.
        tick.drawn = tick.major ? std::abs (angle - lastMajorAngle) > majorSpacing
                                : std::abs (angle - lastTickAngle) > minorSpacing;
        if (tick.drawn)
        {
            lastTickAngle = angle;
            if (tick.major)
                lastMajorAngle = angle;
        }
        // Skipped ticks are still listed, so the tick list keeps every visible index in order.
        marks.ticks.push_back (tick);

        // Numbers belong to every major tick, also to one the spacing test skipped.
        if (tick.major && hasLabels)
        {
            const auto text = scale.label (x, scale.minValue, scale.maxValue);
            if (text.isNotEmpty())
                marks.labels.push_back (labelAt (text, centre, scale.radius + sign * labelInset, angle));
        }
    }

    marks.unit = unitAt (scale.unit, centre, scale.radius + sign * unitInset, scale.endAngle);
    return marks;
}

ScaleMarks computeNoteScale (const GaugeNoteScale& scale, juce::Point<float> centre)
{
    constexpr int lastNote = 127;
    ScaleMarks marks;
    marks.colour = scale.colour;

    // This lays 128 ticks at f = n/127; rounding f·127 gives n back as the note number.
    for (int n = 0; n <= lastNote; ++n)
    {
        const auto f = (float) n / (float) lastNote;
        const auto angle = scale.startAngle + (scale.endAngle - scale.startAngle) * f;
        const auto note = (int) std::nearbyint ((double) f * lastNote);
        const auto white = isWhiteKey (note);

        GaugeTick tick;
        tick.index = n;
        tick.x = f;
        tick.angle = angle;
        tick.radius = scale.radius;
        tick.inside = true;
        tick.major = white;
        tick.length = white ? majorLength : minorLength;
        tick.thickness = white ? 1.0f : minorThickness;
        tick.drawn = true;
        marks.ticks.push_back (tick);

        // Numbers go on each C (0, 12, …, 120) and on 127.
        if (note % 12 == 0 || note == lastNote)
            marks.labels.push_back (labelAt (juce::String (note), centre, scale.radius - labelInset, angle));
    }

    // Note scales always put their texts inside the base circle.
    marks.unit = unitAt (scale.unit, centre, scale.radius - unitInset, scale.endAngle);
    return marks;
}

void setTickPath (juce::Path& path, const GaugeTick& tick, juce::Point<float> centre)
{
    // The segment is drawn on the line x = -thickness/2 with width thickness, so it covers x from
    // -thickness to 0.
    const auto middle = -tick.thickness / 2.0f;
    // y grows downwards, so -radius is the base circle at twelve o'clock; inside ticks end nearer
    // the centre.
    const auto end = tick.inside ? -tick.radius + tick.length : -tick.radius - tick.length;
    path.clear();
    path.addLineSegment ({ middle, -tick.radius, middle, end }, tick.thickness);
    // The bar is built at twelve o'clock around the origin, then rotated to its angle and moved to
    // the centre; the order matters because rotation turns about the origin.
    path.applyTransform (juce::AffineTransform::rotation (tick.angle).translated (centre));
}

juce::Font gaugeFont()
{
    return juce::Font (9.0f);
}
