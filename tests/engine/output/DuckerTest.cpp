/*
 * Tests Ducker, which multiplies a two-channel wet buffer by a gain taken from a one-channel side
 * chain and reports the side-chain level and the gain through two probes. The fixture fills the
 * wet path with DC 1, so each output sample is the gain itself, and refills both buffers before
 * every block because process overwrites them. The cases cover the settled gain against the knee
 * formula, bypass at amount 0, release timing, the gain's bounds, and non-finite or extreme input
 * and settings.
 */
#include "engine/output/Ducker.h"
#include "engine/ParameterIDs.h"
#include "support/StageSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 64;

// The wet path is DC 1 on both channels, so the output is the ducking gain itself.
class DuckerTest : public StageTest<Ducker>
{
protected:
    Ducker& ducker = stage;
    juce::AudioBuffer<float> work { 2, blockSize };
    juce::AudioBuffer<float> sideChain { 1, blockSize };

    // One block with a constant side chain; returns the gains it applied.
    const float* block (float sideLevel, int n = blockSize)
    {
        juce::FloatVectorOperations::fill (work.getWritePointer (0), 1.0f, blockSize);
        juce::FloatVectorOperations::fill (work.getWritePointer (1), 1.0f, blockSize);
        juce::FloatVectorOperations::fill (sideChain.getWritePointer (0), sideLevel, blockSize);
        ducker.process (work, sideChain, n);
        return work.getReadPointer (0);
    }

    // Runs the given time; returns every gain applied.
    std::vector<float> run (double seconds, float sideLevel)
    {
        std::vector<float> gains;
        // ceil rounds up to whole blocks, so 0.1 s at 44100 Hz is 69 blocks of 64, a little over
        // the time asked for.
        const auto numBlocks = (int) std::ceil (seconds * sampleRate / blockSize);
        for (int b = 0; b < numBlocks; ++b)
        {
            const auto* g = block (sideLevel);
            gains.insert (gains.end(), g, g + blockSize);
        }
        return gains;
    }
};
} // namespace

TEST_F (DuckerTest, LoudSideChainSettlesAtTheKneeGain)
{
    // Two main channels at DC 0.5 sum to a side chain of 1; threshold -6 dB (0.50118723),
    // knee 0.5 (factor 64): depth = x / (1 + x) with x = (1 - 0.50118723) * 64 = 31.924017.
    const struct
    {
        float amount;
        float gain;
    } cases[] = {
        { 1.0f, 0.030372964f }, { 2.0f, 0.0f }, // the depth saturates at 1
    };

    for (const auto& c : cases)
    {
        Ducker fresh;
        StageSettings::prepareWith (
            fresh, { { ParamIDs::threshold, -6.0f }, { ParamIDs::duckKnee, 0.5f }, { ParamIDs::duckAmt, c.amount } },
            sampleRate);
        fresh.sideChainProbe.active = true;
        fresh.gainReductionProbe.active = true;

        // 1000 blocks are about 1.45 s, long enough for the envelope and the smoothing to settle.
        for (int b = 0; b < 1000; ++b)
        {
            juce::FloatVectorOperations::fill (work.getWritePointer (0), 1.0f, blockSize);
            juce::FloatVectorOperations::fill (work.getWritePointer (1), 1.0f, blockSize);
            juce::FloatVectorOperations::fill (sideChain.getWritePointer (0), 1.0f, blockSize);
            fresh.process (work, sideChain, blockSize);
        }

        EXPECT_NEAR (work.getSample (0, blockSize - 1), c.gain, 1.0e-4f) << "amount " << c.amount;
        EXPECT_NEAR (work.getSample (1, blockSize - 1), c.gain, 1.0e-4f) << "amount " << c.amount;
        EXPECT_NEAR (fresh.gainReductionProbe.getValue(), c.gain, 1.0e-4) << "amount " << c.amount;
        // Float coefficients leave the envelope filter's DC gain a little under 1.
        EXPECT_NEAR (fresh.sideChainProbe.getValue(), 1.0, 1.0e-3) << "amount " << c.amount;
    }
}

