/*
 * Renders every embedded drawing through a Canvas at 1x and 2x, saves each render as a PNG through
 * ComponentHarness, and checks a few design pixels in every render. saveRender drives each case:
 * render, save, require a file over 1000 bytes, then expectDesignPixels, which compares only the
 * probes and caption boxes whose Drawing pointer is the drawing being rendered. LayoutOverlay
 * paints the editor background and then, over its children, outlines each editor control in a
 * colour chosen by its kind, with translucent dial discs for knobs and printing bands for gauges.
 */
#include <gtest/gtest.h>

#include "editor/resources/ArtworkTestSupport.h"
#include "support/ComponentHarness.h"

using namespace ArtworkTestSupport;

// Renders of the drawings for people to look at (docs/editor/ holds copies): each drawing as its
// component paints it, and the background with the editor's controls outlined over it.
namespace
{
// Kinds are grouped in pairs that share a colour so the overlay tells groups apart; the white
// return after the switch is reached only for a Kind value outside the listed cases.
juce::Colour colourOf (Kind kind)
{
    switch (kind)
    {
        case Kind::bigKnob:
        case Kind::smallKnob:
            return juce::Colour (0xff2fd0ff);
        case Kind::button:
        case Kind::toggle:
            return juce::Colour (0xffffc02f);
        case Kind::led:
        case Kind::meter:
            return juce::Colour (0xffff4fa0);
        case Kind::gauge:
            return juce::Colour (0xff4fff6f);
        case Kind::infoBox:
        case Kind::panel:
            return juce::Colour (0xffb07fff);
        case Kind::field:
        case Kind::bar:
            return juce::Colour (0xffff6f2f);
    }
    return juce::Colours::white;
}

// The radii where a gauge prints, over its 270-degree sweep.
void drawGaugeBands (juce::Graphics& g, juce::Point<float> centre)
{
    // Each pair is an inner and an outer radius, mixing GaugeBands constants with fixed radii.
    const std::pair<float, float> bands[] { { GaugeBands::innerNumbersFrom, 77.0f },
                                            { GaugeBands::innerTicksFrom, 88.0f },
                                            { 92.0f, GaugeBands::outerTicksTo },
                                            { 103.0f, GaugeBands::outerNumbersTo } };
    for (const auto& [inner, outer] : bands)
    {
        juce::Path band;
        // Angles run clockwise from twelve o'clock in radians: 1.25 pi is half past seven and 2.75
        // pi is half past four, so the segment covers 1.5 pi (270 degrees) over the top; the last
        // argument is the hole's size as a fraction of the outer radius.
        band.addPieSegment (centre.x - outer, centre.y - outer, 2 * outer, 2 * outer,
                            1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi,
                            inner / outer);
        // The low alpha keeps the background and overlapping bands visible through each band.
        g.setColour (colourOf (Kind::gauge).withAlpha (0.22f));
        g.fillPath (band);
    }
}

struct LayoutOverlay : Canvas
{
    LayoutOverlay() : Canvas (editorBackground) {}

