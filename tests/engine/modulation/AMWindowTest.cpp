/*
 * Tests AMWindow, which scales each channel of a float buffer by a gain taken from that channel's
 * own phase in a parallel double buffer. The fixture prepares through StageTest with the length
 * and amount parameters. It builds phases that run one cycle per 256-sample block and fills the
 * work buffer with 1, so each output sample is the gain itself. Cases cover the transparent
 * settings, the full raised cosine, a narrow dip around the wrap, separate phases per channel,
 * out-of-range phases and blocks longer than prepared.
 */
#include "engine/modulation/AMWindow.h"
#include "engine/ParameterIDs.h"
#include "support/StageSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr int blockSize = 256;
constexpr double twoPi = 6.283185307179586;

class AMWindowTest : public StageTest<AMWindow>
{
protected:
    AMWindow& window = stage;
    // Gains are applied in place to work; phases is only read.
    juce::AudioBuffer<float> work { 2, blockSize };
    juce::AudioBuffer<double> phases { 2, blockSize };

    void configure (float amLen, float amAmount)
    {
        prepareWith ({ { ParamIDs::amLen, amLen }, { ParamIDs::amAmount, amAmount } }, blockSize);
    }

    // Left runs one cycle over the block; right is offset by the given cycles.
    void fillPhases (double rightOffset = 0.0)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto p = i / (double) blockSize;
            phases.setSample (0, i, p);
            // Adding 1 before fmod keeps the result in [0, 1) for offsets down to -1, since fmod
            // keeps the sign of its first argument.
            phases.setSample (1, i, std::fmod (p + rightOffset + 1.0, 1.0));
        }
    }

    void fillWork (float value = 1.0f)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (work.getWritePointer (ch), value, blockSize);
    }
};
} // namespace

TEST_F (AMWindowTest, ZeroLengthOrZeroAmountIsTransparent)
{
    const struct
    {
        float amLen, amAmount;
    } cases[] = { { 0.0f, 1.0f }, { 0.0f, 0.5f }, { 1.0f, 0.0f }, { 0.3f, 0.0f } };

    for (const auto& c : cases)
    {
        // A new window per case, so no state from an earlier setting carries over.
        AMWindow fresh;
        StageSettings::prepareWith (fresh, { { ParamIDs::amLen, c.amLen }, { ParamIDs::amAmount, c.amAmount } },
                                    blockSize);

        // Fixed-seed input in [-0.5, 0.5). The exact equality below means these settings must
        // leave samples untouched, not merely close.
        juce::Random random (11);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                work.setSample (ch, i, random.nextFloat() - 0.5f);
        const juce::AudioBuffer<float> before (work);
        fillPhases (0.25);
        fresh.process (work, phases, blockSize);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (work.getSample (ch, i), before.getSample (ch, i))
                    << "amLen " << c.amLen << " amAmount " << c.amAmount << " sample " << i;
    }
}

TEST_F (AMWindowTest, FullLengthAndAmountGiveTheRaisedCosineOfThePhase)
{
    configure (1.0f, 1.0f);
    fillPhases();
    fillWork();
    window.process (work, phases, blockSize);

    for (int i = 0; i < blockSize; ++i)
    {
        const auto p = phases.getSample (0, i);
        // Phase 0 gives gain 0 and phase 0.5 gives 1; the tolerance allows for float output.
        ASSERT_NEAR (work.getSample (0, i), 0.5 * (1.0 - std::cos (twoPi * p)), 2.0e-6) << "phase " << p;
    }
    EXPECT_EQ (work.getSample (0, 0), 0.0f);
    EXPECT_NEAR (work.getSample (0, blockSize / 2), 1.0f, 1.0e-7f);
}

TEST_F (AMWindowTest, NarrowWindowDipsOnlyNearTheWrap)
{
    // amLen 0.2: the dip spans 0.1 cycle each side of the wrap; amAmount 0.5 halves the gain there.
    configure (0.2f, 0.5f);

    // The listed gains fit 1 - amAmount × 0.5 × (1 + cos(π d / 0.1)), with d the distance to the
    // wrap. d 0.05 gives 0.75, and d 0.01 gives 1 - 0.5 × 0.975528 = 0.512236.
    const struct
    {
        double phase;
        float gain;
    } cases[] = {
        { 0.0, 0.5f }, { 0.05, 0.75f }, { 0.95, 0.75f },      { 0.1, 1.0f },
        { 0.5, 1.0f }, { 0.9, 1.0f },   { 0.99, 0.5122359f },
    };

    juce::AudioBuffer<double> oneSample (2, 1);
    juce::AudioBuffer<float> wet (2, 1);

    for (const auto& c : cases)
    {
        // One sample per call with the same phase on both channels; only the left gain is checked.
        oneSample.setSample (0, 0, c.phase);
        oneSample.setSample (1, 0, c.phase);
        wet.setSample (0, 0, 1.0f);
        wet.setSample (1, 0, 1.0f);
        window.process (wet, oneSample, 1);
        EXPECT_NEAR (wet.getSample (0, 0), c.gain, 1.0e-5f) << "phase " << c.phase;
    }
}

TEST_F (AMWindowTest, EachChannelFollowsItsOwnPhase)
{
    // "phaseDelta" 0.5 puts the right phase half a cycle ahead of the left.
    configure (1.0f, 1.0f);
    fillPhases (0.5);
    fillWork();
    window.process (work, phases, blockSize);

    for (int i = 0; i < blockSize; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto p = phases.getSample (ch, i);
            ASSERT_NEAR (work.getSample (ch, i), 0.5 * (1.0 - std::cos (twoPi * p)), 2.0e-6) << "channel " << ch;
        }

    // The left dip sits where the right is at full gain, and the other way round.
    EXPECT_EQ (work.getSample (0, 0), 0.0f);
    EXPECT_NEAR (work.getSample (1, 0), 1.0f, 1.0e-7f);
    EXPECT_NEAR (work.getSample (0, blockSize / 2), 1.0f, 1.0e-7f);
    EXPECT_EQ (work.getSample (1, blockSize / 2), 0.0f);
}

TEST_F (AMWindowTest, OddPhasesGiveFiniteGains)
{
    configure (1.0f, 1.0f);
    // Negative, above-one, huge, NaN and infinite phases must each still give a finite gain.
    const double odd[] = {
        -0.3, -5.0, 1.7, 1.0e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()
    };

    for (const auto p : odd)
    {
        phases.setSample (0, 0, p);
        phases.setSample (1, 0, p);
        fillWork();
        window.process (work, phases, 1);
        EXPECT_TRUE (std::isfinite (work.getSample (0, 0))) << "phase " << p;
    }

    // Negative phases (a negative song position) are not folded back: -0.25 gives 0.5.
    phases.setSample (0, 0, -0.25);
    fillWork();
    window.process (work, phases, 1);
    EXPECT_NEAR (work.getSample (0, 0), 0.5f, 1.0e-6f);
}

TEST_F (AMWindowTest, BlockLongerThanPreparedIsWindowedWhole)
{
    // Parameters are set directly and prepare is told 100 samples, fewer than the 256 processed
    // next. Every sample of the right channel must still get its gain.
    window.parameterChanged (ParamIDs::amLen, 1.0f);
    window.parameterChanged (ParamIDs::amAmount, 1.0f);
    window.prepare (100);
    fillPhases();
    fillWork();
    window.process (work, phases, blockSize);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (work.getSample (1, i), 0.5 * (1.0 - std::cos (twoPi * phases.getSample (1, i))), 2.0e-6) << i;

    // A zero-length call after the long block must not fault; its output is not checked.
    window.process (work, phases, 0);
}
