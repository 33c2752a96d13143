#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The delay-time units in "timeUnit" order, and what the engine and the editor read of each: a
// unit is added with one enumerator and one row (and, for a measure no unit has yet, its
// conversion to seconds in TimeComputer).
namespace TimeUnits
{
enum Unit
{
    meters = 0,
    samples,
    milliseconds,
    tempo,
    hertz,
    noteNumber,
    midiNote,
    numUnits
};

// What the unit's knob gives the unit's computer.
enum class Knob
{
    time, // the unit's value
    division, // a tempo-sync division, which the host's tempo turns into the time
    tuning // semitones added to the held note
};

struct Row
{
    Unit unit;
    const char* name; // its "timeUnit" choice
    const char* suffix; // of "Time delta" and "Mod amount", which count in the steps it names ...
    double step; // ... each step this much of the unit's value (for "BPM", this share of it)
    const juce::String* knobParameter; // the parameter of the time knob shown for the unit
    Knob knob;
    const juce::String* startParameter; // its computer starts from this parameter's default
    int gaugeType; // the time gauge's dial (the editor's GaugeTypes)
};

// Index = unit.
const std::array<Row, numUnits>& rows();
} // namespace TimeUnits
