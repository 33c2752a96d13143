/*
 * Pins the table of "timeUnit" choices against rows written out by hand. For each unit index, the
 * table's name, display suffix, knob parameter ID and gauge type must match the hand-written row.
 * The separate timeUnitNames and timeUnitSuffixes arrays must agree with the same rows, so the
 * table and those arrays cannot drift apart.
 */
#include <gtest/gtest.h>

#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "engine/TimeUnits.h"

namespace
{
// Written out by hand: what the editor shows and the engine reads for each "timeUnit" choice.
struct Expected
{
    const char* name;
    const char* suffix;
    const juce::String& knobParameter;
    int gaugeType;
};

TEST (TimeUnitsTest, OneRowPerChoiceInChoiceOrder)
{
    const Expected expected[] = {
        { "Meters", " dm", ParamIDs::timeMTName, 2 }, { "Samples", " smp", ParamIDs::timeSmpName, 3 },
        { "ms", " ms", ParamIDs::timeMS, 4 },         { "BPM", " %.", ParamIDs::timeBPM, 5 },
        { "Hz", " Hz", ParamIDs::timeHZ, 6 },         { "NN", " cnt", ParamIDs::timeNN, 7 },
        { "MIDI", " cnt", ParamIDs::timeTune, 8 },
    };
    // This is an ASSERT, so a count mismatch stops the test before the loop indexes past the end
    // of expected.
    ASSERT_EQ (std::size (expected), (size_t) TimeUnits::numUnits);

    for (int unit = 0; unit < TimeUnits::numUnits; ++unit)
    {
        const auto& row = TimeUnits::rows()[(size_t) unit];
        const auto& e = expected[unit];
        SCOPED_TRACE (e.name);
        // Row order must be choice order: row i carries unit i.
        EXPECT_EQ ((int) row.unit, unit);
        EXPECT_STREQ (row.name, e.name);
        EXPECT_STREQ (row.suffix, e.suffix);
        // The table's knobParameter is dereferenced before comparison, while the expected row
        // holds the ID string itself.
        EXPECT_EQ (*row.knobParameter, e.knobParameter);
        EXPECT_EQ (row.gaugeType, e.gaugeType);
        EXPECT_EQ (timeUnitNames[unit], e.name);
        EXPECT_EQ (timeUnitSuffixes[unit], e.suffix);
    }
}
} // namespace
