/*
 * Checks the embedded SVG drawings: that each holds only outlines, that each component's placement
 * keeps drawing units equal to component pixels, that rendered pixels and named elements sit where
 * EditorLayout places the controls, and that the generating script reproduces the committed files
 * byte for byte. Element positions come from placedBounds, which applies a drawing's placement to
 * an element found by id; the EditorBackgroundDrawing fixture parses the background once per test
 * for that lookup. Scale and label ids are derived from control names, so renaming a control in
 * EditorLayout means renaming its element in the drawing.
 */
#include <gtest/gtest.h>

#include "editor/resources/ArtworkTestSupport.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/ComponentHarness.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace ArtworkTestSupport;

namespace
{
constexpr float exact = 0.01f;

// Compares all four edges rather than position and size, so an error shows on the edge where it
// lies.
void expectRectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance,
                     const juce::String& what)
{
    SCOPED_TRACE (what.toStdString());
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getRight(), expected.getRight(), tolerance);
    EXPECT_NEAR (actual.getBottom(), expected.getBottom(), tolerance);
}

juce::Rectangle<float> box (float left, float top, float right, float bottom)
{
    // Takes corners, unlike the Rectangle constructor, which takes a width and a height.
    return juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom);
}

// What a control shows of itself: the dial of a knob, the whole component otherwise.
juce::Rectangle<float> visibleArea (const Child& c)
{
    if (! c.isKnob())
        return c.placed;
    // The dial plus a 1.25 margin, the same margin other tests use for the dial's black rim.
    const auto r = c.dialRadius() + 1.25f;
    return { c.dialCentre().x - r, c.dialCentre().y - r, 2 * r, 2 * r };
}

// The sub-paths of a path that are one straight line, from start to end.
std::vector<std::pair<juce::Point<double>, juce::Point<double>>> straightLinesOf (const juce::Path& path)
{
    // Keeps a sub-path only if it has exactly one lineTo and no curve: moveTo (0, 0) then lineTo
    // (0, 5) yields one pair, while a sub-path with two lineTo calls or a curve is dropped.
    std::vector<std::pair<juce::Point<double>, juce::Point<double>>> found;
    juce::Point<double> start, end;
    int lines = 0, others = 0;
    // Called both when a new sub-path starts and once after the loop, so the final sub-path is
    // judged too.
    const auto endSubPath = [&] {
        if (lines == 1 && others == 0)
            found.emplace_back (start, end);
    };

    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
        {
            endSubPath();
            start = end = { it.x1, it.y1 };
            lines = others = 0;
        }
        else if (it.elementType == juce::Path::Iterator::lineTo)
        {
            ++lines;
            end = { it.x1, it.y1 };
        }
        else if (it.elementType != juce::Path::Iterator::closePath)
        {
            ++others;
        }
    }
    endSubPath();
    return found;
}

struct EditorBackgroundDrawing : testing::Test
{
    // Each test gets its own parsed background, so no test can change another's drawable.
    std::unique_ptr<juce::Drawable> background = parse (editorBackground);

    juce::Rectangle<float> placed (const juce::String& id) { return placedBounds (*background, editorBackground, id); }
};
} // namespace

TEST (Artwork, EachDrawingParsesAndHoldsOnlyOutlines)
{
    for (const auto* drawing : allDrawings)
    {
        SCOPED_TRACE (drawing->fileName);
        // The raw bytes must be an XML document with no text or image elements, so captions have
        // to be converted into paths.
        const auto text = juce::String::fromUTF8 (drawing->data, drawing->size);
        EXPECT_TRUE (text.startsWith ("<?xml"));
        EXPECT_FALSE (text.contains ("<text"));
        EXPECT_FALSE (text.contains ("<image"));

        const auto drawable = parse (*drawing);
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    }
}

