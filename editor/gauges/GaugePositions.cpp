/*
 * Maps a scale fraction to a sweep fraction for each gauge scale; the header says what each scale
 * marks. Most of the functions are closed formulas. The three tempo scales instead pick a tempo
 * from their table, turn it into the length of a note in seconds, and place that length through
 * timeKnobPosition, the square-root time knob they share.
 */
#include "editor/gauges/GaugePositions.h"
#include "editor/gauges/TempoTables.h"
#include "engine/PluginConstants.h"

#include <cmath>

float identityPosition (float x)
{
    return x;
}

float reversedPosition (float x)
{
    return 1.0f - x;
}

float mixPercentPosition (float x)
{
    // This is x² / (x² + (1 - x)²), which gives 0 at 0, 0.5 at 0.5 and 1 at 1; for example, x =
    // 0.25 gives 0.0625 / 0.625 = 0.1.
    return x * x / (2.0f * x * x - 2.0f * x + 1.0f);
}

float mixDecibelPosition (float x)
{
    // At x = 1 this is 0 dB and a gain of 1; at x = 0.5 it is -24 dB, an amplitude of about 0.063,
    // whose square is about 0.004.
    const auto gain = std::pow (10.0f, (48.0f * x - 48.0f) / 20.0f);
    return gain * gain;
}

float rt24Position (float x)
{
    // 15.849 is 24 dB as an amplitude ratio.
    return x > 0.0f ? std::pow (15.849f, -1.0f / (1000.0f * x)) : 0.0f;
}

float sqrtPosition (float x)
{
    return x > 0.0f ? std::sqrt (x) : 0.0f;
}

float timeKnobPosition (double seconds)
{
    // 5 s lands at 1 and 1.25 s at sqrt(0.25) = 0.5.
    return (float) std::sqrt (seconds / 5.0);
}

float wholeNoteTempoPosition (float x)
{
    // 240 / bpm is the length of a whole note in seconds, so 120 bpm gives 2 s and sqrt(0.4) ≈
    // 0.632.
    return timeKnobPosition (240.0 / TempoTables::tempoAt (TempoTables::wholeNoteTempos, x));
}

float quarterNoteTempoPosition (float x)
{
    return timeKnobPosition (60.0 / TempoTables::tempoAt (TempoTables::quarterNoteTempos, x));
}

float sixteenthNoteTempoPosition (float x)
{
    return timeKnobPosition (15.0 / TempoTables::tempoAt (TempoTables::sixteenthNoteTempos, x));
}

float syncPosition (float x)
{
    const auto divisions = syncDivisionNames.size();
    // With 8 divisions, x would move by 1/16; an empty name list leaves x unchanged.
    return divisions > 0 ? x + 1.0f / (float) (2 * divisions) : x;
}

float tunePosition (float x)
{
    // The sign is kept apart from the power, so -0.5 maps to -(0.5^0.75) ≈ -0.595.
    return std::copysign (std::pow (std::abs (x), 0.75f), x);
}
