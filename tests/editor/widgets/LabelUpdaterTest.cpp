#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "editor/widgets/LabelUpdater.h"
#include "engine/modulation/PitchProbe.h"
#include "support/ComponentHarness.h"

namespace
{
// The probe value at which the delayed audio is shifted by the given semitones, forwards.
double valueForSemitones (double semitones)
{
    return 1.0 - std::exp2 (semitones / 12.0);
}
} // namespace

TEST (LabelUpdater, PitchTextShowsSemitonesAndDirection)
{
    const struct
    {
        double probeValue;
        const char* text;
    } cases[] = {
        { 0.0, "+000.00 st >" }, // steady delay time
        { 0.5, "-012.00 st >" }, // growing at half a second per second
        { -1.0, "+012.00 st >" }, // shrinking at one second per second
        { 2.0, "+000.00 st <" }, // growing at two seconds per second: backwards
        { 3.0, "+012.00 st <" }, // backwards whatever the semitones
        { 1.0, "-inf st <" }, // standing still: JUCE's text for infinity, no zeros
        { valueForSemitones (123.45), "+123.45 st >" },
        { valueForSemitones (9.996), "+0010.00 st >" }, // zeros chosen before rounding
        { valueForSemitones (99.996), "+0100.00 st >" },
        { valueForSemitones (-45.5), "-045.50 st >" },
        { valueForSemitones (-0.001), "-000.00 st >" }, // the sign of the unrounded value
        { std::numeric_limits<double>::quiet_NaN(), "-nan st <" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LabelUpdater::pitchText (c.probeValue), c.text) << c.probeValue;
}

TEST (LabelUpdater, WritesTheProbeIntoTheLabelOnItsTimer)
{
    PitchProbe probe;
    probe.prepare (48000.0);
    juce::Label label ("Pitch label", "+00.0 st >");

    LabelUpdater updater;
    EXPECT_EQ (updater.getTimerInterval(), LabelUpdater::refreshPeriodMs);
    updater.setSource (&label, &probe);
    ASSERT_TRUE (probe.isActive());

    // The delay time grows by half a second per second.
    std::vector<double> delayTimes (512);
    for (size_t i = 0; i < delayTimes.size(); ++i)
        delayTimes[i] = 0.1 + 0.5 * (double) i / 48000.0;
    probe.feed (delayTimes.data(), (int) delayTimes.size());

    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return label.getText() == "-012.00 st >"; }, 1000))
        << label.getText();

    updater.releaseSource();
    EXPECT_FALSE (probe.isActive());
}

TEST (LabelUpdater, NeedsBothALabelAndAProbe)
{
    PitchProbe probe;
    juce::Label label ("Pitch label", "unchanged");
    LabelUpdater updater;

    updater.setSource (nullptr, &probe);
    updater.setSource (&label, nullptr);
    EXPECT_FALSE (probe.isActive());
    EXPECT_EQ (updater.getProbe(), nullptr);

    ComponentHarness::pumpMessages (200);
    EXPECT_EQ (label.getText(), "unchanged");
}