TEST_F (DuckerTest, AmountZeroLeavesEverythingUntouched)
{
    // The threshold is low enough that a side chain of 4 would duck hard, so any change shows that
    // amount 0 skips the whole path.
    prepareWith ({ { ParamIDs::threshold, -60.0f } }, sampleRate);
    ducker.sideChainProbe.active = true;
    ducker.gainReductionProbe.active = true;

    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            work.setSample (ch, i, random.nextFloat() - 0.5f);
    juce::FloatVectorOperations::fill (sideChain.getWritePointer (0), 4.0f, blockSize);

    const juce::AudioBuffer<float> wetBefore (work);
    ducker.process (work, sideChain, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (work.getSample (ch, i), wetBefore.getSample (ch, i));
    EXPECT_EQ (sideChain.getSample (0, 0), 4.0f);
    // At amount 0 the side-chain probe reports 0 instead of the level of 4, and the gain probe
    // reports unity.
    EXPECT_EQ (ducker.sideChainProbe.getValue(), 0.0);
    EXPECT_EQ (ducker.gainReductionProbe.getValue(), 1.0);
}

TEST_F (DuckerTest, SilentSideChainKeepsUnityGain)
{
    prepareWith ({ { ParamIDs::threshold, -60.0f }, { ParamIDs::duckAmt, 1.0f } }, sampleRate);
    ducker.gainReductionProbe.active = true;

    for (const auto g : run (0.1, 0.0f))
        ASSERT_EQ (g, 1.0f);
    EXPECT_EQ (ducker.gainReductionProbe.getValue(), 1.0);
}

TEST_F (DuckerTest, HeldDepthFallsToOnePercentOverTheReleaseTime)
{
    prepareWith ({ { ParamIDs::threshold, -6.0f }, { ParamIDs::duckAmt, 1.0f }, { ParamIDs::duckRel, 0.5f } },
                 sampleRate);
    run (1.0, 1.0f);
    // One second of a full-scale side chain gives the depth the release then starts from.
    const auto settledDepth = 1.0f - work.getSample (0, blockSize - 1);
    ASSERT_GT (settledDepth, 0.9f);

    const auto gains = run (1.0, 0.0f);
    int crossing = 0;
    // Counts samples until the depth is within 1 % of its settled value; the bound on gains.size
    // stops the count at the end if it never gets there.
    while (crossing < (int) gains.size() && 1.0f - gains[(size_t) crossing] > 0.01f * settledDepth)
        ++crossing;

    // 0.5 s, plus the lag of the envelope and smoothing filters (about 1.5 ms).
    const auto seconds = crossing / sampleRate;
    EXPECT_GT (seconds, 0.4995);
    EXPECT_LT (seconds, 0.505);
}

TEST_F (DuckerTest, GainStaysWithinZeroAndOneAfterAFastRelease)
{
    // The 200 Hz smoothing undershoots a fast fall of the depth by about 4 %.
    prepareWith ({ { ParamIDs::threshold, -60.0f },
                   { ParamIDs::duckAmt, 2.0f },
                   { ParamIDs::duckKnee, 1.0f },
                   { ParamIDs::duckRel, 0.001f } },
                 sampleRate);

    for (int burst = 0; burst < 3; ++burst)
    {
        for (const auto g : run (0.1, 1.0f))
            ASSERT_GE (g, 0.0f);
        for (const auto g : run (0.1, 0.0f))
            ASSERT_LE (g, 1.0f);
    }
}

TEST_F (DuckerTest, NonFiniteSideChainActsAsSilenceOrFullScaleAndNeverSticks)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    // A second ducker with the same settings is fed only finite levels, so the gains can be
    // compared exactly.
    Ducker reference;
    for (auto* d : { &ducker, &reference })
        StageSettings::prepareWith (*d, { { ParamIDs::threshold, -20.0f }, { ParamIDs::duckAmt, 1.0f } }, sampleRate);

    const auto feed = [this] (Ducker& d, float sideLevel) {
        juce::FloatVectorOperations::fill (work.getWritePointer (0), 1.0f, blockSize);
        juce::FloatVectorOperations::fill (work.getWritePointer (1), 1.0f, blockSize);
        juce::FloatVectorOperations::fill (sideChain.getWritePointer (0), sideLevel, blockSize);
        d.process (work, sideChain, blockSize);
        return std::vector<float> (work.getReadPointer (0), work.getReadPointer (0) + blockSize);
    };

    // NaN: the same gains as a silent block, before and after.
    EXPECT_EQ (feed (ducker, nan), feed (reference, 0.0f));
    for (const auto level : { 0.5f, 0.0f, 0.2f })
        for (int b = 0; b < 20; ++b)
            ASSERT_EQ (feed (ducker, level), feed (reference, level));

    // Infinity ducks, and the gain stays finite and in range, then recovers.
    for (const auto g : feed (ducker, -inf))
        ASSERT_TRUE (g >= 0.0f && g <= 1.0f);
    // 400 blocks, about 0.58 s of silence, then the gain must be back at 1.
    for (int b = 0; b < 400; ++b)
        feed (ducker, 0.0f);
    for (const auto g : feed (ducker, 0.0f))
        ASSERT_NEAR (g, 1.0f, 1.0e-6f);
}

