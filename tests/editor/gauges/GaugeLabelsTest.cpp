/*
 * Checks the texts and counts of every dial's scales, and the guards in the label and position
 * functions. marksOf builds the scales from gaugeElements for a type and sample rate, at a fixed
 * centre. Each row of labelRows gives one scale's expected labels in drawing order, along with its
 * unit text. The row for type -1 expects the same labels as type 9. Other tests feed the label
 * functions positions outside 0..1, non-finite bounds and overflowing ranges. They also check that
 * zero or NaN feedback and out-of-table tempo positions fall back to finite results at the table's
 * ends.
 */
#include <gtest/gtest.h>

#include "editor/gauges/GaugeDials.h"

#include <cmath>
#include <limits>

namespace
{
struct LabelRow
{
    int type;
    // Only the samples dial is listed at two rates, because its millisecond labels depend on the
    // rate: the same last tick reads 372 at 44100 Hz and 341 at 48000 Hz.
    double sampleRate;
    int scale; // index among the dial's scales (a keyboard scale counts as one)
    // An empty list means that the scale prints no numbers, only its unit, if it has one.
    juce::StringArray labels;
    // Compared exactly, so spacing matters, as in the feedback dial's "amp ".
    const char* unit;
};

// Every printed number of every dial, scale by scale in drawing order.
const LabelRow labelRows[] = {
    { 0, 44100, 0, { "0", "20", "30", "40", "50", "60", "70", "80", "100" }, "%" },
    { 0, 44100, 1, { "-oo", "-15", "-12", "-9", "-6", "-3", "0" }, "dB" },
    { 1, 44100, 0, { "-2", "-1.5", "-1", "-0.5", "0" }, "" },
    { 1, 44100, 1, { "0", "0.5", "1", "1.5", "2" }, "amp " },
    { 1, 44100, 2, { "1", "3", "5", "7", "11", "21", "oo" }, "" },
    { 1, 44100, 3, { "1", "3", "5", "7", "11", "21", "oo" }, "" },
    { 1, 44100, 4, {}, "RT24" },
    { 2, 44100, 0, { "0", "0.2", "3", "16", "51", "125", "259", "480", ".8k", "1k", "2k" }, "m" },
    { 2, 44100, 1, { "0", "1", "9", "47", "149", "364", "755", "1k", "2k", "4k", "6k" }, "ms" },
    { 3,
      44100,
      0,
      { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16" },
      "kS" },
    { 3, 44100, 1, { "0", "46", "93", "139", "186", "232", "279", "325", "372" }, "ms" },
    { 3, 48000, 1, { "0", "43", "85", "128", "171", "213", "256", "299", "341" }, "ms" },
    { 4, 44100, 0, { "1", "2", "3", "4", "5" }, "S" },
    { 4, 44100, 1, { "0.5" }, "" },
    { 4, 44100, 2, { "0", "0.1" }, "" },
    { 4, 44100, 3, { "130", "110", "98", "85", "75", "67", "60", "55", "50" }, "BPM" },
    { 4, 44100, 4, { "130", "98", "75", "60", "50" }, "" },
    { 4, 44100, 5, { "130", "75", "50" }, "" },
    { 5,
      44100,
      4,
      { "t", "1/64", "d", "t", "1/32", "d", "t", "1/16", "d", "t", "1/8", "d", "t", "1/4", "d",
        "t", "1/2",  "d", "t", "1",    "d", "t", "2",    "d", "t", "4",   "d", "t", "8",   "d" },
      "T" },
    { 5, 44100, 5, {}, "" },
    { 6, 44100, 0, { "20", "25", "67", "200", "491", "1k", "2k", "3k", "5k", "7k", "10k" }, "hz" },
    { 6, 44100, 1, { "50", "41", "15", "5", "2", "1", ".54", ".33", ".21", ".14", ".10" }, "ms" },
    { 7, 44100, 0, { "0", "12", "24", "36", "48", "60", "72", "84", "96", "108", "120", "127" }, "NN" },
    { 7, 44100, 1, { "-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7", "8" }, "" },
    { 7, 44100, 2, {}, "oct" },
    { 8, 44100, 0, { "0", "-.2", "-.4", "-.6", "-.8", "-1" }, "" },
    { 8, 44100, 1, { "+.2", "+.4", "+.6", "+.8", "+1" }, "st" },
    { 8, 44100, 2, { "1", ".99", ".98", ".97", ".95", ".94" }, "" },
    { 8, 44100, 3, { "1.01", "1.02", "1.04", "1.05", "1.06" }, "r" },
    { 9, 44100, 0, { "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1" }, "x" },
    { 9, 44100, 1, { "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1" }, "x" },
    { -1, 44100, 0, { "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1" }, "x" },
};

std::vector<ScaleMarks> marksOf (int type, double sampleRate)
{
    // The same centre is used for every type; these tests compare texts, counts and finiteness,
    // not placement.
    return scaleMarksOf (gaugeElements (type, sampleRate), { 116.0f, 118.5f });
}
} // namespace

TEST (GaugeLabels, EveryDialPrintsItsNumbersAndUnits)
{
    for (const auto& row : labelRows)
    {
        SCOPED_TRACE ("type " + std::to_string (row.type) + " at " + std::to_string ((int) row.sampleRate)
                      + " Hz, scale " + std::to_string (row.scale));
        const auto marks = marksOf (row.type, row.sampleRate);
        ASSERT_LT (row.scale, (int) marks.size());
        // The labels are joined into one string, so a mismatch prints the whole scale at once
        // rather than only the first label that differs.
        EXPECT_EQ (marks[(size_t) row.scale].labelTexts().joinIntoString (" "), row.labels.joinIntoString (" "));
        EXPECT_EQ (marks[(size_t) row.scale].unit.text, juce::String (row.unit));
    }
}

TEST (GaugeLabels, DialsHaveTheListedNumberOfScales)
{
    const std::pair<int, size_t> counts[] = { { 0, 2 }, { 1, 5 }, { 2, 2 }, { 3, 2 }, { 4, 6 },
                                              { 5, 6 }, { 6, 2 }, { 7, 3 }, { 8, 4 }, { 9, 2 } };
    for (const auto& [type, scales] : counts)
        EXPECT_EQ (marksOf (type, 44100).size(), scales) << "type " << type;
}

TEST (GaugeLabels, NoLabelOutsideTheScaleOrForNonFiniteValues)
{
    // Each function takes a position along the scale and the range's minimum and maximum, and
    // returns the text printed there.
    const LabelFunction functions[] = { plainLabel,
                                        percentLabel,
                                        decibelLabel,
                                        metersLabel,
                                        metersMsLabel,
                                        kiloSamplesLabel,
                                        samplesMsLabel,
                                        hertzLabel,
                                        hertzMsLabel,
                                        rt24Label,
                                        secondsLabel,
                                        wholeNoteTempoLabel,
                                        quarterNoteTempoLabel,
                                        sixteenthNoteTempoLabel,
                                        syncLabel,
                                        octaveLabel,
                                        semitoneLabel,
                                        ratioLabel };
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const struct
    {
        // x is the position along the scale, valid in 0..1; minValue and maxValue bound the range
        // it maps to.
        float x, minValue, maxValue;
    } inputs[] = {
        { -0.01f, 0.0f, 1.0f },
        { 1.01f, 0.0f, 1.0f },
        { nan, 0.0f, 1.0f },
        { inf, 0.0f, 1.0f },
        { 0.5f, 0.0f, nan },
        { 0.5f, -inf, 1.0f },
        { 0.5f, 0.0f, inf },
        // Finite ranges whose values overflow: no "inf" or "nan" text either.
        { 1.0f, 0.0f, 3.0e38f },
        { 1.0f, -3.0e38f, 3.0e38f },
    };

    for (size_t f = 0; f < std::size (functions); ++f)
        for (const auto& in : inputs)
        {
            // Failures name the function by its index in the list above, for example 9 for
            // rt24Label.
            const auto text = functions[f](in.x, in.minValue, in.maxValue);
            EXPECT_FALSE (text.containsIgnoreCase ("inf") || text.containsIgnoreCase ("nan"))
                << "function " << f << " gives " << text << " for " << in.x << " " << in.minValue << " " << in.maxValue;
            // An empty text is required only when x is outside 0..1 or NaN, or when a bound is
            // infinite or NaN; the overflowing finite ranges need only avoid printing inf or nan.
            if (! (in.x >= 0.0f && in.x <= 1.0f) || ! std::isfinite (in.minValue) || ! std::isfinite (in.maxValue))
            {
                EXPECT_TRUE (text.isEmpty()) << "function " << f << " gives " << text;
            }
        }
}

TEST (GaugeLabels, ZeroFeedbackDecaysAtOnce)
{
    // Zero, negative zero and NaN feedback must all map to position 0 rather than to a non-finite
    // value.
    EXPECT_EQ (rt24Position (0.0f), 0.0f);
    EXPECT_EQ (rt24Position (-0.0f), 0.0f);
    EXPECT_EQ (rt24Position (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // With a range of 0 to 1000, zero feedback prints "1", the first number on the feedback dial's
    // third and fourth scales.
    EXPECT_EQ (rt24Label (0.0f, 0.0f, 1000.0f), "1");

    // The same guard is checked on the built dial: each tick of every feedback scale must have a
    // finite angle and thickness.
    for (const auto& marks : marksOf (GaugeTypes::feedback, 44100))
        for (const auto& tick : marks.ticks)
            EXPECT_TRUE (std::isfinite (tick.angle) && std::isfinite (tick.thickness)) << tick.index;
}

TEST (GaugeLabels, TablePositionsStayInTheirTables)
{
    for (const auto position : { wholeNoteTempoPosition, quarterNoteTempoPosition, sixteenthNoteTempoPosition })
    {
        // Positions below 0 read as 0, positions above 1 read as 1, and NaN reads as 0, so these
        // inputs give the table's end entries rather than positions outside it.
        EXPECT_EQ (position (-1.0f), position (0.0f));
        EXPECT_EQ (position (2.0f), position (1.0f));
        EXPECT_EQ (position (std::numeric_limits<float>::quiet_NaN()), position (0.0f));
    }
}