// Each component draws its drawing centred and only ever shrunk into an area around it; the
// content is laid out so that this placement keeps drawing units equal to component pixels.
TEST (Artwork, EachDrawingLandsUnscaledOnItsComponent)
{
    struct Case
    {
        const Drawing& drawing;
        juce::Rectangle<float> content; // content bounds in drawing units
        float dx, dy, tolerance; // the placement's shift
    };
    // The menu bar's content spills 0.5839 units past its 0 to 1060 by 0 to 30 frame on every side
    // yet still places with no shift; the advanced panel's placement shifts it by -0.6 and -0.3.
    const Case cases[] {
        { editorBackground, box (0, 50, 1060, 500), 0, 0, 0.001f },
        { menuBar, box (-0.5839f, -0.5839f, 1060.5839f, 30.5839f), 0, 0, 0.001f },
        { advancedPanel, box (10.8f, 5.5f, 228.4f, 70.1f), -0.6f, -0.3f, 0.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drawing.fileName);
        const auto drawable = parse (c.drawing);
        ASSERT_NE (drawable, nullptr);
        expectRectNear (drawable->getDrawableBounds(), c.content, 0.01f, "content bounds");

        // The placement must be a pure translation with unit scale, which is what keeps one
        // drawing unit equal to one pixel.
        const auto t = placementOf (*drawable, c.drawing);
        EXPECT_FLOAT_EQ (t.mat00, 1.0f);
        EXPECT_FLOAT_EQ (t.mat11, 1.0f);
        EXPECT_EQ (t.mat01, 0.0f);
        EXPECT_EQ (t.mat10, 0.0f);
        EXPECT_NEAR (t.mat02, c.dx, c.tolerance);
        EXPECT_NEAR (t.mat12, c.dy, c.tolerance);
    }
}

// Pixels prove the whole chain (the parser's own transforms included), not only the bounds.
TEST (Artwork, RenderedDrawingsShowWhereTheirShapesAre)
{
    // Rendered at twice the size, so that one-pixel lines cover whole device pixels.
    struct Spot
    {
        const Drawing& drawing;
        float x, y;
        juce::uint32 argb;
    };
    // Coordinates are in component units; pixelAt multiplies them by the render scale of 2.
    const Spot probes[] {
        { editorBackground, 400, 150, 0xff000000 }, // inside the display
        { editorBackground, 282, 112, 0xff000000 }, // its top-left corner, inside the rounding
        { editorBackground, 278, 150, 0xff191919 }, // just left of it
        { editorBackground, 18, 54, 0xff7f7f7f }, // the delay panel's title bar
        { menuBar, 60, 15, 0xff808080 }, // a separator
        { menuBar, 30, 5, 0xff000000 }, // between the frame and UNDO
    };

    for (const auto& p : probes)
    {
        SCOPED_TRACE (juce::String (p.drawing.fileName) + " at " + juce::String (p.x) + ", " + juce::String (p.y));
        Canvas canvas (p.drawing);
        const auto image = ComponentHarness::render (canvas, 2.0f);
        EXPECT_EQ (ComponentHarness::pixelAt (image, p.x, p.y, 2.0f).getARGB(), p.argb);
    }
}

TEST (Artwork, BackgroundLeavesMenuBarDescriptionAndCreditLineFree)
{
    Canvas canvas (editorBackground);
    const auto image = ComponentHarness::render (canvas);
    // Uses each area rounded to whole pixels, so every pixel the rounded area touches must equal
    // the underlay colour.
    const juce::Rectangle<int> keepFree[] { child ("Menu bar").placed.toNearestInt(),
                                            child ("Program description").placed.toNearestInt(),
                                            EditorLayout::creditArea.toNearestInt() };

    for (const auto& area : keepFree)
    {
        int drawnOn = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                drawnOn += image.getPixelAt (x, y) != editorBackground.underlay ? 1 : 0;
        EXPECT_EQ (drawnOn, 0) << area.toString();
    }
}

TEST_F (EditorBackgroundDrawing, DisplaySitsUnderTheInformationBox)
{
    expectRectNear (placed ("Display"), child ("Details panel").placed, exact, "Display");
}

