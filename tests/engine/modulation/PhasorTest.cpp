/*
 * Tests Phasor, which writes a left and a right phase per sample into a two-channel buffer and
 * keeps a master phase reachable through getPhase and a frequency in Hz through getFrequency. The
 * fixture's run takes the pending parameter changes, then processes one block. Sample i of a block
 * holds the phase after i steps, so sample 0 carries the last phase the previous block computed.
 * The cases cover the free-running rate, the 10 ms speed and offset ramps, rephasing to the host
 * position, and hostile tempo, position, parameter and block-size input.
 */
#include "engine/modulation/Phasor.h"
#include "engine/ParameterIDs.h"
#include "support/StageSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Distance on the unit circle, so that 0.9999999999 and 0 count as equal.
double cyclicDistance (double a, double b)
{
    // fmod keeps the sign of a - b, so abs is taken first; the min folds distances above half a
    // cycle, e.g. 0.9999999999 against 0 gives d near 1 and 1 - d = 1e-10.
    const auto d = std::abs (std::fmod (a - b, 1.0));
    return std::min (d, 1.0 - d);
}

class PhasorTest : public StageTest<Phasor>
{
protected:
    Phasor& phasor = stage;
    // Two channels of 2048 samples; blocks asked for longer than this are cut to 2048, as
    // EmptyAndOversizedBlocksAreHarmless checks.
    juce::AudioBuffer<double> phases { 2, 2048 };

    // One block: the changes, then the phases.
    void run (int numSamples, double bpm = 120.0, double ppq = 0.0, bool playing = false)
    {
        phasor.takeParameterChanges();
        phasor.process (bpm, ppq, playing, phases, numSamples);
    }

    double left (int i) const { return phases.getSample (0, i); }
    double right (int i) const { return phases.getSample (1, i); }

    // Runs numSamples one-sample blocks; returns the frequency after each.
    std::vector<double> frequencyPerSample (int numSamples)
    {
        std::vector<double> f;
        for (int i = 0; i < numSamples; ++i)
        {
            // One-sample blocks make getFrequency visible after every step of a ramp.
            run (1);
            f.push_back (phasor.getFrequency());
        }
        return f;
    }
};
} // namespace

TEST_F (PhasorTest, FreeRunAtDefaultsRisesByOneOverRateFromZeroOnBothChannels)
{
    phasor.prepare (44100.0);
    run (1000);

    for (int i = 0; i < 1000; ++i)
    {
        // Sample i shows i steps of 1/44100 from zero because the default is 1 Hz with the output
        // one sample behind the master phase.
        ASSERT_NEAR (left (i), i / 44100.0, 1e-12) << i;
        ASSERT_EQ (right (i), left (i)) << i;
    }
    EXPECT_NEAR (phasor.getFrequency(), 1.0, 1e-12);
}

TEST_F (PhasorTest, FreeRunAtOneHzCompletesOneCycleInOneSecond)
{
    phasor.prepare (44100.0);
    for (int block = 0; block < 100; ++block)
        run (441);

    // 100 blocks of 441 make 44100 samples, one second: the master phase wraps back to 0, while
    // the last written sample is still one step short of it.
    EXPECT_LT (cyclicDistance (phasor.getPhase(), 0.0), 1e-9);
    EXPECT_LT (cyclicDistance (left (440), 44099.0 / 44100.0), 1e-9);
}

TEST_F (PhasorTest, OneSampleLagCarriesTheLastComputedPhaseIntoTheNextBlock)
{
    phasor.prepare (44100.0);
    run (512);
    const auto lastWritten = left (511);
    run (512);

    // The second block opens with 512 steps, the master phase the first block ended on, which is
    // one step past its last written sample 511/44100.
    EXPECT_NEAR (left (0), 512.0 / 44100.0, 1e-12);
    EXPECT_NEAR (left (0) - lastWritten, 1.0 / 44100.0, 1e-12);
}

