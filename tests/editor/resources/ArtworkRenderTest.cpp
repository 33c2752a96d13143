#include <gtest/gtest.h>

#include "editor/resources/ArtworkTestSupport.h"
#include "support/ComponentHarness.h"

using namespace ArtworkTestSupport;

// Renders of the drawings for people to look at (docs/editor/ holds copies): each drawing as its
// component paints it, and the background with the editor's controls outlined over it.
namespace
{
juce::Colour colourOf (Kind kind)
{
    switch (kind)
    {
        case Kind::bigKnob:
        case Kind::smallKnob: return juce::Colour (0xff2fd0ff);
        case Kind::button:
        case Kind::toggle: return juce::Colour (0xffffc02f);
        case Kind::led:
        case Kind::meter: return juce::Colour (0xffff4fa0);
        case Kind::gauge: return juce::Colour (0xff4fff6f);
        case Kind::infoBox:
        case Kind::panel: return juce::Colour (0xffb07fff);
        case Kind::field:
        case Kind::bar: return juce::Colour (0xffff6f2f);
    }
    return juce::Colours::white;
}

// The radii where a gauge prints, over its 270-degree sweep.
void drawGaugeBands (juce::Graphics& g, juce::Point<float> centre)
{
    const std::pair<float, float> bands[] { { GaugeBands::innerNumbersFrom, 77.0f },
                                            { GaugeBands::innerTicksFrom, 88.0f },
                                            { 92.0f, GaugeBands::outerTicksTo },
                                            { 103.0f, GaugeBands::outerNumbersTo } };
    for (const auto& [inner, outer] : bands)
    {
        juce::Path band;
        band.addPieSegment (centre.x - outer, centre.y - outer, 2 * outer, 2 * outer, 1.25f * juce::MathConstants<float>::pi,
                            2.75f * juce::MathConstants<float>::pi, inner / outer);
        g.setColour (colourOf (Kind::gauge).withAlpha (0.22f));
        g.fillPath (band);
    }
}

struct LayoutOverlay : Canvas
{
    LayoutOverlay() : Canvas (editorBackground) {}

    void paintOverChildren (juce::Graphics& g) override
    {
        for (const auto& c : editorChildren())
        {
            const auto colour = colourOf (c.kind);
            if (c.kind == Kind::gauge)
                drawGaugeBands (g, gaugeCentre (c));
            if (c.isKnob())
            {
                const auto centre = c.dialCentre();
                const auto r = c.dialRadius();
                g.setColour (colour.withAlpha (0.35f));
                g.fillEllipse (centre.x - r, centre.y - r, 2 * r, 2 * r);
            }
            g.setColour (colour.withAlpha (0.9f));
            g.drawRect (c.bounds(), 1.0f);
        }
    }
};

void saveRender (juce::Component& component, const juce::String& name)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = ComponentHarness::render (component, scale);
        const auto file = ComponentHarness::savePng (image, scale == 1.0f ? name + ".png" : name + "-2x.png");
        EXPECT_TRUE (file.existsAsFile()) << name;
        EXPECT_GT (file.getSize(), 1000) << name;
    }
}
} // namespace

TEST (ArtworkRender, DrawingsAsTheirComponentsPaintThem)
{
    for (const auto* drawing : allDrawings)
    {
        Canvas canvas (*drawing);
        saveRender (canvas, "drawing-" + juce::File::createFileWithoutCheckingPath ("/" + juce::String (drawing->fileName))
                                             .getFileNameWithoutExtension());
    }
}

TEST (ArtworkRender, BackgroundWithTheControlsOutlined)
{
    LayoutOverlay overlay;
    saveRender (overlay, "drawing-EditorBackground-layout");
}
