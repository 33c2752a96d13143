/*
 * Gives each automatable parameter one shared ID string whose text matches the constant's name.
 * The layout builds its rows from these and finds a row by comparing IDs, so each text must be
 * unique among them. Being inline namespace-scope constants, each exists once for the whole
 * program, so a pointer to one, like those a ParameterInbox slot list holds, stays valid. The
 * order here is not the order hosts see; that is the layout's row order.
 */
#pragma once

#include <juce_core/juce_core.h>

// The parameter IDs, named after their own texts.
namespace ParamIDs
{
// Changing a text changes the ID that the host and any state saved by ID know the parameter by.
inline const juce::String drywet { "drywet" };
inline const juce::String mute { "mute" };
inline const juce::String width { "width" };
inline const juce::String polarity { "polarity" };
inline const juce::String midiImp { "midiImp" };
inline const juce::String inputGain { "inputGain" };
inline const juce::String outputGain { "outputGain" };
inline const juce::String monoInput { "monoInput" };
inline const juce::String lfoSync { "lfoSync" };
inline const juce::String speedHz { "speedHz" };
inline const juce::String speedSync { "speedSync" };
inline const juce::String shape { "shape" };
inline const juce::String phaseDelta { "phaseDelta" };
inline const juce::String numSteps { "numSteps" };
inline const juce::String rectSCinLFO { "rectSCinLFO" };
inline const juce::String feedback { "feedback" };
inline const juce::String xtalk { "xtalk" };
inline const juce::String levelDelta { "levelDelta" };
inline const juce::String timeDelta { "timeDelta" };
inline const juce::String timeSmoothing { "timeSmoothing" };
inline const juce::String timeLinSmoothing { "timeLinSmoothing" };
inline const juce::String timeSmtRatio { "timeSmtRatio" };
inline const juce::String timeUnit { "timeUnit" };
inline const juce::String timeModAmt { "timeModAmt" };
inline const juce::String timeMTName { "timeMTName" };
inline const juce::String timeSmpName { "timeSmpName" };
inline const juce::String timeMS { "timeMS" };
inline const juce::String timeHZ { "timeHZ" };
inline const juce::String timeBPM { "timeBPM" };
inline const juce::String timeNN { "timeNN" };
inline const juce::String timeTune { "timeTune" };
// Comparison is case-sensitive, so these capitalised IDs must be written exactly as here.
inline const juce::String FxRouting { "FxRouting" };
inline const juce::String FxType { "FxType" };
inline const juce::String LPF { "LPF" };
inline const juce::String HPF { "HPF" };
inline const juce::String Saturation { "Saturation" };
inline const juce::String midiTap { "midiTap" };
inline const juce::String amLen { "amLen" };
inline const juce::String amAmount { "amAmount" };
inline const juce::String threshold { "threshold" };
inline const juce::String duckAmt { "duckAmt" };
inline const juce::String duckRel { "duckRel" };
inline const juce::String duckSide { "duckSide" };
inline const juce::String duckKnee { "duckKnee" };
inline const juce::String interpolation { "interpolation" };
inline const juce::String voicesteal { "voicesteal" };
} // namespace ParamIDs
