/*
 * Checks that OnePoleSmoother::processSteady, a whole-block shortcut for constant input, gives
 * what process gives sample for sample and leaves the smoother where process would. Each Scenario
 * sets a glide, a corner ratio and a mode, then runs a list of Segments. Every block goes to two
 * twins that were prepared alike: one only ever uses process, the other tries processSteady and
 * falls back to process when it declines. Outputs are compared after each block, so state left
 * wrong by a steady block shows up in a later block even if that block matched. Each scenario must
 * take the steady path at least once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine/filters/OnePoleSmoother.h"
#include "support/SameSamples.h"

// processSteady must give, whenever it takes a block, what process gives for the same constant
// input, and leave the smoother where process would: one smoother runs process only, its twin
// processSteady wherever that succeeds.
namespace
{
// At this rate a 10 ms glide spans 480 samples, and a settle segment of 20 × 512 samples is over
// twenty of them.
constexpr double rate = 48000.0;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using Change = std::function<void (OnePoleSmoother&)>;

// blocks blocks of numSamples, each holding left/right; change runs on both twins first.
struct Segment
{
    double left, right;
    int numSamples, blocks;
    Change change = nullptr;
};

// glide is in seconds and goes with ratio to setGlide, and linear goes to setLinear. All three are
// applied after prepare and before the first segment.
struct Scenario
{
    const char* name;
    double glide, ratio;
    bool linear;
    std::vector<Segment> segments;
};

Change glide (double seconds, double ratio)
{
    return [=] (OnePoleSmoother& s) { s.setGlide (seconds, ratio); };
}

Change linearMode (bool on)
{
    return [=] (OnePoleSmoother& s) { s.setLinear (on); };
}

// Long enough for either glide of 10 ms to reach its fixed point.
constexpr int settle = 20;

// Most scenarios first settle the twins at a fixed point. They then use block lengths of 1, 7 or
// 64, where a steady block must reproduce the exact tail of a glide. Several end with another
// settle so that state left wrong would change a long run of output.
const Scenario scenarios[] = {
    { "exponential: settles, then odd blocks, then a new input",
      0.01,
      0.5,
      false,
      { { 0.3, -0.7, 512, settle },
        { 0.3, -0.7, 1, 30 },
        { 0.3, -0.7, 7, 30 },
        { 0.3, 0.25, 7, 3 },
        { 0.3, 0.25, 512, settle } } },
    { "exponential: a new glide right after the latch",
      0.01,
      0.5,
      false,
      { { 0.3, -0.7, 512, settle },
        { 0.3, -0.7, 64, 3, glide (0.005, 0.5) },
        { 0.3, -0.7, 512, settle },
        { 0.3, -0.7, 64, 3, glide (0.005, 0.5) } } },
    { "linear: the same glide again refills the corner with its mean",
      0.01,
      0.5,
      true,
      { { 0.1, 0.9, 512, settle }, { 0.1, 0.9, 7, 5, glide (0.01, 0.5) }, { 0.1, 0.9, 512, settle } } },
    { "linear: a new glide right after the latch",
      0.01,
      0.5,
      true,
      { { 0.1, 0.9, 512, settle }, { 0.1, 0.9, 7, 5, glide (0.02, 0.25) }, { 0.1, 0.9, 512, settle } } },
    { "linear to exponential: the glide starts from the steady value",
      0.01,
      0.5,
      true,
      { { 0.6, -0.2, 512, settle }, { 0.6, -0.2, 7, 2, linearMode (false) }, { -0.5, 0.4, 512, settle } } },
    { "exponential to linear with the same input: the linear window still holds the start",
      0.01,
      0.5,
      false,
      { { 0.6, -0.2, 512, settle }, { 0.6, -0.2, 7, 2, linearMode (true) }, { 0.6, -0.2, 512, settle } } },
    { "linear, exponential, linear again on an old steady value",
      0.01,
      0.5,
      true,
      { { 0.6, -0.2, 512, settle },
        { 0.2, 0.2, 512, settle, linearMode (false) },
        { 0.6, -0.2, 512, settle, linearMode (true) } } },
    { "one channel keeps moving",
      0.01,
      0.5,
      false,
      { { 0.4, 0.1, 512, settle },
        { 0.4, 0.2, 7, 1 },
        { 0.4, 0.1, 7, 1 },
        { 0.4, 0.2, 7, 1 },
        { 0.4, 0.1, 1, 1 },
        { 0.4, 0.1, 512, settle } } },
    { "ratio 0: the corner holds one sample",
      0.01,
      0.0,
      false,
      { { -1.0, 1.0, 512, settle }, { -1.0, 1.0, 1, 10 }, { 2.0, 1.0, 1, 10 }, { 2.0, 1.0, 512, settle } } },
    { "no glide at all", 0.0, 0.0, false, { { 0.5, 0.5, 7, 3 }, { 0.25, 0.5, 1, 3 } } },
    { "zero of either sign, NaN and clipped inputs after the latch",
      0.01,
      0.5,
      false,
      { { 0.0, 0.0, 512, 2 },
        { -0.0, 0.0, 7, 2 },
        { nan, 0.0, 7, 2 },
        { 0.0, 1.0e15, 512, settle },
        { 0.0, 2.0e15, 7, 3 },
        { 0.0, 1.0e15, 7, 3 } } },
    { "linear: NaN and clipped inputs after the latch",
      0.01,
      0.5,
      true,
      { { 0.0, 1.0e15, 512, settle }, { nan, 3.0e15, 7, 3 }, { 0.0, 1.0e15, 512, 2 } } },
};

class OnePoleSmootherSteadyTest : public testing::TestWithParam<Scenario>
{
};
}

TEST_P (OnePoleSmootherSteadyTest, SteadyBlocksGiveWhatProcessGives)
{
    const auto& scenario = GetParam();
    SCOPED_TRACE (scenario.name);
    // plain is the reference; fast takes the steady result whenever processSteady returns true.
    OnePoleSmoother plain, fast;

    // Both twins get the same prepare, glide and mode in the same order, so any later difference
    // comes from the steady path.
    for (auto* s : { &plain, &fast })
    {
        s->prepare (rate);
        s->setGlide (scenario.glide, scenario.ratio);
        s->setLinear (scenario.linear);
    }

    // 512 samples per channel covers the longest block any segment uses. Only the first n samples
    // are filled, processed and compared.
    juce::AudioBuffer<double> expected (2, 512), other (2, 512);
    int blockNumber = 0, steadyBlocks = 0;

    for (size_t segmentIndex = 0; segmentIndex < scenario.segments.size(); ++segmentIndex)
    {
        const auto& segment = scenario.segments[segmentIndex];
        const double input[2] = { segment.left, segment.right };

        for (int b = 0; b < segment.blocks; ++b, ++blockNumber)
        {
            const int n = segment.numSamples;

            // A segment's change runs once, before its first block, and on both twins so their
            // settings stay identical.
            if (b == 0 && segment.change != nullptr)
            {
                segment.change (plain);
                segment.change (fast);
            }

            // process filters in place, so each twin gets its own copy of the constant input.
            // other is overwritten if the steady path answers.
            for (int c = 0; c < 2; ++c)
            {
                juce::FloatVectorOperations::fill (expected.getWritePointer (c), input[c], n);
                juce::FloatVectorOperations::fill (other.getWritePointer (c), input[c], n);
            }

            plain.process (expected, n);

            // processSteady takes one constant per channel. When it returns true it writes one
            // output per channel that stands for all n samples, and fast must have advanced as
            // process would over n samples.
            double steady[2] = {};
            if (fast.processSteady (input, steady, n))
            {
                ++steadyBlocks;
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (other.getWritePointer (c), steady[c], n);
            }
            else
            {
                // When the steady path declines, fast makes the same call as plain so the twins
                // stay in step.
                fast.process (other, n);
            }

            for (int c = 0; c < 2; ++c)
            {
                // firstDifference gives -1 when all n samples agree; the clamp in the message
                // keeps getSample's index at 0 or above.
                const int at = SameSamples::firstDifference (expected.getReadPointer (c), other.getReadPointer (c), n);
                ASSERT_EQ (at, -1) << "segment " << segmentIndex << ", block " << b << ", channel " << c << ", sample "
                                   << at << ": " << expected.getSample (c, std::max (at, 0)) << " against "
                                   << other.getSample (c, std::max (at, 0));
            }
        }
    }

    // Otherwise the scenario never reached the path it is about.
    EXPECT_GT (steadyBlocks, 0);
}

// Rows are named by index because gtest parameter names may hold only letters, digits and
// underscores, which the scenario names do not keep to.
INSTANTIATE_TEST_SUITE_P (Scenarios, OnePoleSmootherSteadyTest, testing::ValuesIn (scenarios),
                          [] (const testing::TestParamInfo<Scenario>& row) {
                              return "Scenario" + std::to_string (row.index);
                          });
