/*
 * Checks a boolean host parameter from two sides. Its own bool readers must agree with the
 * normalised value the host reads, and assignment must notify host listeners only on a real
 * change. HostEdits records every value reported to it, so the second test can count edits.
 */
#include <gtest/gtest.h>

#include "engine/SwitchParameter.h"

namespace
{
struct HostEdits : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float newValue) override { values.push_back (newValue); }
    void parameterGestureChanged (int, bool) override {}

    std::vector<float> values;
};

TEST (SwitchParameterTest, ItsOwnReadersSeeTheValueTheHostSees)
{
    SwitchParameter parameter ({ "mute", 0 }, "Mute", false);
    EXPECT_FALSE (parameter.get());

    // The stored value reads back as exactly 1.0, not 0.68, and the 0.2 below reads as false.
    parameter.setValueNotifyingHost (0.68f);
    EXPECT_EQ (parameter.getValue(), 1.0f);
    EXPECT_TRUE (parameter.get());
    EXPECT_TRUE ((bool) parameter);

    parameter.setValueNotifyingHost (0.2f);
    EXPECT_FALSE (parameter.get());
    EXPECT_FALSE ((bool) parameter);
}

TEST (SwitchParameterTest, AssignmentIsAHostVisibleEditOnlyWhenTheValueChanges)
{
    SwitchParameter parameter ({ "mute", 0 }, "Mute", true);
    HostEdits edits;
    parameter.addListener (&edits);

    // The constructor already set true, so this assignment must reach no listener.
    parameter = true;
    EXPECT_TRUE (edits.values.empty());

    parameter = false;
    EXPECT_EQ (parameter.getValue(), 0.0f);
    EXPECT_FALSE (parameter.get());
    EXPECT_EQ (edits.values, std::vector<float> ({ 0.0f }));

    parameter.removeListener (&edits);
}
} // namespace