    // Runs after the component and its children have painted, so every outline lands on top of the
    // drawing.
    void paintOverChildren (juce::Graphics& g) override
    {
        for (const auto& c : editorChildren())
        {
            const auto colour = colourOf (c.kind);
            if (c.kind == Kind::gauge)
                drawGaugeBands (g, gaugeCentre (c));
            // Knobs get a disc over the dial area as well as the rectangle around the whole
            // component.
            if (c.isKnob())
            {
                const auto centre = c.dialCentre();
                const auto r = c.dialRadius();
                g.setColour (colour.withAlpha (0.35f));
                g.fillEllipse (centre.x - r, centre.y - r, 2 * r, 2 * r);
            }
            g.setColour (colour.withAlpha (0.9f));
            // Drawn last for each child, so the 1-pixel outline sits over its disc and bands.
            g.drawRect (c.bounds(), 1.0f);
        }
    }
};

// What the design fixes in each drawing as its component paints it, in the component's
// coordinates, chosen to hold at 1x and 2x: solid areas, and caption boxes in the captions' grey.
struct Probe
{
    // Only probes whose pointer equals the drawing being checked are used, so one table serves
    // every drawing.
    const Drawing* drawing;
    const char* what;
    float x, y;
    juce::uint32 argb;
};

const Probe probes[] {
    { &editorBackground, "the display", 400, 150, 0xff000000 },
    { &editorBackground, "background left of the display", 278, 150, 0xff191919 },
    { &editorBackground, "the delay panel's title bar", 100, 60, 0xff7f7f7f },
    { &advancedPanel, "between the captions", 80, 40, 0xff000000 },
    { &advancedPanel, "the right-hand strip", 250, 75, 0xff000000 },
    { &menuBar, "between the frame and UNDO", 30, 5, 0xff000000 },
};

struct Caption
{
    const Drawing* drawing;
    const char* text;
    juce::Rectangle<float> box;
};

const Caption captions[] {
    { &menuBar, "UNDO", { 16.0f, 10.0f, 28.0f, 11.0f } },
    { &advancedPanel, "DELAY:", { 10.0f, 5.0f, 28.0f, 10.0f } },
};

// Counts pixels whose ARGB matches exactly, so antialiased edge pixels of a caption do not count.
int pixelsOfColourIn (const juce::Image& image, juce::Rectangle<float> box, float scale, juce::uint32 argb)
{
    int found = 0;
    // The design box is scaled before rounding: UNDO's box {16, 10, 28, 11} at scale 2 covers x 32
    // to 88 and y 20 to 42.
    const auto area = (box * scale).toNearestInt();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            found += image.getPixelAt (x, y).getARGB() == argb ? 1 : 0;
    return found;
}

void expectDesignPixels (const juce::Image& image, const Drawing& drawing, float scale)
{
    for (const auto& p : probes)
    {
        if (p.drawing == &drawing)
        {
            EXPECT_EQ (ComponentHarness::argbAt (image, p.x, p.y, scale), juce::Colour (p.argb).toString())
                << drawing.fileName << ": " << p.what << " at scale " << scale;
        }
    }

    // Captions are filled outlines in grey 0x7f7f7f.
    for (const auto& c : captions)
    {
        if (c.drawing == &drawing)
        {
            // The threshold grows with the area, so it is 10 pixels at 1x and 40 at 2x.
            EXPECT_GT (pixelsOfColourIn (image, c.box, scale, 0xff7f7f7fu), 10 * scale * scale)
                << drawing.fileName << ": " << c.text << " at scale " << scale;
        }
    }
}

void saveRender (juce::Component& component, const juce::String& name, const Drawing& drawing)
{
    // Each render is checked at both scales, so a probe must hold whether a one-unit line covers
    // one device pixel or two.
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = ComponentHarness::render (component, scale);
        // The 1x render keeps the plain name and the 2x render gets a "-2x" suffix.
        const auto file = ComponentHarness::savePng (image, scale == 1.0f ? name + ".png" : name + "-2x.png");
        EXPECT_TRUE (file.existsAsFile()) << name;
        // A size floor rejects a file that exists but holds next to nothing.
        EXPECT_GT (file.getSize(), 1000) << name;
        expectDesignPixels (image, drawing, scale);
    }
}
} // namespace

TEST (ArtworkRender, DrawingsAsTheirComponentsPaintThem)
{
    for (const auto* drawing : allDrawings)
    {
        Canvas canvas (*drawing);
        // The leading "/" lets createFileWithoutCheckingPath read the file name as an absolute
        // path, so only its base name without extension goes into the output name.
        saveRender (canvas,
                    "drawing-"
                        + juce::File::createFileWithoutCheckingPath ("/" + juce::String (drawing->fileName))
                              .getFileNameWithoutExtension(),
                    *drawing);
    }
}

TEST (ArtworkRender, BackgroundWithTheControlsOutlined)
{
    // The outlines leave the background's own pixels alone away from the controls.
    LayoutOverlay overlay;
    // The overlay is checked against the background's probes, so the outlines must leave those
    // probe spots unchanged.
    saveRender (overlay, "drawing-EditorBackground-layout", editorBackground);
}
