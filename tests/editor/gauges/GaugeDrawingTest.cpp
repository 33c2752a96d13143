/*
 * Renders gauge drawings to images and checks their pixels: thick ticks are lit at the middle of
 * their bars, the knob's place stays transparent, texts leave ink in their boxes, and the
 * frequency ring and feedback bands are drawn. The last test draws all ten dial types onto one
 * sheet at 1x and 2x and saves each sheet as a PNG. The Gauge helper sizes a GaugeDrawing to 232
 * by 208 and sets its type and centre. Every check then reads its positions back from the
 * drawing's scaleMarks and getCentre, so the checks follow the drawing's own geometry rather than
 * fixed coordinates.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/gauges/GaugeDrawing.h"
#include "support/ComponentHarness.h"

namespace
{
struct Gauge
{
    explicit Gauge (int type)
    {
        drawing.setSize (232, 208);
        drawing.setType (type);
        // The dry/wet dial's centre sits half a pixel lower than that of any other type.
        drawing.setCentre (116.0f, type == GaugeTypes::dryWet ? 119.0f : 118.5f);
    }

    GaugeDrawing drawing;
};

// The middle of a tick's bar, in component coordinates.
juce::Point<float> middleOf (const GaugeTick& tick, juce::Point<float> centre)
{
    // A tick drawn inside its radius runs inward from it, otherwise outward, so the bar's midpoint
    // is half a length from the radius either way: radius 100 and length 6 give 97 inside and 103
    // outside.
    const auto along = tick.inside ? tick.radius - tick.length / 2.0f : tick.radius + tick.length / 2.0f;
    const auto onLine = centre.getPointOnCircumference (along, tick.angle);
    // The point is then shifted by half the thickness, a quarter turn back from the tick's angle,
    // which puts it in the middle of a bar that lies to one side of the tick's line.
    return onLine.getPointOnCircumference (tick.thickness / 2.0f, tick.angle - juce::MathConstants<float>::halfPi);
}

// The pixel that contains the point.
juce::Colour pixelUnder (const juce::Image& image, juce::Point<float> point, float scale)
{
    // Component coordinates are multiplied by the render scale and floored: x = 10.3 at scale 4
    // gives 41.2 and reads pixel column 41.
    return image.getPixelAt ((int) std::floor (point.x * scale), (int) std::floor (point.y * scale));
}

bool isLit (juce::Colour colour)
{
    // Both alpha above 160 of 255 and brightness above 0.6 are required, so a faint or dark pixel
    // at a bar's edge does not count as ink.
    return colour.getAlpha() > 160 && colour.getBrightness() > 0.6f;
}
} // namespace

TEST (GaugeDrawing, PaintsEveryThickTickAndLeavesTheMiddleClear)
{
    // Large enough that a 1 px bar covers the pixel under its middle at any angle.
    constexpr float scale = 4.0f;
    for (const auto type : { GaugeTypes::dryWet, GaugeTypes::sync, GaugeTypes::noteNumber, 9 })
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        Gauge gauge (type);
        const auto image = ComponentHarness::render (gauge.drawing, scale);
        const auto centre = gauge.drawing.getCentre();

        int checked = 0;
        // Ticks that are not drawn, or are thinner than 0.9 px, are skipped.
        for (const auto& marks : gauge.drawing.scaleMarks())
            for (const auto& tick : marks.ticks)
                if (tick.drawn && tick.thickness >= 0.9f)
                {
                    const auto middle = middleOf (tick, centre);
                    EXPECT_TRUE (isLit (pixelUnder (image, middle, scale)))
                        << "tick " << tick.index << " at " << middle.toString();
                    ++checked;
                }
        // This fails a dial whose marks hold no checkable tick, where the loop above would
        // otherwise pass without testing anything.
        EXPECT_GT (checked, 0);

        // Transparent where nothing is printed: the knob's place, and beyond the outer texts.
        EXPECT_EQ (ComponentHarness::pixelAt (image, centre.x, centre.y, scale).getAlpha(), 0);
        EXPECT_EQ (ComponentHarness::pixelAt (image, centre.x + 40.0f, centre.y + 10.0f, scale).getAlpha(), 0);
    }
}

TEST (GaugeDrawing, PaintsTheTextsInTheirBoxes)
{
    Gauge gauge (GaugeTypes::dryWet);
    const auto image = ComponentHarness::render (gauge.drawing, 2.0f);

    // Counts pixels above half alpha inside a box given in component units; the box's edges are
    // doubled to match the scale-2 render.
    const auto litPixelsIn = [&] (juce::Rectangle<int> box) {
        int lit = 0;
        for (int y = box.getY() * 2; y < box.getBottom() * 2; ++y)
            for (int x = box.getX() * 2; x < box.getRight() * 2; ++x)
                lit += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return lit;
    };

    const auto marks = gauge.drawing.scaleMarks();
    // The unit texts of the first two scales and every label of the first scale must each leave
    // more than 10 such pixels, so a text drawn empty or outside its box fails.
    EXPECT_GT (litPixelsIn (marks[0].unit.box), 10);
    EXPECT_GT (litPixelsIn (marks[1].unit.box), 10);
    for (const auto& label : marks[0].labels)
        EXPECT_GT (litPixelsIn (label.box), 10) << label.text;
}

TEST (GaugeDrawing, RingAndBandsAreDrawn)
{
    Gauge frequency (GaugeTypes::frequency);
    const auto ring = ComponentHarness::render (frequency.drawing, 2.0f);
    const auto top = frequency.drawing.getCentre();
    EXPECT_TRUE (isLit (ComponentHarness::pixelAt (ring, top.x, top.y - 92.0f, 2.0f)));
    // The dark band around the thin light arc.
    const auto band = ComponentHarness::pixelAt (ring, top.x, top.y - 93.6f, 2.0f);
    // Alpha is forced to full before comparing, so only the colour must match the background.
    EXPECT_EQ (band.withAlpha ((juce::uint8) 255), EditorColours::background);

    Gauge feedback (GaugeTypes::feedback);
    const auto bands = ComponentHarness::render (feedback.drawing, 2.0f);
    // Both feedback checks are taken about a point one pixel above the centre: 96 px to the left
    // must be lit, and 96 px straight up must be empty.
    const auto centre = feedback.drawing.getCentre().translated (0.0f, -1.0f);
    EXPECT_TRUE (isLit (ComponentHarness::pixelAt (bands, centre.x - 96.0f, centre.y, 2.0f)));
    EXPECT_EQ (ComponentHarness::pixelAt (bands, centre.x, centre.y - 96.0f, 2.0f).getAlpha(), 0);
}

TEST (GaugeDrawing, RendersEveryDialIntoAReviewSheet)
{
    // Types 0 to 8 are captioned by number on the sheet, and 9 as "other".
    const int types[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    constexpr int columns = 5;
    constexpr int width = 232;
    constexpr int height = 208;

    for (const auto scale : { 1.0f, 2.0f })
    {
        // Two rows of five cells, each 232 by 208, multiplied by the render scale; the image
        // starts cleared before the background fill.
        juce::Image sheet (juce::Image::ARGB, (int) (columns * width * scale), (int) (2 * height * scale), true);
        {
            juce::Graphics g (sheet);
            g.fillAll (EditorColours::background);
            for (size_t i = 0; i < std::size (types); ++i)
            {
                Gauge gauge (types[i]);
                // Cell origin in component units, for example index 7 goes to column 2, row 1,
                // which is (464, 208).
                const auto cell = juce::Point<int> ((int) (i % columns) * width, (int) (i / columns) * height);
                g.drawImageAt (ComponentHarness::render (gauge.drawing, scale),
                               juce::roundToInt ((float) cell.x * scale), juce::roundToInt ((float) cell.y * scale));
                g.setColour (EditorColours::mid);
                g.setFont (11.0f * scale);
                g.drawText (types[i] <= 8 ? "type " + juce::String (types[i]) : "other",
                            juce::Rectangle<float> (4.0f, 2.0f, 60.0f, 14.0f) * scale + cell.toFloat() * scale,
                            juce::Justification::topLeft);
            }
        }
        // Each scale is saved under its own name, so the 2x pass does not overwrite the 1x sheet.
        const auto file = ComponentHarness::savePng (sheet, scale == 1.0f ? "gauges.png" : "gauges-2x.png");
        EXPECT_TRUE (file.existsAsFile());

        // Each dial prints in the design's light grey and leaves the knob's place and the open
        // quarter below it to the background.
        for (size_t i = 0; i < std::size (types); ++i)
        {
            SCOPED_TRACE ("type " + std::to_string (types[i]) + " at scale " + std::to_string (scale));
            const auto cell = juce::Point<float> ((float) (i % columns) * width, (float) (i / columns) * height);
            const auto centre = cell + Gauge (types[i]).drawing.getCentre();
            // These points are read back from the composited sheet as ARGB hex, so they must hold
            // the background fill exactly, with nothing drawn over it.
            EXPECT_EQ (ComponentHarness::argbAt (sheet, centre.x, centre.y, scale), "ff191919");
            EXPECT_EQ (ComponentHarness::argbAt (sheet, centre.x, centre.y + 85.0f, scale), "ff191919");

            int lit = 0;
            const auto area = (juce::Rectangle<float> (cell.x, cell.y, width, height) * scale).toNearestInt();
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    lit += sheet.getPixelAt (x, y).getARGB() == 0xffe5e5e5u ? 1 : 0;
            // More than 10 exactly matching pixels per cell at 1x, and more than 40 at 2x, since a
            // cell's pixel area grows with the square of the scale.
            EXPECT_GT (lit, 10 * scale * scale);
        }
    }
}
