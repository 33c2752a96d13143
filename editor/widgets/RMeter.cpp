/*
 * Turns a probe value into decibels, then into a 0..1 level between minDb and 0 dB, then into an
 * arc of the scale. pictureChanged compares that arc with the one last painted, so a resting value
 * costs no repaint.
 */
#include "editor/widgets/RMeter.h"

#include <cmath>

#include "editor/EditorColours.h"
#include "engine/modulation/Probe.h"

namespace
{
constexpr float radiusRatio = 0.4f;
constexpr float centreDrop = 1.5f;
constexpr float strokeThickness = 2.0f;
} // namespace

float RMeter::levelFor (double value, float minDb) noexcept
{
    // Zero, negative and NaN values fall to floorDb; for example, 0.1 gives -20 dB, and 1e-6 (-120
    // dB) is clamped to -100.
    const double db = value > 0.0 ? juce::jmax (20.0 * std::log10 (value), (double) floorDb) : (double) floorDb;

    // A scale without extent (minDb at or above 0 dB) is all or nothing.
    if (! (minDb < 0.0f))
        return db >= (double) minDb ? 1.0f : 0.0f;

    // With minDb at -60, -20 dB gives (-20 + 60) / 60 = 0.667.
    const auto level = ((float) db - minDb) / (0.0f - minDb);
    return level < 0.0f ? 0.0f : juce::jmin (level, 1.0f);
}

juce::Range<float> RMeter::arcAngles (double value, float minDb, bool inverted) noexcept
{
    // The scale spans 1.5 pi; a level of 0.2 gives lit = 0.3 pi, drawn from scaleStart, or when
    // inverted the remaining 1.2 pi up to scaleEnd.
    const auto lit = levelFor (value, minDb) * (scaleEnd - scaleStart);

    if (inverted)
        return { scaleStart + lit, scaleEnd };
    return { scaleStart, scaleStart + lit };
}

std::optional<juce::Range<float>> RMeter::litArc() const
{
    if (auto* probe = getSource())
        return arcAngles (probe->getValue(), minDb, inverted);
    return std::nullopt;
}

bool RMeter::pictureChanged() const
{
    return ! drawn || litArc() != drawnArc;
}

void RMeter::paint (juce::Graphics& g)
{
    drawnArc = litArc();
    drawn = true;
    if (! drawnArc.has_value())
        return;

    const auto width = (float) getWidth();
    const auto radius = radiusRatio * width;
    const auto arc = *drawnArc;

    juce::Path path;
    path.addCentredArc (width / 2.0f, (float) getHeight() / 2.0f + centreDrop, radius, radius, 0.0f, arc.getStart(),
                        arc.getEnd(), true);

    g.setColour (EditorColours::lit);
    g.strokePath (path, juce::PathStrokeType (strokeThickness));
}
