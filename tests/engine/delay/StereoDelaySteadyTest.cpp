#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "engine/delay/StereoDelay.h"
#include "support/SameSamples.h"
#include "support/StageSettings.h"

// A delay that holds still may be handed over as one value per channel (read's steadySeconds):
// the block is then read whole or run by run. It must give the samples of the same delay read
// from a time buffer that holds that value on every sample, also where the reads cross the end
// of the line and where the delay is shorter than the block.
namespace
{
// A power of two: whole delays in seconds give whole delays in samples.
constexpr double rate = 8192.0;

struct Case
{
    const char* name;
    int interpolation, routing;
    float feedback, xtalk;
    int fxType; // -1: no effect
    double left, right; // delays in samples; after half the run: then
    double thenLeft, thenRight;
    int blockSize;
};

const double longest = rate * maxDelaySeconds;

const Case cases[] = {
    { "whole delays longer than the block", StereoDelay::linear, StereoDelay::before, 0.6f, 0.3f, -1, 700.0, 1300.0,
      701.0, 1300.0, 512 },
    { "fractions longer than the block", StereoDelay::linear, StereoDelay::before, 0.6f, 0.3f, -1, 700.3, 1299.75,
      700.5, 1299.75, 512 },
    { "fractions a hair off whole samples", StereoDelay::linear, StereoDelay::before, 0.5f, 0.0f, -1, 700.0 + 1.0e-7,
      900.0 - 2.0e-7, 700.0 + 1.0e-10, 900.0 - 1.0e-10, 512 },
    { "the longest delay, and beyond", StereoDelay::linear, StereoDelay::before, 0.0f, 0.0f, -1, longest,
      longest + 1000.0, longest - 0.5, longest, 512 },
    { "shorter than the block: runs", StereoDelay::linear, StereoDelay::feedbackAndOutput, 0.7f, 0.2f, 4, 40.25, 9.0,
      8.5, 100.0, 512 },
    { "shorter than the block with tape in the loop", StereoDelay::linear, StereoDelay::feedbackLoop, 0.8f, 0.5f, 0,
      33.7, 61.0, 61.0, 33.7, 512 },
    { "below a sample and below the shortest run", StereoDelay::linear, StereoDelay::before, 0.9f, 0.0f, -1, 0.25, 3.0,
      7.5, 0.0, 512 },
    { "nearest sample, halves and near-halves", StereoDelay::none, StereoDelay::before, 0.6f, 0.1f, -1, 300.5,
      300.4999995, 50.5, 1000.25, 512 },
    { "nearest sample, whole and quarter", StereoDelay::none, StereoDelay::feedbackLoop, 0.6f, 0.0f, 4, 300.0, 20.75,
      20.0, 300.75, 512 },
    { "allpass", StereoDelay::allpass, StereoDelay::feedbackAndOutput, 0.6f, 0.2f, 4, 123.4, 45.6, 45.6, 123.4, 512 },
    { "odd blocks", StereoDelay::linear, StereoDelay::feedbackLoop, 0.7f, 0.3f, 4, 40.25, 1000.0, 12.0, 1000.5, 7 },
    { "blocks of one sample", StereoDelay::linear, StereoDelay::before, 0.7f, 0.3f, -1, 3.5, 1000.0, 2.0, 1000.5, 1 },
};

class StereoDelaySteadyTest : public testing::TestWithParam<Case>
{
};

std::unique_ptr<StereoDelay> makeDelay (const Case& c)
{
    auto delay = std::make_unique<StereoDelay>();
    StageSettings::set (*delay, { { ParamIDs::feedback, c.feedback },
                                  { ParamIDs::xtalk, c.xtalk },
                                  { ParamIDs::interpolation, (float) c.interpolation },
                                  { ParamIDs::FxRouting, (float) c.routing } });
    StageSettings::set (delay->multieffect, { { ParamIDs::FxType, (float) std::max (0, c.fxType) },
                                              { ParamIDs::Saturation, c.fxType < 0 ? 0.0f : 0.6f } });
    delay->multieffect.setRandomSeed (3);
    delay->prepare (rate, c.blockSize);
    return delay;
}
}

TEST_P (StereoDelaySteadyTest, SteadyReadGivesTheSamplesOfTheTimeBuffer)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);

    auto plain = makeDelay (c), fast = makeDelay (c);
    ASSERT_EQ (plain->getInterpolation(), c.interpolation);
    ASSERT_EQ (plain->getRouting(), c.routing);

    // The reads of a delay d cross the end of the line whenever the write index passes d: the
    // second time, at length + d, with the line full of signal. The second pair of delays comes
    // after that.
    const int n = c.blockSize;
    const int change = (plain->getLength() + (int) std::min (std::max (c.left, c.right), longest) + 2048) / n * n;
    const int total = change + 8192;

    juce::AudioBuffer<float> expected (2, n), other (2, n);
    // The steady read must not look at its time buffer: NaN there would read as no delay.
    juce::AudioBuffer<double> times (2, n), unread (2, n);
    juce::Random random (11);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (unread.getWritePointer (ch), std::numeric_limits<double>::quiet_NaN(), n);

    for (int start = 0; start < total; start += n)
    {
        const double seconds[2] = { (start < change ? c.left : c.thenLeft) / rate,
                                    (start < change ? c.right : c.thenRight) / rate };

        for (int ch = 0; ch < 2; ++ch)
        {
            juce::FloatVectorOperations::fill (times.getWritePointer (ch), seconds[ch], n);
            for (int i = 0; i < n; ++i)
                expected.setSample (ch, i, random.nextFloat() - 0.5f);
        }
        other.makeCopyOf (expected, true);

        plain->write (expected, n);
        plain->read (expected, times, n);
        plain->advanceWriteIndex (n);

        fast->write (other, n);
        fast->read (other, unread, n, seconds);
        fast->advanceWriteIndex (n);

        for (int ch = 0; ch < 2; ++ch)
        {
            const int at = SameSamples::firstDifference (expected.getReadPointer (ch), other.getReadPointer (ch), n);
            ASSERT_EQ (at, -1) << "block from sample " << start << ", channel " << ch << ", sample " << at << ": "
                               << expected.getSample (ch, std::max (0, at)) << " against "
                               << other.getSample (ch, std::max (0, at));
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, StereoDelaySteadyTest, testing::ValuesIn (cases),
                          [] (const testing::TestParamInfo<Case>& row) { return "Case" + std::to_string (row.index); });
