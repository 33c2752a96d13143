/*
 * Paints a gauge dial by rebuilding its elements from the current type and sample rate on every
 * paint and drawing them in list order, so later elements cover earlier ones. Setters store the
 * centre, type or rate and repaint, and all geometry comes from the centre, never the component's
 * size. Scales and keyboard scales go through the same mark computation that scaleMarks() returns,
 * and ticks and texts are then drawn from those marks.
 */
#include "editor/gauges/GaugeDrawing.h"
#include "editor/EditorColours.h"

#include <cmath>

namespace
{
void drawText (juce::Graphics& g, const GaugeText& text)
{
    g.setFont (gaugeFont());
    g.drawText (text.text, text.box, text.justification, text.ellipsis);
}

// Butt ends keep each stroked arc within its span's angles.
juce::PathStrokeType thinStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}
} // namespace

GaugeDrawing::GaugeDrawing() = default;

GaugeDrawing::~GaugeDrawing() = default;

void GaugeDrawing::setCentre (float x, float y)
{
    centreX = x;
    centreY = y;
    repaint();
}

void GaugeDrawing::setType (int type)
{
    gaugeType = type;
    repaint();
}

void GaugeDrawing::setSampleRate (double rate)
{
    // The processor reports 0 before it is prepared; the samples dial needs a finite range.
    sampleRate = std::isfinite (rate) && rate >= 1.0 ? rate : fallbackSampleRate;
    repaint();
}

std::vector<GaugeElement> GaugeDrawing::elements() const
{
    return gaugeElements (gaugeType, sampleRate);
}

std::vector<ScaleMarks> GaugeDrawing::scaleMarks() const
{
    return scaleMarksOf (elements(), getCentre());
}

void GaugeDrawing::paint (juce::Graphics& g)
{
    // These three branches draw exactly what the default branch would for their types. The
    // dedicated methods are public and draw their own dial whatever the current type is.
    switch (gaugeType)
    {
        case GaugeTypes::feedback:
            drawFeedbackGauge (g);
            break;
        case GaugeTypes::milliseconds:
            drawMillisecondsGauge (g);
            break;
        case GaugeTypes::sync:
            drawSyncGauge (g);
            break;
        default:
            drawElements (g, elements());
            break;
    }
}

void GaugeDrawing::resized()
{
    // Every position follows from the centre, never from the size.
}

void GaugeDrawing::drawFeedbackGauge (juce::Graphics& g)
{
    drawElements (g, gaugeElements (GaugeTypes::feedback, sampleRate));
}

void GaugeDrawing::drawMillisecondsGauge (juce::Graphics& g)
{
    drawElements (g, gaugeElements (GaugeTypes::milliseconds, sampleRate));
}

void GaugeDrawing::drawSyncGauge (juce::Graphics& g)
{
    drawElements (g, gaugeElements (GaugeTypes::sync, sampleRate));
}

void GaugeDrawing::drawElements (juce::Graphics& g, const std::vector<GaugeElement>& dial)
{
    for (const auto& element : dial)
    {
        if (const auto* ring = std::get_if<GaugeRing> (&element))
            drawRing (g, ring->span.from, ring->span.to);
        else if (const auto* scale = std::get_if<GaugeScale> (&element))
            drawScale (g, *scale);
        else if (const auto* notes = std::get_if<GaugeNoteScale> (&element))
            drawNoteScale (g, notes->radius, notes->startAngle, notes->endAngle, notes->colour, notes->unit);
        else if (const auto* bands = std::get_if<GaugeBands> (&element))
            drawBands (g, *bands);
        else if (const auto* arcs = std::get_if<GaugeArcs> (&element))
            drawArcs (g, *arcs);
        else if (const auto* caption = std::get_if<GaugeCaption> (&element))
            drawCaption (g, *caption);
    }
}

void GaugeDrawing::drawScale (juce::Graphics& g, const GaugeScale& scale)
{
    drawMarks (g, computeScale (scale, getCentre()));
}

void GaugeDrawing::drawNoteScale (juce::Graphics& g, float radius, float startAngle, float endAngle,
                                  juce::Colour colour, juce::String unit)
{
    // Rebuilds the note scale from its parts, moving in the unit since it was taken by value.
    drawMarks (g, computeNoteScale ({ radius, startAngle, endAngle, colour, std::move (unit) }, getCentre()));
}

void GaugeDrawing::drawMarks (juce::Graphics& g, const ScaleMarks& marks)
{
    g.setColour (marks.colour);

    // One path is reused for every tick, and all ticks are filled in the marks' single colour.
    juce::Path tick;
    for (const auto& mark : marks.ticks)
    {
        if (! mark.drawn)
            continue;
        setTickPath (tick, mark, getCentre());
        g.fillPath (tick);
    }

    // Every label is drawn, and an empty one prints nothing. The unit is drawn only when it has
    // text.
    for (const auto& label : marks.labels)
        drawText (g, label);
    if (marks.unit.text.isNotEmpty())
        drawText (g, marks.unit);
}

void GaugeDrawing::drawRing (juce::Graphics& g, float startAngle, float endAngle)
{
    juce::Path ring;
    for (const auto radius : { GaugeScale::innerRadius, GaugeScale::outerRadius })
        ring.addCentredArc (centreX, centreY, radius, radius, 0.0f, startAngle, endAngle, true);

    // The 4 px background stroke lays the dark band first, and the 0.8 px lit stroke on top is the
    // thin line. Drawn in the other order, the band would hide the line.
    g.setColour (EditorColours::background);
    g.strokePath (ring, thinStroke (4.0f));
    g.setColour (EditorColours::lit);
    g.strokePath (ring, thinStroke (0.8f));
}

void GaugeDrawing::drawBands (juce::Graphics& g, const GaugeBands& bands)
{
    const auto centre = getCentre() + bands.offset;
    // A square of side 2 x radius around the offset centre. With radius 97 and proportion 0.98,
    // the segment's hole has radius 95.06, leaving a band about 1.9 px wide.
    const auto box = juce::Rectangle<float> (2.0f * bands.radius, 2.0f * bands.radius).withCentre (centre);

    juce::Path path;
    for (const auto& span : bands.spans)
        path.addPieSegment (box, span.from, span.to, bands.innerProportion);
    g.setColour (bands.colour);
    g.fillPath (path);
}

void GaugeDrawing::drawArcs (juce::Graphics& g, const GaugeArcs& arcs)
{
    juce::Path path;
    // All spans share one path and one stroke of the given thickness.
    for (const auto& span : arcs.spans)
        path.addCentredArc (centreX, centreY, arcs.radius, arcs.radius, 0.0f, span.from, span.to, true);
    g.setColour (arcs.colour);
    g.strokePath (path, thinStroke (arcs.thickness));
}

void GaugeDrawing::drawCaption (juce::Graphics& g, const GaugeCaption& caption)
{
    g.setColour (caption.colour);
    drawText (g, caption.text);
}