// The big arcs hug the big knobs' dials, inside the numbers of the gauges around them.
TEST_F (EditorBackgroundDrawing, BigArcsAreCentredOnTheBigKnobs)
{
    const std::pair<const char*, const char*> arcs[] { { "Scale_T", "Time (ms)" },
                                                       { "Scale_fb", "Feedback" },
                                                       { "Scale_mix", "Dry Wet" } };
    for (const auto& [id, knobName] : arcs)
    {
        SCOPED_TRACE (id);
        const auto& knob = child (knobName);
        const auto bounds = placed (id);
        // The centre is taken as the top plus half the width rather than the vertical centre,
        // which holds when the arc reaches its full radius at the top even if it does not at the
        // bottom.
        const auto outerRadius = bounds.getWidth() / 2;

        EXPECT_NEAR (bounds.getCentreX(), knob.dialCentre().x, 0.1f);
        EXPECT_NEAR (bounds.getY() + outerRadius, knob.dialCentre().y, 0.1f);
        // One unit is taken off the arc's outer radius before comparing with the dial plus its rim
        // margin.
        EXPECT_GT (outerRadius - 1.0f, knob.dialRadius() + 1.25f); // clear of the dial's black rim
        // The arc must also stay inside the band where the gauge prints its inner numbers.
        EXPECT_LT (outerRadius, GaugeBands::innerNumbersFrom);
    }

    // The gauges print around the same centres.
    const std::pair<const char*, const char*> gauges[] { { "Time gauge", "Time (ms)" },
                                                         { "Feedback gauge", "Feedback" },
                                                         { "DryWet gauge", "Dry Wet" } };
    for (const auto& [gaugeName, knobName] : gauges)
        EXPECT_LT (gaugeCentre (child (gaugeName)).getDistanceFrom (child (knobName).dialCentre()), 0.6f) << gaugeName;
}

// Every small knob has its arc around the dial; the ducking knobs' arcs lie where the meters
// draw theirs (a 64 x 64 meter draws at radius 0.4 x 64 around its centre).
TEST_F (EditorBackgroundDrawing, SmallArcsRingTheSmallKnobs)
{
    int count = 0;
    for (const auto& knob : editorChildren())
    {
        if (knob.kind != Kind::smallKnob)
            continue;
        // Dots and hyphens are dropped and spaces become underscores: "LFO freq." gives
        // "Scale_LFO_freq" and "X-Talk" gives "Scale_XTalk".
        const auto id = "Scale_" + juce::String (knob.name).removeCharacters (".-").replaceCharacter (' ', '_');
        SCOPED_TRACE (id.toStdString());
        const auto bounds = placed (id);
        ASSERT_FALSE (bounds.isEmpty());
        ++count;

        const auto centre = knob.dialCentre();
        EXPECT_NEAR (bounds.getCentreX(), centre.x, 0.1f);
        // From the dial centre up to the top of the scale's bounds.
        const auto reach = centre.y - bounds.getY(); // arc radius plus marks and half the stroke
        // Subtracting 3 for the marks and 0.75 for half the stroke leaves the arc's own radius,
        // which must clear the dial and its rim.
        EXPECT_GT (reach - 3.0f - 0.75f, knob.dialRadius() + 1.25f);
        EXPECT_LT (reach, 31.0f);
    }
    // Counts the scales found, so a small knob added or removed in the layout fails here.
    EXPECT_EQ (count, 22);

    for (const auto& [meterName, knobName] : { std::pair { "Gain reduction meter", "Ducking amount" },
                                               std::pair { "Side chain meter", "Ducking threshold" } })
    {
        const auto& meter = child (meterName);
        // The meter's centre is taken at (32, 33.5) from its top-left corner.
        const auto meterCentre = meter.placed.getPosition() + juce::Point<float> (32.0f, 33.5f);
        EXPECT_LT (meterCentre.getDistanceFrom (child (knobName).dialCentre()), 0.3f);
        const auto id = "Scale_" + juce::String (knobName).replaceCharacter (' ', '_');
        // Half the scale's width less half the stroke must equal 0.4 of the meter's width: a
        // 64-wide meter gives 25.6, so the scale is about 52.7 wide.
        EXPECT_NEAR (placed (id).getWidth() / 2 - 0.75f, 0.4f * meter.placed.getWidth(), 0.05f) << meterName;
    }
}

