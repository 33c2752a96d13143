#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The delay-time units in "timeUnit" order, and what the engine and the editor read of each: a
// unit is added with one enumerator and one row.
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

struct Row
{
    Unit unit;
    const char* name; // its "timeUnit" choice
    const char* suffix; // of "Time delta" and "Mod amount", which count in the unit's own steps
    const juce::String* knobParameter; // the parameter of the time knob shown for the unit
    const juce::String* startParameter; // its computer starts from this parameter's default
    int gaugeType; // the time gauge's dial (the editor's GaugeTypes)
};

// Index = unit.
const std::array<Row, numUnits>& rows();
} // namespace TimeUnits