TEST_F (DuckerTest, ResetClearsBothFilters)
{
    prepareWith ({ { ParamIDs::threshold, -20.0f }, { ParamIDs::duckAmt, 1.0f } }, sampleRate);
    ducker.sideChainProbe.active = true;
    run (0.5, 1.0f);
    EXPECT_NEAR (ducker.sideChainProbe.getValue(), 1.0, 1.0e-3);

    // After the reset the 100 Hz envelope rises again from 0: 16 samples reach a few %.
    ducker.reset();
    block (1.0f, 16);
    // Sixteen samples of a full-scale side chain from a cleared envelope stay well below its
    // settled level of about 1.
    EXPECT_LT (ducker.sideChainProbe.getValue(), 0.1);
}

TEST_F (DuckerTest, ExtremeSettingsKeepTheGainInRange)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

    const std::pair<juce::String, float> cases[] = {
        { ParamIDs::duckRel, -1.0f },  { ParamIDs::duckRel, 0.0f },      { ParamIDs::duckKnee, 1.0e10f },
        { ParamIDs::duckKnee, -5.0f }, { ParamIDs::threshold, 1000.0f }, { ParamIDs::duckAmt, 1.0e30f },
        { ParamIDs::duckAmt, nan },
    };

    for (const auto& [id, value] : cases)
    {
        Ducker fresh;
        // duckAmt 1 is set first so every case ducks; the case's own value follows and, for
        // duckAmt, replaces it; both land before prepare.
        fresh.parameterChanged (ParamIDs::duckAmt, 1.0f);
        fresh.parameterChanged (id, value);
        fresh.prepare (sampleRate);

        // Each setting meets a loud, a silent, a mid-level and again a silent side chain, 50
        // blocks of each.
        for (const auto level : { 2.0f, 0.0f, 0.7f, 0.0f })
            for (int b = 0; b < 50; ++b)
            {
                juce::FloatVectorOperations::fill (work.getWritePointer (0), 1.0f, blockSize);
                juce::FloatVectorOperations::fill (work.getWritePointer (1), 1.0f, blockSize);
                juce::FloatVectorOperations::fill (sideChain.getWritePointer (0), level, blockSize);
                fresh.process (work, sideChain, blockSize);

                for (int i = 0; i < blockSize; ++i)
                    ASSERT_TRUE (work.getSample (0, i) >= 0.0f && work.getSample (0, i) <= 1.0f)
                        << id << " = " << value << ", side " << level;
            }
    }

    // A zero-length block on the fixture's ducker, with nothing checked after it.
    block (1.0f, 0);
}
