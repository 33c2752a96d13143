/*
 * Checks that each effect's processRun, over runs of 1, 7 or 512 samples, gives bit for bit the
 * samples of processSample called once per stereo pair. The input is 4000 samples of noise, with a
 * change of amount at sample 1500. Two instances come from the same factory, get the same amount
 * before prepare, and are compared by the first index where they differ. FilterPair is checked the
 * same way, channel by channel, in each of its shapes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/effects/Asperity.h"
#include "engine/effects/DynamicLowShelf.h"
#include "engine/effects/FilterPair.h"
#include "engine/effects/Overdrive.h"
#include "engine/effects/Spring.h"
#include "engine/effects/Tape.h"
#include "support/SameSamples.h"

// Effects that run stage by stage over a run (processRun) must give the samples of processSample
// on each pair in turn, whatever the run length, also across a change of amount.
namespace
{
constexpr double rate = 48000.0;
constexpr int firstPart = 1500; // then the second amount
constexpr int total = 4000;
// A run of 1 mirrors processSample step by step. Seven does not divide 1500, so runs of several
// lengths occur, and 512 covers long runs.
const int runLengths[] = { 1, 7, 512 };

using Signal = std::vector<float>;

// Noise with a few loud samples: overdrive and energy follower see both ends.
Signal noise (juce::int64 seed)
{
    juce::Random random (seed);
    Signal s ((size_t) total);
    for (int i = 0; i < total; ++i)
        s[(size_t) i] = (2.0f * random.nextFloat() - 1.0f) * (i % 97 == 0 ? 4.0f : 0.7f);
    return s;
}

struct EffectCase
{
    const char* name;
    // A factory, so the plain and run instances are separate objects starting from the same state.
    std::function<std::unique_ptr<Fx>()> make;
    // The amount is used before sample 1500, and secondAmount from there on.
    float amount, secondAmount;
};

template <typename Effect>
std::function<std::unique_ptr<Fx>()> maker()
{
    return [] { return std::make_unique<Effect>(); };
}

// Both instances get the same seed, so their random parts match.
std::function<std::unique_ptr<Fx>()> seededTape()
{
    return [] {
        auto tape = std::make_unique<Tape>();
        tape->setRandomSeed (7);
        return tape;
    };
}

std::function<std::unique_ptr<Fx>()> seededAsperity()
{
    return [] {
        auto asperity = std::make_unique<Asperity>();
        asperity->setRandomSeed (7);
        return asperity;
    };
}

const EffectCase effectCases[] = {
    { "Tape", seededTape(), 0.6f, 1.0f },
    { "Tape, light", seededTape(), 0.05f, 0.3f },
    { "Asperity", seededAsperity(), 0.8f, 0.2f },
    { "Overdrive, ramping to a new amount", maker<Overdrive>(), 0.3f, 0.9f },
    { "Overdrive from 0", maker<Overdrive>(), 0.0f, 0.5f },
    { "DynamicLowShelf, window shorter then longer", maker<DynamicLowShelf>(), 0.4f, 0.95f },
    { "DynamicLowShelf, full", maker<DynamicLowShelf>(), 1.0f, 0.0f },
    { "Spring, 1 stage then 21", maker<Spring>(), 0.025f, 0.51f },
    { "Spring, 40 stages then 3", maker<Spring>(), 1.0f, 0.06f },
    { "Spring, none then 2", maker<Spring>(), 0.0f, 0.05f },
};

// In runs of runLength, both parts cut at the change of amount.
template <typename ProcessRun>
void inRuns (int runLength, ProcessRun&& process)
{
    for (int start = 0; start < total;)
    {
        // Runs never cross firstPart. With length 512 the first part ends with a run of 476 (1024
        // to 1500) and the second with one of 452 (3548 to 4000).
        const int end = start < firstPart ? firstPart : total;
        const int n = std::min (runLength, end - start);
        process (start, n);
        start += n;
    }
}

std::string where (const char* name, int runLength, int channel, int at)
{
    // at is -1 when nothing differs; this text is only shown on failure.
    return std::string (name) + ", runs of " + std::to_string (runLength) + ", channel " + std::to_string (channel)
           + ", first difference at sample " + std::to_string (at);
}

class EffectRunTest : public testing::TestWithParam<EffectCase>
{
};
}

TEST_P (EffectRunTest, RunsGiveTheSamplesOfProcessSample)
{
    const auto& c = GetParam();

    for (const int runLength : runLengths)
    {
        // plain produces the reference through processSample, and fast through runs.
        auto plain = c.make(), fast = c.make();
        for (auto* fx : { plain.get(), fast.get() })
        {
            fx->setAmount (c.amount);
            fx->prepare (rate, 512);
        }

        Signal expected[2] = { noise (1), noise (2) };
        // Both instances start from the same two noise channels, seeds 1 and 2.
        Signal other[2] = { expected[0], expected[1] };

        for (int i = 0; i < total; ++i)
        {
            // The amount changes right before sample 1500, the same point where the runs change
            // it.
            if (i == firstPart)
                plain->setAmount (c.secondAmount);
            plain->processSample (&expected[0][(size_t) i], &expected[1][(size_t) i]);
        }

        inRuns (runLength, [&] (int start, int n) {
            if (start == firstPart)
                fast->setAmount (c.secondAmount);
            fast->processRun (other[0].data() + start, other[1].data() + start, n);
        });

        for (int ch = 0; ch < 2; ++ch)
        {
            const int at = SameSamples::firstDifference (expected[ch].data(), other[ch].data(), total);
            EXPECT_EQ (at, -1) << where (c.name, runLength, ch, at);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Effects, EffectRunTest, testing::ValuesIn (effectCases),
                          [] (const testing::TestParamInfo<EffectCase>& row) {
                              // Names come from the row index because gtest parameter names allow
                              // only letters, digits and underscores, while the case names contain
                              // spaces and commas.
                              return "Effect" + std::to_string (row.index);
                          });

// The filter pair's run over one channel, in each of its shapes.
TEST (FilterPairRunTest, RunsGiveTheSamplesOfProcessSample)
{
    struct Shape
    {
        const char* name;
        float lowPassHz, highPassHz;
    };

    // The lower HPF limit and the upper LPF limit leave a filter at its end of range, as the
    // "neither" shape uses. A low-pass below the high-pass gives the parallel shape.
    const Shape shapes[] = {
        { "low-pass only", 2000.0f, parameterLimits (ParamIDs::HPF).getStart() },
        { "high-pass only", parameterLimits (ParamIDs::LPF).getEnd(), 300.0f },
        { "band-pass", 4000.0f, 200.0f },
        { "band-reject (parallel)", 200.0f, 4000.0f },
        { "neither", parameterLimits (ParamIDs::LPF).getEnd(), parameterLimits (ParamIDs::HPF).getStart() },
    };

    for (const auto& shape : shapes)
    {
        for (const int runLength : runLengths)
        {
            FilterPair plain, fast;
            // Cutoffs go straight to prepare here, not through parameters.
            plain.prepare (rate, 512, shape.lowPassHz, shape.highPassHz);
            fast.prepare (rate, 512, shape.lowPassHz, shape.highPassHz);

            for (int ch = 0; ch < 2; ++ch)
            {
                auto expected = noise (ch + 1), other = expected;

                for (int i = 0; i < total; ++i)
                    expected[(size_t) i] = plain.processSample (expected[(size_t) i], ch);

                inRuns (runLength, [&] (int start, int n) { fast.processRun (other.data() + start, n, ch); });

                const int at = SameSamples::firstDifference (expected.data(), other.data(), total);
                EXPECT_EQ (at, -1) << where (shape.name, runLength, ch, at);
            }
        }
    }
}
