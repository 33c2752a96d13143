#pragma once

#include "editor/gauges/GaugeScale.h"

#include <optional>
#include <variant>
#include <vector>

// The dials a gauge can print, by gauge type; any other type prints a generic 0 to 1 dial.
namespace GaugeTypes
{
inline constexpr int dryWet = 0;
inline constexpr int feedback = 1;
inline constexpr int distance = 2;
inline constexpr int samples = 3;
inline constexpr int milliseconds = 4;
inline constexpr int sync = 5;
inline constexpr int frequency = 6;
inline constexpr int noteNumber = 7;
inline constexpr int fineTune = 8;

// The time gauge's type for a "timeUnit" index (the unit table's dial); none for an index
// outside the units, where the gauge keeps its type.
std::optional<int> forTimeUnit (int timeUnit);
} // namespace GaugeTypes

struct AngleSpan
{
    float from = 0.0f;
    float to = 0.0f;
};

// Two thin light arcs on dark bands, on the base circles of the inner and outer scales.
struct GaugeRing
{
    AngleSpan span;
};

// Filled annular segments centred at centre + offset (the feedback values beyond +-1).
struct GaugeBands
{
    juce::Point<float> offset;
    float radius = 0.0f;
    float innerProportion = 0.0f;
    std::vector<AngleSpan> spans;
    juce::Colour colour;
};

// Arcs stroked around the centre (the tempo bands joined along the outer base circle).
struct GaugeArcs
{
    float radius = 0.0f;
    float thickness = 0.0f;
    std::vector<AngleSpan> spans;
    juce::Colour colour;
};

// A text at a fixed place of the 232 x 208 gauge.
struct GaugeCaption
{
    GaugeText text;
    juce::Colour colour;
};

using GaugeElement = std::variant<GaugeRing, GaugeScale, GaugeNoteScale, GaugeBands, GaugeArcs, GaugeCaption>;

// What a gauge of the given type draws, in drawing order. Only the samples dial reads the rate.
std::vector<GaugeElement> gaugeElements (int type, double sampleRate);

// The marks of every scale and keyboard scale among the elements, in drawing order.
std::vector<ScaleMarks> scaleMarksOf (const std::vector<GaugeElement>& elements, juce::Point<float> centre);