TEST_F (PhasorTest, FreeRunKeepsTheSetFrequencyWhenTheRateChanges)
{
    phasor.prepare (44100.0);
    set (ParamIDs::speedHz, 5.0f);
    run (64);
    // Preparing at the new rate keeps the 5 Hz and rescales the per-sample increment to 5/96000.
    phasor.prepare (96000.0);
    EXPECT_NEAR (phasor.getFrequency(), 5.0, 1e-9);

    run (64);
    for (int i = 2; i < 64; ++i)
        ASSERT_NEAR (left (i) - left (i - 1), 5.0 / 96000.0, 1e-12) << i;
}

TEST_F (PhasorTest, SpeedChangeMovesTheIncrementGeometricallyOverTenMs)
{
    phasor.prepare (48000.0);
    set (ParamIDs::speedHz, 4.0f);
    const auto f = frequencyPerSample (480);

    // 479 steps from 1 Hz to 4 Hz with a constant ratio.
    const auto ratio = std::pow (4.0, 1.0 / 479.0);
    EXPECT_NEAR (f[0], ratio, 1e-9);
    EXPECT_NEAR (f[239], std::pow (ratio, 240.0), 1e-9);
    EXPECT_NEAR (f[477], 4.0 / ratio, 1e-9);
    // One step before the end the frequency is still clearly below 4, so the ramp does not finish
    // early.
    EXPECT_LT (f[477], 4.0 - 1e-3);
    EXPECT_NEAR (f[478], 4.0, 1e-12);
    EXPECT_NEAR (f[479], 4.0, 1e-12);
}

struct RampCase
{
    double sampleRate;
    int steps;
};

class PhasorRampLengthTest : public ::testing::TestWithParam<RampCase>
{
};

