/*
 * Checks that each dial's printed ticks line up with the knob that turns over them. For each row,
 * the value is mapped through its parameter's normalisable range to 0..1, and then through
 * GaugeAngles::knobAngle to the pointer's angle. The dial's scales are built from gaugeElements,
 * and the named tick on the named scale must stand within 1e-4 of that angle. Values are given in
 * each parameter's own units.
 */
#include <gtest/gtest.h>

#include "editor/gauges/GaugeDials.h"
#include "engine/VandrelAudioProcessor.h"

#include <cmath>

namespace
{
struct AlignmentRow
{
    // Looked up by ID in the processor's parameter tree; an unknown ID stops the row at the ASSERT
    // below.
    const char* parameter;
    float value;
    // A GaugeTypes value, passed to gaugeElements to build that dial's scales.
    int type;
    int scale; // index among the dial's scales
    int tick; // index of the tick that names the value
};

// A value of each big knob's parameter and the tick of its dial that names it.
const AlignmentRow alignmentRows[] = {
    { "drywet", 0.5f, GaugeTypes::dryWet, 0, 25 }, // 50 %
    { "drywet", 0.25118864f, GaugeTypes::dryWet, 1, 42 }, // -6 dB
    { "drywet", 0.50118723f, GaugeTypes::dryWet, 1, 45 }, // -3 dB, just past the top
    { "feedback", 1.0f, GaugeTypes::feedback, 1, 10 },
    { "feedback", -1.5f, GaugeTypes::feedback, 0, 5 },
    { "feedback", (float) std::pow (10.0, -1.2 / 1000.0), GaugeTypes::feedback, 3, 1000 }, // "oo"
    { "feedback", (float) -std::pow (10.0, -1.2 / 1000.0), GaugeTypes::feedback, 2, 1000 },
    { "timeMTName", 125.0f, GaugeTypes::distance, 0, 30 },
    { "timeSmpName", 8192.0f, GaugeTypes::samples, 0, 40 },
    { "timeMS", 1000.0f, GaugeTypes::milliseconds, 0, 10 },
    { "timeMS", 50.0f, GaugeTypes::milliseconds, 2, 5 },
    { "timeMS", 240000.0f / 130.0f, GaugeTypes::milliseconds, 3, 0 }, // a whole note at 130 BPM
    { "timeMS", 60000.0f / 75.0f, GaugeTypes::milliseconds, 4, 4 }, // a quarter note at 75 BPM
    { "timeBPM", 11.0f, GaugeTypes::sync, 4, 11 },
    { "timeBPM", 29.0f, GaugeTypes::sync, 4, 29 },
    { "timeHZ", 20.0f + 9980.0f * (float) std::pow (0.5, 10.0 / 3.0), GaugeTypes::frequency, 0, 25 },
    { "timeNN", 60.0f, GaugeTypes::noteNumber, 0, 60 },
    { "timeTune", 0.5f, GaugeTypes::fineTune, 1, 10 },
    { "timeTune", -0.5f, GaugeTypes::fineTune, 0, 10 },
    { "timeTune", 1.0f, GaugeTypes::fineTune, 3, 20 },
};
} // namespace

TEST (GaugeAlignment, EachTickStandsWhereTheKnobPointsForItsValue)
{
    VandrelAudioProcessor processor;

    for (const auto& row : alignmentRows)
    {
        SCOPED_TRACE (juce::String (row.parameter) + " = " + juce::String (row.value));
        auto* parameter = processor.parameters.getParameter (row.parameter);
        ASSERT_NE (parameter, nullptr);
        // The value is converted with the parameter's own range, so a skewed range moves the knob
        // exactly as far as the dial must have placed its tick.
        const auto knobAngle = GaugeAngles::knobAngle (parameter->getNormalisableRange().convertTo0to1 (row.value));

        // Marks are built at 44100 Hz; the row's scale index must exist among them, or the row
        // stops here.
        const auto marks = scaleMarksOf (gaugeElements (row.type, 44100.0), { 116.0f, 118.5f });
        ASSERT_LT (row.scale, (int) marks.size());
        const auto& ticks = marks[(size_t) row.scale].ticks;
        // Found by the tick's own index field rather than its place in the vector.
        const auto tick =
            std::find_if (ticks.begin(), ticks.end(), [&] (const GaugeTick& t) { return t.index == row.tick; });
        ASSERT_NE (tick, ticks.end());
        EXPECT_NEAR (tick->angle, knobAngle, 1.0e-4);
    }
}