// The script that draws the scales keeps its own copy of each small knob's place and of each
// stepped knob's number of steps: each scale's marks point at its knob's dial centre from where
// its sweep starts to where it ends, one mark per choice of a choice knob's parameter.
TEST_F (EditorBackgroundDrawing, SmallScalesMarkTheirKnobsPlacesSweepsAndChoices)
{
    // A processor is built only so that each knob's parameter type and number of choices can be
    // read.
    VandrelAudioProcessor processor;
    constexpr auto pi = juce::MathConstants<double>::pi;

    for (const auto& knob : editorChildren())
    {
        if (knob.kind != Kind::smallKnob)
            continue;
        const auto id = "Scale_" + juce::String (knob.name).removeCharacters (".-").replaceCharacter (' ', '_');
        SCOPED_TRACE (id.toStdString());
        auto* scale = dynamic_cast<juce::DrawablePath*> (findById (*background, id));
        ASSERT_NE (scale, nullptr);

        const auto marks = straightLinesOf (scale->getPath());
        const auto centre = knob.dialCentre().toDouble();
        std::vector<double> angles; // clockwise from twelve o'clock, as the knobs turn
        for (const auto& [inner, outer] : marks)
        {
            const auto along = outer - inner;
            const auto fromCentre = inner - centre;
            // The cross product over the mark's length is the distance from the dial centre to the
            // mark's line, so zero means the mark points at the centre.
            EXPECT_NEAR ((along.x * fromCentre.y - along.y * fromCentre.x) / along.getDistanceFromOrigin(), 0.0, 0.01)
                << "a mark that does not point at the dial centre";
            // Every mark must start at the same distance from the centre as the first one.
            EXPECT_NEAR (inner.getDistanceFrom (centre), marks.front().first.getDistanceFrom (centre), 0.01);
            // atan2 (x, -y) with y pointing down measures clockwise from twelve o'clock: a mark
            // pointing right gives pi / 2.
            angles.push_back (std::atan2 (along.x, -along.y));
        }

        const auto* spec = EditorLayout::findChild (knob.name);
        ASSERT_NE (spec, nullptr);
        ASSERT_NE (spec->parameterID, nullptr);
        // The knob's arc is a multiple of pi, centred on twelve o'clock written as 2 pi: an arc of
        // 1.5 gives a sweep from 1.25 pi to 2.75 pi.
        const auto halfArc = spec->knob.arc * pi / 2.0;
        const auto sweepStart = 2.0 * pi - halfArc, sweepEnd = 2.0 * pi + halfArc;
        for (auto& angle : angles)
            while (angle < sweepStart - 0.01)
                angle += 2.0 * pi;
        std::sort (angles.begin(), angles.end());
        ASSERT_GE (angles.size(), 2u);
        EXPECT_NEAR (angles.front(), sweepStart, 0.001);
        EXPECT_NEAR (angles.back(), sweepEnd, 0.001);

        if (auto* choice =
                dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (*spec->parameterID)))
        {
            ASSERT_EQ ((int) angles.size(), choice->choices.size()) << "one mark per choice of " << *spec->parameterID;
            for (size_t i = 0; i < angles.size(); ++i)
                EXPECT_NEAR (angles[i],
                             sweepStart + (sweepEnd - sweepStart) * (double) i / (double) (angles.size() - 1), 0.001);
        }
        else
        {
            // Any other knob may have only its two ends and, for a bipolar knob, a middle mark.
            EXPECT_LE (angles.size(), 3u) << "ends, and the middle of a bipolar knob";
        }
    }
}

TEST_F (EditorBackgroundDrawing, FramesSurroundTheirPanels)
{
    // Each frame's id with the controls whose visible areas must lie inside its outline.
    const std::pair<const char*, std::vector<const char*>> panels[] {
        { "Delay_and_modulation_frame",
          { "Time gauge",  "Time (ms)",   "Glide",        "Time unit", "Level delta",  "Time delta",   "Tap tempo",
            "MIDI to Tap", "Test",        "MIDI to Test", "Mute",      "Input gain",   "Mod amount",   "LFO freq.",
            "LFO shape",   "Phase delta", "AM amount",    "LFO sync",  "LFO left led", "LFO right led" } },
        { "Feedback_frame",
          { "Feedback gauge", "Feedback", "HPF freq.", "Saturation", "LPF freq.", "X-Talk", "Saturation type",
            "FX topology" } },
        { "Mixer_frame",
          { "DryWet gauge", "Dry Wet", "DW Lock", "Output left led", "Output right led", "Ducking amount",
            "Ducking threshold", "Ducking release", "Stereo width", "Channels polarity", "Output gain",
            "Gain reduction meter", "Side chain meter" } },
    };

    for (const auto& [frameId, members] : panels)
    {
        SCOPED_TRACE (frameId);
        auto* frame = dynamic_cast<juce::DrawablePath*> (findById (*background, frameId));
        ASSERT_NE (frame, nullptr);
        const auto outline = frame->getPath(); // drawing units are editor pixels (tested above)

        for (const auto* name : members)
        {
            const auto area = visibleArea (child (name));
            // Tests all four corners of the visible area, so any corner outside the frame fails.
            for (const auto corner :
                 { area.getTopLeft(), area.getTopRight(), area.getBottomLeft(), area.getBottomRight() })
                EXPECT_TRUE (outline.contains (corner)) << name << " at " << area.toString();
        }
        // The information box's centre must stay outside every frame.
        EXPECT_FALSE (outline.contains (child ("Details panel").placed.getCentre()));
    }
}