TEST_P (PhasorRampLengthTest, RampLastsTenMsInSinglePrecision)
{
    // steps is one less than the samples in 10 ms at each rate (441, 480, 960); the ramp must
    // still be short of 2 Hz one step before and land on it at that step.
    const auto [sampleRate, steps] = GetParam();
    Phasor phasor;
    juce::AudioBuffer<double> phases (2, 1);
    phasor.prepare (sampleRate);
    StageSettings::apply (phasor, { { ParamIDs::speedHz, 2.0f } });

    for (int i = 0; i < steps - 1; ++i)
        phasor.process (120.0, 0.0, false, phases, 1);
    EXPECT_LT (phasor.getFrequency(), 2.0 - 1e-6);

    phasor.process (120.0, 0.0, false, phases, 1);
    EXPECT_NEAR (phasor.getFrequency(), 2.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (Rates, PhasorRampLengthTest,
                          ::testing::Values (RampCase { 44100.0, 440 }, RampCase { 48000.0, 479 },
                                             RampCase { 96000.0, 959 }));

struct SyncCase
{
    int choice;
    double ppq;
    double phaseAtPosition;
    double hzAt120;
};

class PhasorSyncTest : public ::testing::TestWithParam<SyncCase>
{
};

TEST_P (PhasorSyncTest, PlayingHostRephasesAtBlockStartAndTempoSetsTheIncrement)
{
    const auto c = GetParam();
    Phasor phasor;
    juce::AudioBuffer<double> phases (2, 512);
    phasor.prepare (44100.0);
    StageSettings::apply (phasor, { { ParamIDs::lfoSync, 1.0f }, { ParamIDs::speedSync, (float) c.choice } });

    // Playing at ppq 0 puts the phase at 0; the division fixes the rate at 120 bpm, e.g. one beat
    // per cycle gives 2 Hz.
    phasor.process (120.0, 0.0, true, phases, 512);
    const auto increment = c.hzAt120 / 44100.0;
    EXPECT_NEAR (phasor.getFrequency(), c.hzAt120, 1e-9);
    EXPECT_NEAR (phases.getSample (0, 100), 100 * increment, 1e-12);

    phasor.process (120.0, c.ppq, true, phases, 512);
    // Sample 0 still carries the phase reached after the first block; the realignment to the
    // position shows from sample 1 on.
    EXPECT_NEAR (phases.getSample (0, 0), 512 * increment, 1e-12); // before the re-alignment
    EXPECT_NEAR (phases.getSample (0, 1), c.phaseAtPosition + increment, 1e-12);
    EXPECT_NEAR (phases.getSample (1, 1), c.phaseAtPosition + increment, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (Divisions, PhasorSyncTest,
                          ::testing::Values (SyncCase { 13, 2.25, 0.25, 2.0 }, // "1/4": one beat
                                             SyncCase { 16, 3.0, 0.5, 1.0 }, // "1/2": two beats
                                             SyncCase { 10, 0.3, 0.6, 4.0 }, // "1/8": half a beat
                                             SyncCase { 29, 60.0, 0.25, 2.0 / 48.0 } // "8d": 48 beats
                                             ));

TEST_F (PhasorTest, SyncedWithStoppedHostRunsAtTempoWithoutRephasing)
{
    phasor.prepare (44100.0);
    set (ParamIDs::lfoSync, 1.0f);
    run (100, 90.0, 7.5, false);
    run (100, 90.0, 7.5, false);

    // 90 bpm at the default division is 1.5 Hz; with the host stopped, position 7.5 is ignored and
    // the second block continues to 199 steps.
    const auto increment = 1.5 / 44100.0;
    EXPECT_NEAR (phasor.getFrequency(), 1.5, 1e-12);
    EXPECT_NEAR (left (99), 199 * increment, 1e-12);
}

TEST_F (PhasorTest, HostileTempoCountsAs120Bpm)
{
    phasor.prepare (44100.0);
    set (ParamIDs::lfoSync, 1.0f);

    for (const auto bpm : { notANumber, inf, -inf, 0.0, -60.0 })
    {
        // Each block plays at ppq 0, so it rephases to 0 and sample 15 is 15 steps at the 2 Hz of
        // 120 bpm.
        run (16, bpm, 0.0, true);
        EXPECT_NEAR (phasor.getFrequency(), 2.0, 1e-12) << bpm;
        EXPECT_NEAR (left (15), 15 * 2.0 / 44100.0, 1e-12) << bpm;
    }
}

TEST_F (PhasorTest, NonFinitePositionDoesNotRephase)
{
    phasor.prepare (44100.0);
    set (ParamIDs::lfoSync, 1.0f);
    run (100, 120.0, 0.0, true);

    for (const auto ppq : { notANumber, inf, -inf })
    {
        const auto before = phasor.getPhase();
        run (100, 120.0, ppq, true);
        // A non-finite position leaves the phase running on by the block's 100 steps instead of
        // rephasing.
        EXPECT_NEAR (phasor.getPhase(), before + 100 * 2.0 / 44100.0, 1e-12) << ppq;
    }
}

TEST_F (PhasorTest, HugeTempoKeepsPhasesFiniteAndInsideTheCycle)
{
    phasor.prepare (44100.0);
    set (ParamIDs::lfoSync, 1.0f);
    set (ParamIDs::speedSync, 0.0f);

    for (const auto bpm : { 1e12, 1e300, std::numeric_limits<double>::max() })
    {
        // Division choice 0 with tempos up to the largest double and a huge position: the
        // frequency must stay finite and both phases inside [0, 1).
        run (256, bpm, 1e300, true);
        EXPECT_TRUE (std::isfinite (phasor.getFrequency())) << bpm;
        for (int i = 0; i < 256; ++i)
        {
            ASSERT_TRUE (left (i) >= 0.0 && left (i) < 1.0) << bpm << " " << i;
            ASSERT_TRUE (right (i) >= 0.0 && right (i) < 1.0) << bpm << " " << i;
        }
    }
}

struct OffsetCase
{
    float phaseDelta;
    double rightMinusLeft; // modulo 1, after the ramp
};

class PhasorOffsetTest : public ::testing::TestWithParam<OffsetCase>
{
};

TEST_P (PhasorOffsetTest, RightLeadsLeftByPhaseDeltaAfterALinearTenMsRamp)
{
    const auto c = GetParam();
    Phasor phasor;
    juce::AudioBuffer<double> phases (2, 1024);
    phasor.prepare (44100.0);
    StageSettings::apply (phasor, { { ParamIDs::phaseDelta, c.phaseDelta } });
    phasor.process (120.0, 0.0, false, phases, 1024);

    // The lead is taken unwrapped and compared through cyclicDistance, so -0.25 matches 0.75 and
    // 1.0 matches 0.0.
    const auto lead = [&] (int i) { return phases.getSample (1, i) - phases.getSample (0, i); };

    // Sample i carries the offset after i steps of the 440-step ramp.
    EXPECT_LT (cyclicDistance (lead (220), c.phaseDelta * 0.5), 1e-9);
    // The 440-step offset ramp is complete by sample 441 and holds from then on.
    EXPECT_LT (cyclicDistance (lead (441), c.rightMinusLeft), 1e-9);
    EXPECT_LT (cyclicDistance (lead (1023), c.rightMinusLeft), 1e-9);
}

INSTANTIATE_TEST_SUITE_P (Offsets, PhasorOffsetTest,
                          ::testing::Values (OffsetCase { 0.5f, 0.5 }, OffsetCase { -0.25f, 0.75 },
                                             OffsetCase { 1.0f, 0.0 }));

TEST_F (PhasorTest, FullOffsetPutsBothChannelsHalfACycleFromTheMasterPhase)
{
    phasor.prepare (44100.0);
    set (ParamIDs::phaseDelta, 1.0f);
    run (1000);

    // A full offset places the left phase half a cycle from the master phase less one lagging
    // step; the right phase lands on the same point modulo 1.
    EXPECT_LT (cyclicDistance (left (999), phasor.getPhase() - 1.0 / 44100.0 + 0.5), 1e-9);
    EXPECT_LT (cyclicDistance (right (999), left (999)), 1e-9);
}

TEST_F (PhasorTest, ResetRestartsTheMasterPhaseButKeepsTheLastChannelPhases)
{
    phasor.prepare (44100.0);
    run (1000);
    phasor.resetPhase();
    run (10);

    // resetPhase zeroes only the master phase: sample 0 still carries the 1000 steps of before,
    // and sample 1 is one step from zero.
    EXPECT_NEAR (left (0), 1000.0 / 44100.0, 1e-12);
    EXPECT_NEAR (left (1), 1.0 / 44100.0, 1e-12);
}

TEST_F (PhasorTest, EmptyAndOversizedBlocksAreHarmless)
{
    phasor.prepare (44100.0);
    run (0);
    // An empty block does not advance the phase.
    EXPECT_EQ (phasor.getPhase(), 0.0);

    run (1 << 20); // limited to the buffer
    EXPECT_NEAR (phasor.getPhase(), 2048.0 / 44100.0, 1e-12);

    juce::AudioBuffer<double> noChannels;
    // A buffer with no channels leaves the phase where the clamped 2048-sample block left it.
    phasor.process (120.0, 0.0, false, noChannels, 64);
    EXPECT_NEAR (phasor.getPhase(), 2048.0 / 44100.0, 1e-12);
}

TEST_F (PhasorTest, HostileParameterValuesKeepTheFrequencyUsable)
{
    phasor.prepare (44100.0);
    set (ParamIDs::speedHz, std::numeric_limits<float>::quiet_NaN());
    run (1000);
    // A NaN speed keeps the default 1 Hz.
    EXPECT_NEAR (phasor.getFrequency(), 1.0, 1e-12);

    set (ParamIDs::speedHz, 0.0f); // the ramp is multiplicative: it must never hold 0
    run (1000);
    // Speed 0 settles at 0.01 Hz; the following 3 Hz then being reached shows the ramp did not
    // stick.
    EXPECT_NEAR (phasor.getFrequency(), 0.01, 1e-9);
    set (ParamIDs::speedHz, 3.0f);
    run (1000);
    EXPECT_NEAR (phasor.getFrequency(), 3.0, 1e-9);

    set (ParamIDs::lfoSync, 1.0f);
    // An out-of-range division choice is limited to the last one, 48 beats per cycle, which at 120
    // bpm is 2/48 Hz.
    set (ParamIDs::speedSync, 1e9f);
    run (64);
    EXPECT_NEAR (phasor.getFrequency(), 2.0 / 48.0, 1e-12); // the last division, "8d"

    // An infinite offset leaves the left and right phases identical on every sample.
    set (ParamIDs::phaseDelta, std::numeric_limits<float>::infinity());
    run (1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (left (i), right (i));
}
