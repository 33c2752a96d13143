/*
 * Builds, for each gauge type, the list of printed elements that make up its dial (scales, rings,
 * bands, arcs and captions) in drawing order, fresh on every call from the sweep angles, parameter
 * ranges and label functions. gaugeElements picks the dial by type and falls back to a generic 0
 * to 1 dial. scaleMarksOf then turns the scales of a built dial into tick and label marks around a
 * given centre.
 */
#include "editor/gauges/GaugeDials.h"
#include "editor/EditorColours.h"
#include "engine/ParameterIDs.h"
#include "engine/ParameterLayout.h"
#include "engine/PluginConstants.h"
#include "engine/TimeUnits.h"

namespace
{
using namespace GaugeAngles;

constexpr bool in = true;
constexpr bool out = false;

// The feedback knob points 3pi/8 either side of the top at amplitude 1.
constexpr float unitAmplitudeSpan = juce::MathConstants<float>::pi * 0.375f;

// Fills a GaugeScale in field order, taking the radius from the inside flag and always the lit
// colour. By default it shows the whole scale at normal width.
GaugeScale scale (bool inside, float startAngle, float endAngle, int majorCount, int minorsBetween,
                  PositionFunction position, LabelFunction label, float minValue, float maxValue,
                  const juce::String& unit, float visibleFrom = 0.0f, float visibleTo = 1.0f, float widthFactor = 1.0f)
{
    return { inside ? GaugeScale::innerRadius : GaugeScale::outerRadius,
             inside,
             startAngle,
             endAngle,
             EditorColours::lit,
             majorCount,
             minorsBetween,
             position,
             label,
             minValue,
             maxValue,
             unit,
             visibleFrom,
             visibleTo,
             widthFactor };
}

// Most dials: two scales over the whole sweep.
GaugeScale fullScale (bool inside, int majorCount, int minorsBetween, PositionFunction position, LabelFunction label,
                      float minValue, float maxValue, const juce::String& unit)
{
    return scale (inside, sweepStart, sweepEnd, majorCount, minorsBetween, position, label, minValue, maxValue, unit);
}

GaugeRing fullRing()
{
    return { { sweepStart, sweepEnd } };
}

// Inside, percent from 0 to 100, where percentLabel drops the 10 and 90 labels. Outside, -48 to 0
// dB, where decibelLabel prints only from -15 up and -oo at the bottom, so x = 0.75 prints -12 and
// x = 0.5 (-24 dB) prints nothing.
std::vector<GaugeElement> dryWetDial()
{
    return { fullScale (in, 11, 4, mixPercentPosition, percentLabel, 0.0f, 100.0f, "%"),
             fullScale (out, 17, 2, mixDecibelPosition, decibelLabel, -48.0f, 0.0f, "dB") };
}

std::vector<GaugeElement> feedbackDial()
{
    // The knob angles for amplitude -1 and +1, each 3pi/8 from the top. The outer RT24 scales end
    // at these angles, and the bands start 0.05 rad beyond them.
    const auto negativeOne = top - unitAmplitudeSpan;
    const auto positiveOne = top + unitAmplitudeSpan;
    // The inner halves share the top as zero, the left one reversed down to -2. Of the outer 0 to
    // 1000 passes, rt24Label names only a few values, drawn at half width. The bands are rings
    // from 0.98 x 97 = 95.06 to 97 px, raised by one pixel.
    return {
        scale (in, top, sweepStart, 5, 4, reversedPosition, plainLabel, -2.0f, 0.0f, {}),
        scale (in, top, sweepEnd, 5, 4, identityPosition, plainLabel, 0.0f, 2.0f, "amp "),
        scale (out, top, negativeOne, 501, 1, rt24Position, rt24Label, 0.0f, 1000.0f, {}, 0.0f, 1.0f, 0.5f),
        scale (out, top, positiveOne, 501, 1, rt24Position, rt24Label, 0.0f, 1000.0f, {}, 0.0f, 1.0f, 0.5f),
        scale (out, sweepStart, sweepEnd, 1, 0, identityPosition, rt24Label, 0.0f, 0.0f, "RT24"),
        GaugeBands { { 0.0f, -1.0f },
                     97.0f,
                     0.98f,
                     { { sweepStart, negativeOne - 0.05f }, { positiveOne + 0.05f, sweepEnd } },
                     EditorColours::lit },
    };
}

std::vector<GaugeElement> distanceDial()
{
    // The sound's travel time in seconds over the whole distance range.
    const auto longest = parameterRange (ParamIDs::timeMTName).end;
    // Seconds, not ms: metersMsLabel multiplies by 1000 after applying the x^4 curve.
    const auto travelSeconds = (float) ((double) longest / speedOfSound);
    return { fullScale (in, 11, 5, identityPosition, metersLabel, 0.0f, longest, "m"),
             fullScale (out, 11, 4, identityPosition, metersMsLabel, 0.0f, travelSeconds, "ms") };
}

std::vector<GaugeElement> samplesDial (double sampleRate)
{
    const auto longest = parameterRange (ParamIDs::timeSmpName).end;
    // The same count in seconds at the given rate, for example 96000 samples at 48000 Hz give 2 s.
    // GaugeDrawing passes only rates of at least 1 Hz.
    const auto rangeSeconds = (float) ((double) longest / sampleRate);
    return { fullScale (in, 17, 4, identityPosition, kiloSamplesLabel, 0.0f, longest, "kS"),
             fullScale (out, 9, 5, identityPosition, samplesMsLabel, 0.0f, rangeSeconds, "ms") };
}

// Where the time knob points for a note that lasts secondsAtOneBpm at 1 BPM, at the given tempo.
float noteLengthAngle (double secondsAtOneBpm, int tempo)
{
    // secondsAtOneBpm / tempo is the note's length in seconds: a whole note, 240 s at 1 BPM, lasts
    // 240 / 130 ≈ 1.85 s at 130 BPM and 4.8 s at 50 BPM.
    return knobAngle (timeKnobPosition (secondsAtOneBpm / tempo));
}

std::vector<GaugeElement> millisecondsDial()
{
    std::vector<GaugeElement> dial {
        scale (in, sweepStart, sweepEnd, 11, 4, sqrtPosition, secondsLabel, 0.0f, 5.0f, "S", 0.11f),
        scale (in, sweepStart, knobAngle (std::sqrt (0.1f)), 2, 4, sqrtPosition, plainLabel, 0.0f, 0.5f, {}, 0.09f),
        scale (in, sweepStart, knobAngle (std::sqrt (0.02f)), 2, 9, sqrtPosition, plainLabel, 0.0f, 0.1f, {}),
        fullScale (out, 9, 1, wholeNoteTempoPosition, wholeNoteTempoLabel, 0.0f, 1.0f, "BPM"),
        fullScale (out, 5, 1, quarterNoteTempoPosition, quarterNoteTempoLabel, 0.0f, 1.0f, {}),
        fullScale (out, 3, 1, sixteenthNoteTempoPosition, sixteenthNoteTempoLabel, 0.0f, 1.0f, {}),
    };

    // One arc per note value along the outer base circle, from its 130 BPM angle to its 50 BPM
    // angle. The values 240, 60 and 15 s at 1 BPM are whole, quarter and sixteenth notes.
    GaugeArcs arcs { GaugeScale::outerRadius, 0.8f, {}, EditorColours::lit };
    for (const auto secondsAtOneBpm : { 240.0, 60.0, 15.0 })
        arcs.spans.push_back ({ noteLengthAngle (secondsAtOneBpm, 130), noteLengthAngle (secondsAtOneBpm, 50) });
    dial.push_back (arcs);

    // Beside the 130 BPM end of each tempo band, for the time gauge's 232 x 208 bounds.
    for (const auto& [name, box] : { std::pair { "1/1", juce::Rectangle<int> { 157, 5, 20, 20 } },
                                     std::pair { "1/4", juce::Rectangle<int> { 18, 34, 20, 20 } },
                                     std::pair { "1/16", juce::Rectangle<int> { 1, 125, 20, 20 } } })
        dial.push_back (GaugeCaption { { name, box, juce::Justification::centred, true }, EditorColours::lit });
    return dial;
}

std::vector<GaugeElement> syncDial()
{
    const auto divisions = syncDivisionNames.size();
    // jmax keeps the step finite when there are no division names, in which case one step is the
    // whole sweep. The separator scales start one step before sweepStart.
    const auto step = sweepLength / (float) juce::jmax (1, divisions);
    return {
        fullRing(),
        // Separators between the dotted division of one note value and the triplet of the next.
        scale (in, sweepStart - step, sweepEnd, 2, divisions / 3 - 1, syncPosition, syncLabel, 0.0f, 0.0f, {}, 0.04f,
               0.95f),
        scale (in, sweepStart - step, sweepEnd, 2, divisions / 3 - 1, syncPosition, syncLabel, 0.0f, 0.0f, {}, 0.04f,
               0.95f),
        // Thick end ticks, drawn from either end.
        scale (in, sweepStart, sweepEnd, 2, 0, identityPosition, syncLabel, 0.0f, 0.0f, {}),
        scale (in, sweepEnd, sweepStart, 2, 0, identityPosition, syncLabel, 0.0f, 0.0f, {}),
        // One tick per division, thickening towards both ends.
        scale (out, sweepStart, sweepEnd, divisions, 0, identityPosition, syncLabel, 0.0f, 1.0f, "T"),
        scale (out, sweepEnd, sweepStart, divisions, 0, identityPosition, syncLabel, 0.0f, 0.0f, {}),
    };
}

std::vector<GaugeElement> frequencyDial()
{
    // The outer scale ends at 10020, so its last period label is 1000 / 10020 ≈ 0.0998 ms, which
    // hertzMsLabel prints as .10.
    return { fullRing(), fullScale (in, 11, 4, identityPosition, hertzLabel, 20.0f, 10000.0f, "hz"),
             fullScale (out, 11, 4, identityPosition, hertzMsLabel, 20.0f, 10020.0f, "ms") };
}

std::vector<GaugeElement> noteNumberDial()
{
    // Octave ticks at 120/128 of the sweep: they stand slightly counter-clockwise of the C keys.
    const auto octaveEnd = knobAngle (120.0f / 128.0f);
    // Spread over tenths, 0 to 120 puts majors 12 notes apart, which octaveLabel prints as octaves
    // -2 to 8.
    return { fullRing(), GaugeNoteScale { GaugeScale::innerRadius, sweepStart, sweepEnd, EditorColours::lit, "NN" },
             scale (out, sweepStart, octaveEnd, 11, 0, identityPosition, octaveLabel, 0.0f, 120.0f, {}),
             fullScale (out, 1, 0, identityPosition, octaveLabel, 0.0f, 0.0f, "oct") };
}

std::vector<GaugeElement> fineTuneDial()
{
    // The positive halves start at 0.01 so that the top tick and its numbers are drawn once.
    return { fullRing(), scale (in, top, sweepStart, 6, 3, tunePosition, semitoneLabel, 0.0f, -1.0f, {}),
             scale (in, top, sweepEnd, 6, 3, tunePosition, semitoneLabel, 0.0f, 1.0f, "st", 0.01f),
             scale (out, top, sweepStart, 6, 3, tunePosition, ratioLabel, 0.0f, -1.0f, {}),
             scale (out, top, sweepEnd, 6, 3, tunePosition, ratioLabel, 0.0f, 1.0f, "r", 0.01f) };
}

std::vector<GaugeElement> genericDial()
{
    return { fullScale (in, 11, 4, identityPosition, plainLabel, 0.0f, 1.0f, "x"),
             fullScale (out, 11, 4, identityPosition, plainLabel, 0.0f, 1.0f, "x") };
}
} // namespace

