/*
 * Turns a scale fraction and a scale range into the text printed at a major tick. Each public
 * function rejects fractions outside 0..1 and non-finite ranges, maps the fraction to a value,
 * linearly or along a knob's power curve, then picks a format by the value's size. It returns an
 * empty string for any value it does not print. Shared helpers round halves away from zero or to
 * even, print plain or integer text, add k for thousands, and drop prefixes when the number is
 * empty.
 */
#include "editor/gauges/GaugeLabels.h"
#include "editor/gauges/TempoTables.h"
#include "engine/PluginConstants.h"

#include <cmath>
#include <limits>

namespace
{
bool isLabelled (float x, float minValue, float maxValue)
{
    return x >= 0.0f && x <= 1.0f && std::isfinite (minValue) && std::isfinite (maxValue);
}

float valueAt (float x, float minValue, float maxValue)
{
    return minValue + (maxValue - minValue) * x;
}

// The value in double; with an exponent, on a knob whose skew makes it run along x^exponent.
double valueInDoubleAt (float x, float minValue, float maxValue, double exponent = 1.0)
{
    // For example x = 0.5 with exponent 4 gives 0.0625 of the range.
    return (double) minValue + ((double) maxValue - (double) minValue) * std::pow ((double) x, exponent);
}

// Hz on the frequency knob, whose skew 0.3 makes it run along x^(10/3).
double hertzAt (float x, float minValue, float maxValue)
{
    // For example x = 0.5 on 20 to 10000 Hz gives 20 + 9980 x 0.5^(10/3) ≈ 1010 Hz, which
    // hertzLabel prints as 1k.
    return valueInDoubleAt (x, minValue, maxValue, 3.3333333333333335);
}

// JUCE's general form (six significant digits); nothing for a non-finite value.
juce::String text (double value)
{
    return std::isfinite (value) ? juce::String (value) : juce::String();
}

// An integral value as plain digits; nothing when it does not fit an int.
juce::String digits (double value)
{
    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    // Checks the range before the cast. NaN fails both comparisons and gives an empty text.
    return value >= lowest && value <= highest ? juce::String ((int) value) : juce::String();
}

juce::String withAffixes (const juce::String& prefix, const juce::String& number, const juce::String& suffix)
{
    return number.isEmpty() ? juce::String() : prefix + number + suffix;
}

// From 1000 up, the number of thousands followed by "k".
template <typename Format>
juce::String inThousands (double value, Format format)
{
    return value < 1000.0 ? format (value) : withAffixes ({}, format (value * 0.001), "k");
}

template <std::size_t size>
juce::String tempoLabel (const std::array<int, size>& tempos, float x, float minValue, float maxValue)
{
    return isLabelled (x, minValue, maxValue) ? juce::String (TempoTables::tempoAt (tempos, x)) : juce::String();
}

// Halves away from zero.
double rnd (double value)
{
    return std::round (value);
}

// Halves to even (the default rounding mode).
double rne (double value)
{
    // rne (2.5) is 2, while rnd (2.5) is 3.
    return std::nearbyint (value);
}
} // namespace

juce::String plainLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    return text (valueAt (x, minValue, maxValue));
}

juce::String percentLabel (float x, float minValue, float maxValue)
{
    const auto label = plainLabel (x, minValue, maxValue);
    // Compares the printed text, so the labels are dropped only when text prints these values as
    // the digits 10 and 90.
    return label == "10" || label == "90" ? juce::String() : label;
}

juce::String decibelLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    const auto decibels = valueAt (x, minValue, maxValue);
    if (decibels >= -15.0f)
        return text (decibels);
    return decibels == -48.0f ? "-oo" : "";
}

juce::String metersLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    const auto metres = valueInDoubleAt (x, minValue, maxValue, 4.0);
    if (! std::isfinite (metres))
        return {};
    // Below 1 m decimals are kept, and up to 800 m whole metres are printed. From 800 to 999 m it
    // prints tenths of a kilometre after a point (850 m rounds 8.5 to 9, giving .9k), and from
    // 1000 m whole kilometres (1500 m gives 2k).
    if (metres < 1.0)
        return text (metres);
    if (metres < 800.0)
        return text (rnd (metres));
    if (metres < 1000.0)
        return withAffixes (".", text (rnd (metres / 100.0)), "k");
    return withAffixes ({}, text (rnd (metres / 1000.0)), "k");
}

juce::String metersMsLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    const auto ms = valueInDoubleAt (x, minValue, maxValue, 4.0) * 1000.0;
    // For example 0.25 s gives 250, and 1.234 s gives 1234 ms, printed as 1k.
    return inThousands (ms, [] (double value) { return text (rnd (value)); });
}

