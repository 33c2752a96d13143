/*
 * Describes every parameter of the plug-in as a host sees it (id, name, kind, range, step, skew,
 * default and the texts expected at the range's ends and middle), and converts between a
 * parameter's plain value and the host's normalised 0–1 value. The table is built once, on first
 * use, behind a function-local static, so callers share one immutable vector and can hold
 * references into it. Lookups go through hostParameterIndex by id. normalise and denormalise
 * invert each other for every kind, with denormalise also snapping to the parameter's step.
 */
#include "HostParameterTable.h"

#include <cmath>

namespace
{
// midText is the text expected at normalised 0.5, which the skew moves away from the plain middle.
// For "timeMS" (0–5000, skew 0.5), it is 0.5^(1/0.5) × 5000 = 1250.
HostParameter makeFloat (const char* id, const char* name, float start, float end, float interval, float skew,
                         float defaultValue, const char* defaultText, const char* startText, const char* endText,
                         const char* midText, bool symmetricSkew = false)
{
    HostParameter p;
    p.id = id;
    p.name = name;
    p.kind = HostParameterKind::floating;
    p.start = start;
    p.end = end;
    p.interval = interval;
    p.skew = skew;
    p.symmetricSkew = symmetricSkew;
    p.defaultValue = defaultValue;
    p.defaultText = defaultText;
    p.startText = startText;
    p.endText = endText;
    p.midText = midText;
    return p;
}

// An interval of 1 makes denormalise round to whole numbers.
HostParameter makeInt (const char* id, const char* name, int minimum, int maximum, int defaultValue,
                       const char* defaultText, const char* startText, const char* endText)
{
    HostParameter p;
    p.id = id;
    p.name = name;
    p.kind = HostParameterKind::integer;
    p.start = (float) minimum;
    p.end = (float) maximum;
    p.interval = 1.0f;
    p.defaultValue = (float) defaultValue;
    p.defaultText = defaultText;
    p.startText = startText;
    p.endText = endText;
    return p;
}

// Only kind, names and texts are set; the range fields keep the struct's own defaults, which the
// boolean branches of normalise and denormalise never read.
HostParameter makeBool (const char* id, const char* name)
{
    HostParameter p;
    p.id = id;
    p.name = name;
    p.kind = HostParameterKind::boolean;
    p.defaultText = "Off";
    p.startText = "Off";
    p.endText = "On";
    return p;
}

// end is the last choice's index, so the list's length fixes the range. The seven time units give
// an end of 6. defaultValue is an index into choices.
HostParameter makeChoice (const char* id, const char* name, const juce::StringArray& choices, int defaultIndex)
{
    HostParameter p;
    p.id = id;
    p.name = name;
    p.kind = HostParameterKind::choice;
    p.end = (float) (choices.size() - 1);
    p.interval = 1.0f;
    p.defaultValue = (float) defaultIndex;
    p.choices = choices;
    return p;
}

// The order here is the index hostParameterIndex returns. The host-side tests compare this table's
// size against the plug-in's own parameter count.
std::vector<HostParameter> buildTable()
{
    const juce::StringArray polarity { "None", "Left", "Right", "Both" };
    const juce::StringArray timeUnits { "Meters", "Samples", "ms", "BPM", "Hz", "NN", "MIDI" };
    const juce::StringArray waveforms { "Sine",    "Triangle", "Square",   "Saw +",    "Saw -", "Exp +",    "Exp -",
                                        "Stair +", "Stair -",  "S&H smth", "S&H shrp", "S&H",   "Sidechain" };
    const juce::StringArray routings { "Before", "Feedback", "Fbk+Out", "After" };
    const juce::StringArray types { "Tape",     "Bucket", "Tube",     "Diode",   "Spring",
                                    "Softclip", "Gate",   "Quantize", "Decimate" };
    const juce::StringArray interpolations { "None", "Linear", "Allpass" };
    const juce::StringArray priorities { "Lowest", "Highest", "Oldest", "Newest" };

    return {
        makeFloat ("drywet", "Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f, "0.500", "0.000", "1.000", "0.500"),
        makeBool ("mute", "Mute"),
        makeFloat ("width", "Stereo width", -2.0f, 2.0f, 0.01f, 1.0f, 1.0f, "1.00", "-2.00", "2.00", "0.00"),
        makeChoice ("polarity", "Polarity", polarity, 0),
        makeFloat ("inputGain", "Input level", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, "0.0", "-12.0", "12.0", "0.0"),
        makeFloat ("outputGain", "Output level", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, "0.0", "-12.0", "12.0", "0.0"),
        makeBool ("monoInput", "Mono input"),
        makeFloat ("feedback", "Feedback", -2.0f, 2.0f, 0.001f, 1.0f, 0.0f, "0.000", "-2.000", "2.000", "0.000"),
        makeFloat ("xtalk", "x-talk", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, "0.00", "0.00", "1.00", "0.50"),
        makeFloat ("levelDelta", "Level delta", -2.0f, 2.0f, 0.01f, 1.0f, 0.0f, "0.00", "-2.00", "2.00", "0.00"),
        makeChoice ("timeUnit", "Time unit", timeUnits, 2),
        makeFloat ("timeMTName", "Time (m)", 0.0f, 2000.0f, 0.01f, 0.25f, 10.0f, "10.00", "0.00", "2000.00", "125.00"),
        makeInt ("timeSmpName", "Time (samples)", 0, 16384, 1024, "1024", "0", "16384"),
        makeFloat ("timeMS", "Time (ms)", 0.0f, 5000.0f, 0.5f, 0.5f, 500.0f, "500.0", "0.0", "5000.0", "1250.0"),
        makeFloat ("timeHZ", "Time (hz)", 20.0f, 10000.0f, 1.0f, 0.3f, 50.0f, "50", "20", "10000", "1010"),
        makeChoice ("timeBPM", "Time (sync)", syncDivisionChoices(), 11),
        makeFloat ("timeNN", "Time (NN)", 0.0f, 127.0f, 0.1f, 1.0f, 45.0f, "45.0", "0.0", "127.0", "63.5"),
        makeFloat ("timeTune", "Fine tuning", -1.0f, 1.0f, 0.01f, 0.75f, 0.0f, "0.00", "-1.00", "1.00", "0.00", true),
        makeFloat ("timeModAmt", "Mod amount", 0.0f, 12000.0f, 0.1f, 0.25f, 0.0f, "0.0", "0.0", "12000.0", "750.0"),
        makeFloat ("timeDelta", "Time delta", -12000.0f, 12000.0f, 1.0f, 0.5f, 0.0f, "0", "-12000", "12000", "0", true),
        makeBool ("timeLinSmoothing", "Linear glide"),
        makeFloat ("timeSmoothing", "Time glide", 0.0f, 2.0f, 0.01f, 0.5f, 0.5f, "0.50", "0.00", "2.00", "0.50"),
        makeFloat ("timeSmtRatio", "Glide smoothing", 0.0f, 1.0f, 0.01f, 0.5f, 0.25f, "0.25", "0.00", "1.00", "0.25"),
        makeBool ("lfoSync", "LFO Sync"),
        makeFloat ("speedHz", "LFO Frequency", 0.01f, 50.0f, 0.01f, 0.5f, 1.0f, "1.00", "0.01", "50.00", "12.51"),
        makeChoice ("speedSync", "LFO Period", syncDivisionChoices(), 13),
        makeChoice ("shape", "LFO Waveform", waveforms, 0),
        makeFloat ("phaseDelta", "LFO Stereo phase offset", -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, "0.00", "-1.00", "1.00",
                   "0.00"),
        makeInt ("numSteps", "LFO Stair steps", 2, 64, 16, "16", "2", "64"),
        makeFloat ("amAmount", "Windowing amount", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, "0.00", "0.00", "1.00", "0.50"),
        makeFloat ("amLen", "Windowing ratio", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, "1.00", "0.00", "1.00", "0.50"),
        makeBool ("rectSCinLFO", "Rectify SC in LFO"),
        makeChoice ("FxRouting", "Fx routing", routings, 0),
        makeChoice ("FxType", "Fx type", types, 0),
        makeFloat ("HPF", "HPF Frequency", 20.0f, 20000.0f, 1.0f, 0.3f, 20.0f, "20", "20", "20000", "2002"),
        makeFloat ("LPF", "LPF Frequency", 20.0f, 20000.0f, 1.0f, 0.3f, 20000.0f, "20000", "20", "20000", "2002"),
        makeFloat ("Saturation", "Saturation", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, "0.00", "0.00", "1.00", "0.50"),
        makeFloat ("threshold", "Threshold", -60.0f, 0.0f, 0.1f, 1.0f, 0.0f, "0.0", "-60.0", "0.0", "-30.0"),
        makeFloat ("duckAmt", "Amount", 0.0f, 2.0f, 0.01f, 1.0f, 0.0f, "0.00", "0.00", "2.00", "1.00"),
        makeFloat ("duckRel", "Release", 0.001f, 5.0f, 0.001f, 0.5f, 0.1f, "0.100", "0.001", "5.000", "1.251"),
        makeBool ("duckSide", "Ext Sidechain"),
        // The middle of "duckKnee" (0.505) lies exactly between two steps: not checked.
        makeFloat ("duckKnee", "Knee", 0.01f, 1.0f, 0.01f, 1.0f, 0.5f, "0.50", "0.01", "1.00", ""),
        makeBool ("midiImp", "MIDI test impulse"),
        makeBool ("midiTap", "MIDI tap (note on)"),
        makeChoice ("interpolation", "Interpolation", interpolations, 1),
        makeChoice ("voicesteal", "Note priority", priorities, 3),
    };
}
} // namespace

// Thirty divisions shared by "timeBPM" and "speedSync", whose defaults (11 and 13) index into this
// list.
const juce::StringArray& syncDivisionChoices()
{
    static const juce::StringArray names { "1/64t", "1/64",  "1/64d", "1/32t", "1/32", "1/32d", "1/16t", "1/16",
                                           "1/16d", "1/8t ", "1/8",   "1/8d ", "1/4t", "1/4",   "1/4d",  "1/2t",
                                           "1/2",   "1/2d",  "1t",    "1",     "1d",   "2t",    "2",     "2d",
                                           "4t",    "4",     "4d",    "8t",    "8",    "8d" };
    return names;
}

const std::vector<HostParameter>& hostParameterTable()
{
    // Initialised on the first call, thread-safely under C++11 static-local rules.
    static const std::vector<HostParameter> table = buildTable();
    return table;
}

// A linear search that returns the first entry with an equal id, or -1 when none matches.
int hostParameterIndex (const juce::String& id)
{
    const auto& table = hostParameterTable();

    for (size_t i = 0; i < table.size(); ++i)
        if (id == table[i].id)
            return (int) i;

    return -1;
}

const HostParameter& hostParameter (const juce::String& id)
{
    const auto index = hostParameterIndex (id);
    jassert (index >= 0);
    // After the assertion, an unknown id falls back to the first entry instead of indexing at -1.
    return hostParameterTable()[(size_t) juce::jmax (0, index)];
}

// Choice and integer kinds map linearly and unclamped. Floating kinds are clamped to the range,
// then raised to the skew, so a skew below 1 spreads the low end over more of the 0–1 span.
float normalise (const HostParameter& parameter, float plainValue)
{
    switch (parameter.kind)
    {
        case HostParameterKind::boolean:
            // Any plain value above 0.5 counts as on.
            return plainValue > 0.5f ? 1.0f : 0.0f;

        case HostParameterKind::integer:
        case HostParameterKind::choice:
            return (plainValue - parameter.start) / (parameter.end - parameter.start);

        case HostParameterKind::floating:
            break;
    }

    // Computed in double so the division and pow lose no precision before the final float cast.
    const double proportion =
        juce::jlimit (0.0, 1.0, ((double) plainValue - parameter.start) / ((double) parameter.end - parameter.start));

    if (! parameter.symmetricSkew)
        return (float) std::pow (proportion, (double) parameter.skew);

    // The symmetric skew shapes each half around the centre. For "timeTune" (−1 to 1, skew 0.75),
    // plain 0.5 gives proportion 0.75 and fromCentre 0.5. Then 0.5^0.75 ≈ 0.595 gives about 0.797.
    const double fromCentre = 2.0 * proportion - 1.0;
    const double shaped = std::pow (std::abs (fromCentre), (double) parameter.skew);
    return (float) (0.5 * (1.0 + (fromCentre < 0.0 ? -shaped : shaped)));
}

float denormalise (const HostParameter& parameter, float normalisedValue)
{
    // The input is clamped first, so values outside 0–1 land on the range's ends.
    const double p = juce::jlimit (0.0, 1.0, (double) normalisedValue);

    if (parameter.kind == HostParameterKind::boolean)
        return p >= 0.5 ? 1.0f : 0.0f;

    const double start = parameter.start, end = parameter.end;
    // This linear value stands for integer and choice kinds. Floating kinds overwrite it below.
    double value = start + (end - start) * p;

    if (parameter.kind == HostParameterKind::floating)
    {
        // The inverse of normalise's power. For "timeHZ" (20–10000, skew 0.3), p = 0.5 gives
        // 0.5^3.33 ≈ 0.0992, and 20 + 9980 × 0.0992 ≈ 1010, the table's midText.
        const double exponent = 1.0 / parameter.skew;

        if (parameter.symmetricSkew)
        {
            const double fromCentre = 2.0 * p - 1.0;
            const double shaped = std::pow (std::abs (fromCentre), exponent);
            // Mirrors the symmetric shaping in normalise with the inverted exponent. For
            // "timeTune", p = 0.75 gives fromCentre 0.5, and 0.5^(4/3) ≈ 0.397 yields about 0.397,
            // which the step then rounds to 0.40.
            value = start + (end - start) * 0.5 * (1.0 + (fromCentre < 0.0 ? -shaped : shaped));
        }
        else
        {
            value = start + (end - start) * std::pow (p, exponent);
        }
    }

    const double step = parameter.interval;
    // Snaps to the nearest multiple of the interval counted from start, then clamps again because
    // rounding can step past end. For "timeMS", 1250.2 becomes 1250 × 0.5 steps, which is 1250.0.
    return (float) juce::jlimit (start, end, start + step * std::round ((value - start) / step));
}