std::optional<int> GaugeTypes::forTimeUnit (int timeUnit)
{
    // Rejects indices outside the unit table before indexing its rows, so the caller can keep its
    // current type.
    if (timeUnit < 0 || timeUnit >= TimeUnits::numUnits)
        return std::nullopt;
    return TimeUnits::rows()[(size_t) timeUnit].gaugeType;
}

std::vector<GaugeElement> gaugeElements (int type, double sampleRate)
{
    // Any type without a case here, negative ones included, gets the generic dial.
    switch (type)
    {
        case GaugeTypes::dryWet:
            return dryWetDial();
        case GaugeTypes::feedback:
            return feedbackDial();
        case GaugeTypes::distance:
            return distanceDial();
        case GaugeTypes::samples:
            return samplesDial (sampleRate);
        case GaugeTypes::milliseconds:
            return millisecondsDial();
        case GaugeTypes::sync:
            return syncDial();
        case GaugeTypes::frequency:
            return frequencyDial();
        case GaugeTypes::noteNumber:
            return noteNumberDial();
        case GaugeTypes::fineTune:
            return fineTuneDial();
        default:
            return genericDial();
    }
}

std::vector<ScaleMarks> scaleMarksOf (const std::vector<GaugeElement>& elements, juce::Point<float> centre)
{
    std::vector<ScaleMarks> marks;
    // Only GaugeScale and GaugeNoteScale yield marks, so there is one entry per scale in element
    // order and the other elements are skipped.
    for (const auto& element : elements)
    {
        if (const auto* scale = std::get_if<GaugeScale> (&element))
            marks.push_back (computeScale (*scale, centre));
        else if (const auto* notes = std::get_if<GaugeNoteScale> (&element))
            marks.push_back (computeNoteScale (*notes, centre));
    }
    return marks;
}