// Each small label sits centred just under its control, clear of every other control.
TEST_F (EditorBackgroundDrawing, EveryLabelSitsUnderItsControl)
{
    int count = 0;
    for (const auto& c : editorChildren())
    {
        if (c.kind != Kind::smallKnob && c.kind != Kind::button && c.kind != Kind::toggle)
            continue;
        const auto name = juce::String (c.name);
        if (name == "DW Lock" || name == "More settings")
            continue; // these draw their own sign
        // The polarity switch's label does not follow the naming rule, so its id is written out.
        const auto id = name == "Channels polarity"
                            ? juce::String ("Polarity_Name_1_")
                            : "Name_" + name.removeCharacters (".-").replaceCharacter (' ', '_');
        SCOPED_TRACE (id.toStdString());
        const auto label = placed (id);
        ASSERT_FALSE (label.isEmpty());
        ++count;

        const auto control = visibleArea (c);
        // Centred within 0.75 of the control's visible area, which for a knob is its dial.
        EXPECT_NEAR (label.getCentreX(), control.getCentreX(), 0.75f);
        EXPECT_GT (label.getY(), control.getBottom());
        // The label's bottom must lie within 21 units of the control's bottom.
        EXPECT_LT (label.getBottom(), control.getBottom() + 21.0f); // switches line up with the knobs' labels
        EXPECT_NEAR (label.getHeight(), 7.0f, 1.0f);

        for (const auto& other : editorChildren())
        {
            // Gauges, meters and panels are left out of the overlap check; all other controls, the
            // label's own control included, must not overlap the label.
            const auto drawsInItsWholeBox =
                other.kind != Kind::gauge && other.kind != Kind::meter && other.kind != Kind::panel;
            EXPECT_FALSE (drawsInItsWholeBox && label.intersects (visibleArea (other))) << "overlaps " << other.name;
        }
    }
    // 22 small knob labels plus six from buttons and toggles; "DW Lock" and "More settings" are
    // left out above.
    EXPECT_EQ (count, 28); // the 22 small knob places and six buttons and toggles
}

TEST (MenuBarDrawing, SeparatorsCaptionsAndWarningSignSitWhereTheButtonsAre)
{
    const auto drawable = parse (menuBar);
    ASSERT_NE (drawable, nullptr);
    auto at = [&] (const char* id) { return placedBounds (*drawable, menuBar, id); };

    // Each separator is expected as a bar one unit wide centred on its x and running from 0 to 30.
    const float separators[] { 60, 120, 700.333f, 740, 820, 860, 900, 960, 1020 };
    for (int i = 0; i < 9; ++i)
        expectRectNear (at (("Separator_" + juce::String (i + 1)).toRawUTF8()),
                        box (separators[i] - 0.5f, 0, separators[i] + 0.5f, 30), exact,
                        "separator " + juce::String (i + 1));

    const std::pair<const char*, juce::Rectangle<float>> captions[] {
        { "Caption_UNDO", box (16.7f, 10.1f, 43.4f, 20.1f) },
        { "Caption_REDO", box (77.7f, 10.1f, 102.5f, 20.1f) },
        { "Caption_PRESETS", box (758.9f, 10.1f, 799.6f, 20.1f) },
        { "Caption_previous", box (837.4f, 12.3f, 840.2f, 19.0f) },
        { "Caption_next", box (877.4f, 12.3f, 880.2f, 19.0f) },
        { "Caption_LOAD", box (918.4f, 10.1f, 941.8f, 20.1f) },
        { "Caption_SAVE", box (978.5f, 10.1f, 1001.3f, 20.1f) },
        { "Caption_help", box (1037.9f, 10.0f, 1042.2f, 20.0f) },
        { "Warning_mark", box (719.4f, 12.957f, 720.508f, 18.9f) },
    };
    for (const auto& [id, expected] : captions)
        expectRectNear (at (id), expected, exact, id);

    // The triangle's corners, with its 1.2 wide stroke around them.
    const auto triangle = at ("Warning_triangle");
    EXPECT_NEAR (triangle.getCentreX(), 720.11f, 0.05f);
    EXPECT_LT (triangle.getY(), 8.5f);
    EXPECT_GT (triangle.getBottom(), 20.523f);
    EXPECT_NEAR (triangle.getBottom(), 20.523f + 0.6f, 0.01f);
}