juce::String kiloSamplesLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    return text (valueInDoubleAt (x, minValue, maxValue) / 1024.0);
}

juce::String samplesMsLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    return text (rnd (valueInDoubleAt (x, minValue, maxValue) * 1000.0));
}

juce::String hertzLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    // Rounds to even as an integer, after dividing by 1000 for thousands, so 1500 Hz rounds 1.5 to
    // 2k.
    return inThousands (hertzAt (x, minValue, maxValue), [] (double value) { return digits (rne (value)); });
}

juce::String hertzMsLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    // Zero hertz gives infinity here and no label.
    const auto ms = 1000.0 / hertzAt (x, minValue, maxValue);
    if (! std::isfinite (ms))
        return {};
    // Above 9 ms the tenths are rounded again to even, so 12.46 ms becomes 12.5 and then 12. Above
    // 0.9 ms the tenths are printed as they are. Below that, hundredths follow a point, so 0.5 ms
    // prints .50.
    const auto tenths = rnd (10.0 * ms) / 10.0;
    if (ms > 9.0)
        return text (rne (tenths));
    if (ms > 0.9)
        return text (tenths);
    return withAffixes (".", digits (rne (100.0 * ms)), {});
}

juce::String rt24Label (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    const auto passes = valueAt (x, minValue, maxValue);
    // Labels are passes + 1: 0, 2, 4, 6, 10 and 20 passes print 1, 3, 5, 7, 11 and 21. 1000 prints
    // oo, and 8 passes print nothing.
    if (passes < 7.0f || passes == 10.0f || passes == 20.0f)
        return text (passes + 1.0f);
    return passes == 1000.0f ? "oo" : "";
}

juce::String secondsLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    const auto seconds = valueAt (x, minValue, maxValue);
    // Only whole seconds are printed, so 2.5 s gives nothing.
    return seconds - std::trunc (seconds) == 0.0f ? text (seconds) : juce::String();
}

juce::String wholeNoteTempoLabel (float x, float minValue, float maxValue)
{
    return tempoLabel (TempoTables::wholeNoteTempos, x, minValue, maxValue);
}

juce::String quarterNoteTempoLabel (float x, float minValue, float maxValue)
{
    return tempoLabel (TempoTables::quarterNoteTempos, x, minValue, maxValue);
}

juce::String sixteenthNoteTempoLabel (float x, float minValue, float maxValue)
{
    return tempoLabel (TempoTables::sixteenthNoteTempos, x, minValue, maxValue);
}

juce::String syncLabel (float x, float minValue, float maxValue)
{
    const auto divisions = syncDivisionNames.size();
    if (! isLabelled (x, minValue, maxValue) || divisions < 1)
        return {};
    // The index is rounded to even over n - 1 steps and stays in range for any x in 0..1. A name
    // holding both letters prints d, since d is checked first.
    const auto name = syncDivisionNames[(int) rne ((float) (divisions - 1) * x)];
    if (name.contains ("d"))
        return "d";
    if (name.contains ("t"))
        return "t";
    return name;
}

juce::String octaveLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    const auto note = rne (valueAt (x, minValue, maxValue));
    // Note 60 prints octave 60 / 12 - 2 = 3, and note 61 prints nothing.
    return std::fmod (note, 12.0) == 0.0 ? digits (note / 12.0 - 2.0) : juce::String();
}

juce::String semitoneLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    const auto semitones = valueAt (x, minValue, maxValue);
    if (semitones == 0.0f)
        return "0";
    const auto sign = semitones > 0.0f ? "+" : "-";
    const auto size = std::abs (semitones);
    // Below one semitone the size is rounded to tenths and printed after the sign and a point, so
    // 0.2 reads +.2.
    if (size < 1.0f)
        return withAffixes (juce::String (sign) + ".", text (rnd (10.0f * size)), {});
    return withAffixes (sign, text (size), {});
}

juce::String ratioLabel (float x, float minValue, float maxValue)
{
    if (! isLabelled (x, minValue, maxValue))
        return {};
    // Each semitone is a factor of 2^(1/12). So -1 semitone gives ≈ 0.944, printed as hundredths
    // .94, and +1 gives ≈ 1.0595, printed with two decimals as 1.06.
    const auto ratio = std::pow (2.0, (double) (valueAt (x, minValue, maxValue) / 12.0f));
    if (! std::isfinite (ratio))
        return {};
    if (ratio == 1.0)
        return "1";
    if (ratio < 1.0)
        return withAffixes (".", text (rnd (100.0 * ratio)), {});
    return juce::String (ratio, 2);
}
