#include "engine/ParameterIDs.h"
#include "engine/modulation/Phasor.h"
#include "support/SameSamples.h"
#include "support/StageSettings.h"

#include <gtest/gtest.h>

#include <cmath>

// A block whose phases nobody reads moves the phase on in one go (runs of advances inside a
// binade of the phase); it must end where the same block with written phases ends, whose loop
// advances once per sample.
namespace
{
constexpr double u = 0x1p-53; // spacing of the doubles in [0.5, 1)

struct Case
{
    const char* name;
    double startPhase;
    double increment; // cycles per sample: the tempo is 60 × increment at a rate of 1 Hz
    int numSamples;
    bool exactIncrement; // 60 × increment / 60 gives the increment back
};

const Case cases[] = {
    { "a long run inside one binade", 0.5, 1.0 / 48000.0, 20000, false },
    { "a long run at the slowest rate", 0.5, 0.01 / 384000.0, 100000, false },
    { "from a tiny phase through many binades", 1.0e-9, 1.0e-7, 100000, false },
    { "below the half: crossing into the next binade", 0.5 - 37.0e-15, 1.0e-15, 100, false },
    { "a run that ends exactly on the binade's edge", 0.5 - 64 * u / 2, 2 * u / 2, 32, true },
    { "a run that wraps past 1", 1.0 - 5.0e-6, 1.0e-6, 20, false },
    { "a run that reaches 1 exactly", 1.0 - 8 * u, u, 8, true },
    { "many wraps", 0.3, 1.0 / 7.0, 1000, false },
    { "increment a whole spacing", 0.75, u, 1000, true },
    { "increment 1.5 spacings from an even phase", 0.5, 1.5 * u, 1000, true },
    { "increment 1.5 spacings from an odd phase", 0.5 + u, 1.5 * u, 1000, true },
    { "increment 2.5 spacings from an odd phase", 0.75 + u, 2.5 * u, 1000, true },
    { "half a spacing from an odd phase moves once", 0.75 + u, 0.5 * u, 10, true },
    { "half a spacing from an even phase stays", 0.75, 0.5 * u, 10, true },
    { "an eighth of a spacing stays", 0.75 + u, 0.125 * u, 10, true },
    { "just above half a spacing moves every sample", 0.75, 0.5000001 * u, 1000, false },
    { "increment above the phase", 1.0e-20, 1.0 / 48000.0, 100, false },
    { "a subnormal phase", 5.0e-324, 1.0e-310, 100, false },
    { "the phase as large as the increment", 1.0 / 3.0, 1.0 / 3.0, 10, false },
    { "one sample", 0.9, 0.05, 1, false },
};

class PhasorAdvanceTest : public testing::TestWithParam<Case>
{
};

struct Run
{
    double phase, left, right, increment;
};

// A synced phasor at 1 Hz with a tempo of 60 × increment: the phase starts at the playing
// position, then the block runs; a second, written block of one sample shows the left and
// right phases the first one left behind.
Run runBlock (const Case& c, bool writePhases)
{
    Phasor phasor;
    StageSettings::prepareWith (phasor, { { ParamIDs::lfoSync, 1.0f }, { ParamIDs::phaseDelta, 0.3f } }, 1.0);

    juce::AudioBuffer<double> phases (2, c.numSamples);
    const double bpm = 60.0 * c.increment;
    phasor.process (bpm, c.startPhase, true, phases, c.numSamples, writePhases);
    const auto phase = phasor.getPhase();
    const auto increment = phasor.getFrequency();

    phasor.process (bpm, 0.0, false, phases, 1, true);
    return { phase, phases.getSample (0, 0), phases.getSample (1, 0), increment };
}
}

TEST_P (PhasorAdvanceTest, UnwrittenBlockEndsWhereTheWrittenOneEnds)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);

    const auto written = runBlock (c, true);
    const auto unwritten = runBlock (c, false);

    if (c.exactIncrement)
    {
        ASSERT_EQ (written.increment, c.increment); // the case's halfway steps are real
    }

    EXPECT_TRUE (SameSamples::same (written.phase, unwritten.phase))
        << std::hexfloat << written.phase << " against " << unwritten.phase;
    EXPECT_TRUE (SameSamples::same (written.left, unwritten.left))
        << std::hexfloat << written.left << " against " << unwritten.left;
    EXPECT_TRUE (SameSamples::same (written.right, unwritten.right))
        << std::hexfloat << written.right << " against " << unwritten.right;
}

INSTANTIATE_TEST_SUITE_P (Cases, PhasorAdvanceTest, testing::ValuesIn (cases),
                          [] (const testing::TestParamInfo<Case>& row) { return "Case" + std::to_string (row.index); });
