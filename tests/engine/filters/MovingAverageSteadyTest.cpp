/*
 * Runs two MovingAverage objects side by side through scripted block sequences. One always
 * processes. The other may skip a constant block through skipSteady and fill its output from
 * steadyOutput. After every block the two outputs must match sample for sample, and each scenario
 * must take the skip path at least once. Scenarios mix short and long blocks, per-sample steps,
 * length changes, channels settling at different times, and NaN or huge inputs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/filters/MovingAverage.h"
#include "support/SameSamples.h"

// A twin that skips every constant block whose window holds only that value (holdsOnly, then
// skipSteady and steadyOutput) must give what process gives on each sample. A wrong run count
// would skip while an older value is still in the window, where the plain average still moves.
namespace
{
// At 1000 Hz a 10-sample window is longer than most 7-sample blocks, so a run must span two blocks
// before a skip can become legal.
constexpr double rate = 1000.0;
constexpr double windowSeconds = 0.01; // 10 samples
// NaN blocks still count as constant, because isConstant compares bytes.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Block
{
    // Right defaults to empty, which the test reads as a copy of left, so most scenarios give both
    // channels the same data.
    std::vector<double> left, right = {}; // right empty: the same as left
    bool bySample = false; // through processSample, as the per-sample owners do
    // Zero leaves the length alone; a positive value is applied to both averages before this block
    // is processed.
    double newLength = 0.0; // > 0: setLength first
};

std::vector<double> constant (double value, int numSamples)
{
    return std::vector<double> ((size_t) numSamples, value);
}

// numSamples of value with one other value at index at.
std::vector<double> withOne (double value, int numSamples, int at, double other)
{
    // at must be below numSamples.
    auto v = constant (value, numSamples);
    v[(size_t) at] = other;
    return v;
}

struct Scenario
{
    const char* name;
    std::vector<Block> blocks;
};

std::vector<Block> repeat (const Block& block, int times)
{
    // Returns times copies of the same block.
    return std::vector<Block> ((size_t) times, block);
}

// Concatenates the parts in the order given.
std::vector<Block> join (std::initializer_list<std::vector<Block>> parts)
{
    std::vector<Block> all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

// Traced for the first scenario: the 2.0 is sample 31 (4 × 7 + 3). At the start of the next block
// the window holds samples 25–34, which include it, so that block must be processed. At the start
// of the block after that, the window holds samples 32–41, all 1.0, so it may be skipped.
const Scenario scenarios[] = {
    { "blocks shorter than the window, one odd sample inside a run",
      join (
          { repeat ({ constant (1.0, 7) }, 4), { { withOne (1.0, 7, 3, 2.0) } }, repeat ({ constant (1.0, 7) }, 4) }) },
    { "the odd sample is the last of its block", join ({ repeat ({ constant (0.5, 7) }, 4),
                                                         { { withOne (0.5, 7, 6, -0.5) } },
                                                         repeat ({ constant (0.5, 1) }, 12) }) },
    { "the odd sample is the first of a block as long as the window", join ({ repeat ({ constant (0.5, 10) }, 3),
                                                                              { { withOne (0.5, 10, 0, 0.25) } },
                                                                              repeat ({ constant (0.5, 3) }, 6) }) },
    { "a block longer than the window that ends in a new value", join ({ repeat ({ constant (0.1, 3) }, 5),
                                                                         { { withOne (0.7, 25, 0, 0.1) } },
                                                                         repeat ({ constant (0.7, 7) }, 3) }) },
    { "a run continued across blocks whose first sample differs", join ({ repeat ({ constant (0.3, 7) }, 3),
                                                                          { { withOne (0.3, 7, 0, 0.9) } },
                                                                          { { constant (0.3, 2) } },
                                                                          repeat ({ constant (0.3, 1) }, 10) }) },
    { "per-sample steps in between",
      join ({ repeat ({ constant (0.25, 7) }, 4), repeat ({ constant (0.75, 1), {}, true }, 3),
              repeat ({ constant (0.25, 1), {}, true }, 2), repeat ({ constant (0.25, 7) }, 4) }) },
    { "channels that settle at different times", join ({ repeat ({ constant (0.2, 7), constant (0.4, 7) }, 3),
                                                         { { constant (0.2, 7), withOne (0.4, 7, 5, 0.0) } },
                                                         repeat ({ constant (0.2, 7), constant (0.4, 7) }, 3) }) },
    { "a new length right after the window settled", join ({ repeat ({ constant (0.3, 7) }, 4),
                                                             { { constant (0.3, 7), {}, false, 0.025 } },
                                                             repeat ({ constant (0.3, 7) }, 5),
                                                             { { constant (0.3, 1), {}, false, 0.003 } },
                                                             repeat ({ constant (0.3, 1) }, 6) }) },
    { "NaN enters as 0, huge values are limited", join ({ repeat ({ constant (nan, 7), constant (3.0e15, 7) }, 3),
                                                          repeat ({ constant (0.0, 7), constant (1.0e15, 7) }, 2),
                                                          repeat ({ constant (nan, 7), constant (2.0e15, 7) }, 2) }) },
};

// Empty fixture; it exists only to run one test per Scenario.
class MovingAverageSteadyTest : public testing::TestWithParam<Scenario>
{
};

bool isConstant (const std::vector<double>& v)
{
    for (auto x : v)
        if (std::memcmp (&x, &v.front(), sizeof x) != 0)
            return false;
    return true;
}
}

TEST_P (MovingAverageSteadyTest, SkippedBlocksGiveWhatProcessGives)
{
    const auto& scenario = GetParam();
    SCOPED_TRACE (scenario.name);
    // plain is the reference that always processes; fast is the twin allowed to skip.
    MovingAverage plain, fast;

    for (auto* a : { &plain, &fast })
    {
        a->prepare (rate);
        a->setLength (windowSeconds);
    }

    int skipped = 0;

    for (size_t b = 0; b < scenario.blocks.size(); ++b)
    {
        const auto& block = scenario.blocks[b];
        // Binds to left itself when right is empty, so both channels read the same vector.
        const auto& right = block.right.empty() ? block.left : block.right;
        const int n = (int) block.left.size();
        const std::vector<double>* inputs[2] = { &block.left, &right };

        if (block.newLength > 0.0)
        {
            plain.setLength (block.newLength);
            fast.setLength (block.newLength);
        }

        // Both buffers start as copies of the input, because each average processes its buffer in
        // place.
        juce::AudioBuffer<double> expected (2, n), other (2, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                expected.setSample (c, i, (*inputs[c])[(size_t) i]);
                other.setSample (c, i, (*inputs[c])[(size_t) i]);
            }

        if (block.bySample)
        {
            // Sample by sample, with both channels stepped at each index, as per-sample callers
            // do; this path never skips.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    expected.setSample (c, i, plain.processSample (c, expected.getSample (c, i)));
                    other.setSample (c, i, fast.processSample (c, other.getSample (c, i)));
                }
        }
        else
        {
            plain.process (expected, n);

            // A skip needs two things: the block data must be constant on both channels, and the
            // twin's window must already hold only that value on each channel. Constant data alone
            // is not enough.
            if (isConstant (block.left) && isConstant (right) && fast.holdsOnly (0, block.left[0])
                && fast.holdsOnly (1, right[0]))
            {
                ++skipped;
                // skipSteady advances the twin by n samples without averaging, and steadyOutput
                // supplies the value each channel then outputs.
                fast.skipSteady (n);
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (other.getWritePointer (c), fast.steadyOutput (c), n);
            }
            else
            {
                fast.process (other, n);
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            // firstDifference returns −1 when all n samples match, and otherwise the index of the
            // first mismatch; ASSERT ends the scenario at that block.
            const int at = SameSamples::firstDifference (expected.getReadPointer (c), other.getReadPointer (c), n);
            ASSERT_EQ (at, -1) << "block " << b << ", channel " << c << ", sample " << at;
        }
    }

    // Without at least one skip, the scenario would only compare process with itself.
    EXPECT_GT (skipped, 0);
}

INSTANTIATE_TEST_SUITE_P (Scenarios, MovingAverageSteadyTest, testing::ValuesIn (scenarios),
                          [] (const testing::TestParamInfo<Scenario>& row) {
                              // Scenarios are named by index because gtest parameter names may
                              // hold only letters, digits and underscores, and these names contain
                              // spaces; the full name is shown through SCOPED_TRACE.
                              return "Scenario" + std::to_string (row.index);
                          });