TEST (AdvancedPanelDrawing, CaptionsLandOnTheirBoxes)
{
    const auto drawable = parse (advancedPanel);
    ASSERT_NE (drawable, nullptr);

    const std::pair<const char*, juce::Rectangle<float>> captions[] {
        { "Caption_DELAY", box (10.8f, 5.6f, 37.2f, 14.0f) },
        { "Caption_LFO", box (90.8f, 5.5f, 106.6f, 14.1f) },
        { "Caption_MISC", box (180.7f, 5.5f, 204.4f, 14.1f) },
        { "Caption_INTERP", box (30.8f, 21.6f, 61.5f, 30.0f) },
        { "Caption_LOG_GLIDE", box (30.8f, 41.5f, 72.0f, 50.1f) },
        { "Caption_SMOOTHING", box (30.4f, 61.5f, 79.1f, 70.1f) },
        { "Caption_STAIR_STEPS", box (110.4f, 21.5f, 161.0f, 30.1f) },
        { "Caption_AM_PHASE", box (110.5f, 41.5f, 151.1f, 50.1f) },
        { "Caption_RECTIFY_SC", box (110.8f, 61.5f, 154.2f, 70.1f) },
        { "Caption_KNEE", box (200.8f, 21.6f, 220.8f, 30.0f) },
        { "Caption_EXT_SC", box (200.8f, 41.5f, 228.4f, 50.1f) },
        { "Caption_MONO", box (200.7f, 61.5f, 224.2f, 70.1f) },
    };
    for (const auto& [id, expected] : captions)
        expectRectNear (placedBounds (*drawable, advancedPanel, id), expected, 1.0f, id);
}

// The committed drawings are exactly what the script makes from Debian's fonts, and exactly
// what the program embeds.
TEST (Artwork, ScriptReproducesTheCommittedDrawings)
{
    // VANDREL_SOURCE_DIR is a compile-time macro naming the source tree holding the script and the
    // committed drawings.
    const juce::File sources (VANDREL_SOURCE_DIR);
    const auto output = ComponentHarness::scratchFolder().getChildFile ("artwork-rerun");
    // Deleted first so that files left by an earlier run cannot pass the comparison.
    output.deleteRecursively();
    ASSERT_TRUE (output.createDirectory());

    juce::ChildProcess script;
    ASSERT_TRUE (script.start (juce::StringArray { "/usr/bin/python3",
                                                   sources.getChildFile ("resources/make_artwork.py").getFullPathName(),
                                                   output.getFullPathName() }));
    // All output is read before asking for the exit code, so a failure can print the script's
    // messages.
    const auto messages = script.readAllProcessOutput();
    ASSERT_EQ (script.getExitCode(), 0u) << messages;

    for (const auto* drawing : allDrawings)
    {
        SCOPED_TRACE (drawing->fileName);
        juce::MemoryBlock made, committed;
        ASSERT_TRUE (output.getChildFile (drawing->fileName).loadFileAsData (made));
        ASSERT_TRUE (sources.getChildFile ("resources").getChildFile (drawing->fileName).loadFileAsData (committed));
        // Byte equality between the script's output and the committed file.
        EXPECT_TRUE (made == committed);
        // Byte equality between the committed file and the data embedded in the program.
        EXPECT_TRUE (committed == juce::MemoryBlock (drawing->data, (size_t) drawing->size));
    }
}
