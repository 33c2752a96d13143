/*
 * Checks how gauge scales become drawable marks. gaugeElements builds a gauge type's list of
 * variant elements (scales, bands, arcs) for a sample rate. computeScale turns one GaugeScale into
 * ticks, number labels and a unit label around a centre, and scaleMarksOf collects those marks for
 * every scale in a list, in order. setTickPath traces one tick as a path. GaugeDrawing wraps the
 * same steps behind setCentre, setType and setSampleRate, and its marks change when the sample
 * rate changes.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/gauges/GaugeDrawing.h"

#include <cmath>
#include <limits>

namespace
{
// The centre used by every test except the dry/wet one; the label and unit distances below are
// measured from it.
const juce::Point<float> centre { 116.0f, 118.5f };

// Builds a scale over the full sweep in the lit colour and leaves radius and inside at their
// defaults, so tests vary only the tick counts, value range and unit.
GaugeScale plainScale (int majorCount, int minorsBetween, float minValue, float maxValue, const char* unit)
{
    GaugeScale scale;
    scale.startAngle = GaugeAngles::sweepStart;
    scale.endAngle = GaugeAngles::sweepEnd;
    scale.colour = EditorColours::lit;
    scale.majorCount = majorCount;
    scale.minorsBetween = minorsBetween;
    scale.minValue = minValue;
    scale.maxValue = maxValue;
    scale.unit = unit;
    return scale;
}

// Label and unit boxes hold whole pixels, so their float centres are compared with a 1.5 px
// tolerance.
juce::Point<float> boxCentre (juce::Rectangle<int> box)
{
    return box.toFloat().getCentre();
}
} // namespace

TEST (GaugeScale, SpacingTestThinsTheDryWetScales)
{
    // count (major, drawn) splits each scale's ticks four ways; the spacing test leaves some ticks
    // undrawn, and drawn plus undrawn gives the full count.
    const auto marks = scaleMarksOf (gaugeElements (GaugeTypes::dryWet, 44100), { 116.0f, 119.0f });
    ASSERT_EQ (marks.size(), 2u);

    const struct
    {
        int majorsDrawn, majors, minorsDrawn, minors;
    } expected[] = { { 11, 11, 33, 40 }, { 9, 17, 11, 32 } };
    for (size_t s = 0; s < 2; ++s)
    {
        SCOPED_TRACE (s == 0 ? "percent" : "dB");
        EXPECT_EQ (marks[s].count (true, true), expected[s].majorsDrawn);
        EXPECT_EQ (marks[s].count (true, true) + marks[s].count (true, false), expected[s].majors);
        EXPECT_EQ (marks[s].count (false, true), expected[s].minorsDrawn);
        EXPECT_EQ (marks[s].count (false, true) + marks[s].count (false, false), expected[s].minors);
    }
}

TEST (GaugeScale, TicksGrowFromTheBaseCircleAndThickenAlongTheScale)
{
    // 11 majors with 4 minors in each of the 10 gaps give 11 + 40 = 51 ticks, so every fifth tick
    // is major and tick 25 is the sixth major, halfway round.
    const auto marks = computeScale (plainScale (11, 4, 0.0f, 1.0f, "x"), centre);
    ASSERT_EQ (marks.ticks.size(), 51u);

    const auto& first = marks.ticks.front();
    const auto& middle = marks.ticks[25];
    const auto& minor = marks.ticks[1];
    EXPECT_FLOAT_EQ (first.angle, GaugeAngles::sweepStart);
    EXPECT_FLOAT_EQ (middle.angle, GaugeAngles::top);
    EXPECT_FLOAT_EQ (marks.ticks.back().angle, GaugeAngles::sweepEnd);
    EXPECT_TRUE (first.major && middle.major && ! minor.major);
    // Thickness follows the position along the scale with a 0.3 floor: 0.3 at the start, 0.5
    // halfway, 1.0 at the end. The second tick, only 1/50 along, stays at 0.3.
    EXPECT_FLOAT_EQ (first.thickness, 0.3f);
    EXPECT_FLOAT_EQ (middle.thickness, 0.5f);
    EXPECT_FLOAT_EQ (marks.ticks.back().thickness, 1.0f);
    // Minor ticks are half the 9 px major length.
    EXPECT_FLOAT_EQ (middle.length, 9.0f);
    EXPECT_FLOAT_EQ (minor.length, 4.5f);
    EXPECT_FLOAT_EQ (minor.thickness, 0.3f);

    // The straight-up tick of an inner scale: its clockwise edge on x = centre, from 88 to 79 px.
    juce::Path path;
    setTickPath (path, middle, centre);
    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getRight(), centre.x, 1.0e-3);
    EXPECT_NEAR (bounds.getX(), centre.x - 0.5f, 1.0e-3);
    EXPECT_NEAR (bounds.getY(), centre.y - 88.0f, 1.0e-3);
    EXPECT_NEAR (bounds.getBottom(), centre.y - 79.0f, 1.0e-3);

    // The same tick turned outward at radius 92 grows away from the centre, spanning 92 to 101 px
    // with the same 9 px length.
    auto outer = middle;
    outer.inside = false;
    outer.radius = 92.0f;
    setTickPath (path, outer, centre);
    EXPECT_NEAR (path.getBounds().getY(), centre.y - 101.0f, 1.0e-3);
    EXPECT_NEAR (path.getBounds().getBottom(), centre.y - 92.0f, 1.0e-3);
}

TEST (GaugeScale, LabelsAndUnitsStandOnTheirCircles)
{
    // Every unit stands 0.08 rad clockwise past the end of its scale, at 83.5 or 96.5 px; every
    // number 16 px inside or outside the base circle at its tick. Boxes are cut to whole pixels.
    for (int type = 0; type <= 9; ++type)
    {
        // The loop walks gauge types 0 to 9 at 44100; elements that are not scales, such as bands
        // and arcs, are skipped.
        const auto elements = gaugeElements (type, 44100);
        for (const auto& element : elements)
        {
            const auto* scale = std::get_if<GaugeScale> (&element);
            if (scale == nullptr)
                continue;
            const auto marks = computeScale (*scale, centre);
            // Inside scales put labels and units toward the centre and outside ones away from it,
            // so this sign flips the 4.5 and 16 px radial offsets.
            const auto side = scale->inside ? -1.0f : 1.0f;

            if (scale->unit.isNotEmpty())
            {
                const auto expected =
                    centre.getPointOnCircumference (scale->radius + side * 4.5f, scale->endAngle + 0.08f);
                EXPECT_LE (boxCentre (marks.unit.box).getDistanceFrom (expected), 1.5f) << "type " << type;
                EXPECT_EQ (marks.unit.box.getWidth(), 28);
                EXPECT_EQ (marks.unit.box.getHeight(), 10);
            }

            for (const auto& label : marks.labels)
            {
                // A label passes if its box centre lies within 1.5 px of the 16 px offset point of
                // any major tick on the same scale; it is not tied to one particular tick.
                const auto near = std::any_of (marks.ticks.begin(), marks.ticks.end(), [&] (const GaugeTick& tick) {
                    const auto point = centre.getPointOnCircumference (scale->radius + side * 16.0f, tick.angle);
                    return tick.major && boxCentre (label.box).getDistanceFrom (point) <= 1.5f;
                });
                EXPECT_TRUE (near) << "type " << type << " label " << label.text;
            }
        }
    }
}

TEST (GaugeScale, SingleTickScalesPrintOnlyTheirUnitAndEqualRangesNoNumbers)
{
    const auto unitOnly = computeScale (plainScale (1, 0, 0.0f, 1.0f, "RT24"), centre);
    EXPECT_TRUE (unitOnly.ticks.empty());
    EXPECT_TRUE (unitOnly.labels.empty());
    EXPECT_EQ (unitOnly.unit.text, "RT24");

    // A major count of 0 suppresses everything, even the unit, although minors were asked for.
    const auto nothing = computeScale (plainScale (0, 4, 0.0f, 1.0f, "x"), centre);
    EXPECT_TRUE (nothing.ticks.empty());
    EXPECT_TRUE (nothing.unit.text.isEmpty());

    // Equal min and max still yield all 51 ticks, but no numbers are printed.
    const auto noNumbers = computeScale (plainScale (11, 4, 0.5f, 0.5f, "x"), centre);
    EXPECT_EQ (noNumbers.ticks.size(), 51u);
    EXPECT_TRUE (noNumbers.labels.empty());
    EXPECT_EQ (noNumbers.unit.text, "x");
}

TEST (GaugeScale, SyncDialMarksEveryDivisionAndSeparatesNoteValues)
{
    // The sync dial yields six scales: two sets of nine group separators, two end scales of two
    // ticks each, and the 30 divisions drawn once forwards and once backwards.
    const auto marks = scaleMarksOf (gaugeElements (GaugeTypes::sync, 44100), centre);
    ASSERT_EQ (marks.size(), 6u);

    // Nine separators, each between a dotted division and the next triplet.
    for (const auto s : { 0, 1 })
    {
        ASSERT_EQ (marks[(size_t) s].ticks.size(), 9u);
        for (size_t g = 0; g < 9; ++g)
        {
            // 30 divisions span 29 steps in groups of three. For example, g = 0 gives 2.5 / 29,
            // half a step past division 2.
            const auto between = GaugeAngles::knobAngle ((3.0f * (float) g + 2.5f) / 29.0f);
            EXPECT_NEAR (marks[(size_t) s].ticks[g].angle, between, 0.0053f) << g;
            EXPECT_FALSE (marks[(size_t) s].ticks[g].major);
        }
    }

    // One tick 1.0 thick at each end of the sweep.
    for (const auto s : { 2, 3 })
    {
        ASSERT_EQ (marks[(size_t) s].ticks.size(), 2u);
        EXPECT_FLOAT_EQ (marks[(size_t) s].ticks[1].thickness, 1.0f);
    }

    // Division j, drawn from both ends, stands at knob position j / 29, as thick as the farther end.
    ASSERT_EQ (marks[4].ticks.size(), 30u);
    ASSERT_EQ (marks[5].ticks.size(), 30u);
    for (size_t j = 0; j < 30; ++j)
    {
        const auto& forwards = marks[4].ticks[j];
        // Backwards index 29 - j is the same division as forwards index j.
        const auto& backwards = marks[5].ticks[29 - j];
        EXPECT_TRUE (forwards.drawn && backwards.drawn);
        EXPECT_NEAR (forwards.angle, GaugeAngles::knobAngle ((float) j / 29.0f), 1.0e-5);
        EXPECT_NEAR (backwards.angle, forwards.angle, 1.0e-5);
        // The thicker copy must equal max (0.3, f, 1 - f): j = 0 gives 1.0, and j = 15 gives 15 /
        // 29, about 0.517.
        const auto fraction = (float) j / 29.0f;
        EXPECT_NEAR (std::max (forwards.thickness, backwards.thickness), std::max ({ 0.3f, fraction, 1.0f - fraction }),
                     1.0e-6);
    }
}

TEST (GaugeScale, KeyboardHasLongWhiteAndShortBlackKeys)
{
    const auto marks = scaleMarksOf (gaugeElements (GaugeTypes::noteNumber, 44100), centre);
    // There is one tick per key, 128 in all. Key 60, a multiple of 12, is long and 1.0 thick; key
    // 61 is short and 0.3 thick.
    ASSERT_EQ (marks[0].ticks.size(), 128u);
    EXPECT_FLOAT_EQ (marks[0].ticks[60].length, 9.0f);
    EXPECT_FLOAT_EQ (marks[0].ticks[60].thickness, 1.0f);
    EXPECT_FLOAT_EQ (marks[0].ticks[61].length, 4.5f);
    EXPECT_FLOAT_EQ (marks[0].ticks[61].thickness, 0.3f);

    // The octave ticks stand counter-clockwise of their C keys, by 0.0035 rad per octave.
    ASSERT_EQ (marks[1].ticks.size(), 11u);
    for (size_t octave = 0; octave < 11; ++octave)
    {
        const auto offset = marks[0].ticks[octave * 12].angle - marks[1].ticks[octave].angle;
        // The offset grows linearly at 0.00348 rad per octave with 2e-4 slack, so octave 10 sits
        // about 0.0348 rad before its C.
        EXPECT_NEAR (offset, 0.00348f * (float) octave, 2.0e-4) << octave;
    }
}

TEST (GaugeScale, ExtrasOfTheFeedbackAndMillisecondsDials)
{
    const auto feedback = gaugeElements (GaugeTypes::feedback, 44100);
    // The bands are the last element of the feedback list; their spans are angles in radians,
    // checked to 1e-5.
    const auto* bands = std::get_if<GaugeBands> (&feedback.back());
    ASSERT_NE (bands, nullptr);
    EXPECT_EQ (bands->offset, juce::Point<float> (0.0f, -1.0f));
    EXPECT_FLOAT_EQ (bands->radius, 97.0f);
    ASSERT_EQ (bands->spans.size(), 2u);
    EXPECT_NEAR (bands->spans[0].from, 3.926991f, 1.0e-5);
    EXPECT_NEAR (bands->spans[0].to, 5.055088f, 1.0e-5);
    EXPECT_NEAR (bands->spans[1].from, 7.511283f, 1.0e-5);
    EXPECT_NEAR (bands->spans[1].to, 8.639380f, 1.0e-5);

    // Each tempo arc joins its band's 130 BPM tick to its 50 BPM tick.
    const auto ms = gaugeElements (GaugeTypes::milliseconds, 44100);
    const auto marks = scaleMarksOf (ms, centre);
    const GaugeArcs* arcs = nullptr;
    // The milliseconds list is searched for a GaugeArcs element; if more than one existed, the
    // last would be kept.
    for (const auto& element : ms)
        if (const auto* found = std::get_if<GaugeArcs> (&element))
            arcs = found;
    ASSERT_NE (arcs, nullptr);
    ASSERT_EQ (arcs->spans.size(), 3u);
    for (size_t band = 0; band < 3; ++band)
    {
        // Scales 3 to 5 are the tempo bands, so each arc runs from its band's first tick to its
        // last.
        EXPECT_NEAR (arcs->spans[band].from, marks[3 + band].ticks.front().angle, 1.0e-5);
        EXPECT_NEAR (arcs->spans[band].to, marks[3 + band].ticks.back().angle, 1.0e-5);
    }
    // The absolute angles pin each band to 5e-4 rad. Each is about half as wide as the one before:
    // 1.754, 0.877 and 0.438 rad.
    EXPECT_NEAR (arcs->spans[0].from, 6.790f, 5.0e-4);
    EXPECT_NEAR (arcs->spans[0].to, 8.544f, 5.0e-4);
    EXPECT_NEAR (arcs->spans[1].from, 5.359f, 5.0e-4);
    EXPECT_NEAR (arcs->spans[1].to, 6.236f, 5.0e-4);
    EXPECT_NEAR (arcs->spans[2].from, 4.643f, 5.0e-4);
    EXPECT_NEAR (arcs->spans[2].to, 5.081f, 5.0e-4);
}

TEST (GaugeScale, TimeGaugeFollowsTheTimeUnit)
{
    // Time units 0 to 6 map, in order, onto these gauge types; forTimeUnit returns an optional.
    const int expected[] = { GaugeTypes::distance,  GaugeTypes::samples,    GaugeTypes::milliseconds, GaugeTypes::sync,
                             GaugeTypes::frequency, GaugeTypes::noteNumber, GaugeTypes::fineTune };
    for (int unit = 0; unit < 7; ++unit)
        EXPECT_EQ (GaugeTypes::forTimeUnit (unit), expected[unit]) << unit;
    // Units outside 0 to 6 give no gauge type rather than a clamped one.
    EXPECT_FALSE (GaugeTypes::forTimeUnit (-1).has_value());
    EXPECT_FALSE (GaugeTypes::forTimeUnit (7).has_value());
}

TEST (GaugeScale, SamplesDialFollowsTheSampleRateAndFallsBackTo44100)
{
    GaugeDrawing gauge;
    gauge.setCentre (116.0f, 118.5f);
    gauge.setType (GaugeTypes::samples);

    // Scale 1 is the samples dial's outer scale; its labels are joined by spaces so they compare
    // as one string.
    const auto outerLabels = [&] { return gauge.scaleMarks()[1].labelTexts().joinIntoString (" "); };
    const juce::String at44100 = "0 46 93 139 186 232 279 325 372";

    // A fresh GaugeDrawing reports 44100 before any rate is set.
    EXPECT_EQ (gauge.getSampleRate(), 44100.0);
    EXPECT_EQ (outerLabels(), at44100);

    gauge.setSampleRate (48000.0);
    // Labels fall as the rate rises; going from 48000 to 96000 roughly halves them, for example
    // 341 to 171.
    EXPECT_EQ (outerLabels(), "0 43 85 128 171 213 256 299 341");
    gauge.setSampleRate (96000.0);
    EXPECT_EQ (outerLabels(), "0 21 43 64 85 107 128 149 171");

    // Zero, negative, NaN, infinite and vanishingly small rates are all rejected.
    for (const auto bad :
         { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1.0e-300 })
    {
        // Setting 48000 first makes each case show that a bad rate resets to 44100 instead of
        // keeping the previous rate.
        gauge.setSampleRate (48000.0);
        gauge.setSampleRate (bad);
        EXPECT_EQ (gauge.getSampleRate(), 44100.0) << bad;
        EXPECT_EQ (outerLabels(), at44100) << bad;
    }
}
