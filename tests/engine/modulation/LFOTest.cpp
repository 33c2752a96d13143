/*
 * Tests LFO, which turns per-sample phases written into a stereo double buffer into waveform
 * values in place, with one float channel as the side chain for the side-chain shape. The fixture
 * prepares at 44.1 kHz with a fixed random seed. render applies pending parameter changes, sets
 * the frequency and processes, in that order. The random shapes are checked against a juce::Random
 * with the same seed, whose draws the LFO must reproduce in order. Further groups cover
 * closed-form values per shape, stair steps, sample-and-hold timing, side-chain filtering, hostile
 * inputs, skipped blocks and a shared curve.
 */
#include "engine/modulation/LFO.h"
#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "support/StageSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{
// Seeds both the LFO and the reference generators; the sample-and-hold expectations depend on the
// two sequences matching.
constexpr juce::int64 seed = 1234;

class LFOTest : public StageTest<LFO>
{
protected:
    LFO& lfo = stage;
    // Phases go in and outputs come out of the same buffer; its 8192 samples bound any block the
    // fixture renders.
    juce::AudioBuffer<double> buffer { 2, 8192 };
    juce::AudioBuffer<float> sideChain { 1, 8192 };

    void SetUp() override
    {
        lfo.setRandomSeed (seed);
        lfo.prepare (44100.0);
        buffer.clear();
        // A cleared side chain means shape 12 sees silence unless a test fills it.
        sideChain.clear();
    }

    void setPhases (int channel, const std::vector<double>& phases)
    {
        for (size_t i = 0; i < phases.size(); ++i)
            buffer.setSample (channel, (int) i, phases[i]);
    }

    // One block: the changes, then the LFO.
    void render (double frequency, int numSamples)
    {
        lfo.takeParameterChanges();
        lfo.setFrequency (frequency);
        lfo.process (buffer, sideChain, numSamples);
    }

    double out (int channel, int i) const { return buffer.getSample (channel, i); }

    // The side-chain response around its 0.5 centre once settled.
    double sideChainAmplitude (double sampleRate, double toneHz)
    {
        // One second of a sine tone is fed in blocks of up to 4096 samples, the last one shorter.
        const int n = (int) sampleRate; // one second, in blocks
        double lo = 1.0, hi = 0.0;
        for (int start = 0; start < n; start += 4096)
        {
            const auto len = std::min (4096, n - start);
            for (int i = 0; i < len; ++i)
                sideChain.setSample (
                    0, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * toneHz * (start + i) / sampleRate));
            render (1.0, len);
            // Only blocks starting in the second half are measured, after the filter has settled;
            // half the peak-to-peak swing is returned.
            if (start >= n / 2)
                for (int i = 0; i < len; ++i)
                {
                    lo = std::min (lo, out (0, i));
                    hi = std::max (hi, out (0, i));
                }
        }
        return (hi - lo) * 0.5;
    }
};

// Phases for numSamples samples of a cycle period samples long, starting offset samples into it:
// period 100 with offset 50 wraps at i = 50, 150 and 250.
std::vector<double> cycles (int numSamples, int period, int offset)
{
    std::vector<double> p;
    for (int i = 0; i < numSamples; ++i)
        p.push_back ((double) ((i + offset) % period) / period);
    return p;
}
} // namespace

//==============================================================================
struct ShapeCase
{
    // shape is the waveform index, steps the numSteps value, phase the input on every sample,
    // expected the output.
    int shape;
    int steps;
    double phase;
    double expected;
};

class LFOShapeTest : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P (LFOShapeTest, ClosedFormAtPhase)
{
    const auto c = GetParam();
    LFO lfo;
    lfo.prepare (48000.0);
    // A fresh LFO with shape and steps applied; the same phase on every sample of both channels
    // must give the same value everywhere.
    StageSettings::apply (lfo, { { ParamIDs::shape, (float) c.shape }, { ParamIDs::numSteps, (float) c.steps } });

    juce::AudioBuffer<double> buffer (2, 4);
    juce::AudioBuffer<float> sideChain (1, 4);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4; ++i)
            buffer.setSample (ch, i, c.phase);

    lfo.setFrequency (1.0);
    lfo.process (buffer, sideChain, 4);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (buffer.getSample (ch, i), c.expected, 1e-12) << lfoWaveformNames[c.shape] << " p=" << c.phase;
}

// The expected values fit, by shape: 0 is 0.5 + 0.5 sin(2πp); 1 is |2p - 1|; 2 is 0 up to and
// including p = 0.5 and 1 above; 3 is p; 4 is 1 - p; 5 is p²; 6 is (1 - p)²; 7 is floor(p × steps)
// / steps; 8 is 1 - ceil(p × steps) / steps, so steps 2 at 0.3 gives 0.5.
INSTANTIATE_TEST_SUITE_P (
    Shapes, LFOShapeTest,
    ::testing::Values (ShapeCase { 0, 16, 0.0, 0.5 }, ShapeCase { 0, 16, 0.25, 1.0 }, ShapeCase { 0, 16, 0.75, 0.0 },
                       ShapeCase { 0, 16, 0.125, 0.5 + 0.5 * std::sqrt (0.5) }, ShapeCase { 1, 16, 0.0, 1.0 },
                       ShapeCase { 1, 16, 0.5, 0.0 }, ShapeCase { 1, 16, 0.25, 0.5 }, ShapeCase { 1, 16, 0.9, 0.8 },
                       ShapeCase { 2, 16, 0.5, 0.0 }, ShapeCase { 2, 16, 0.5000001, 1.0 },
                       ShapeCase { 2, 16, 0.2, 0.0 }, ShapeCase { 3, 16, 0.3, 0.3 }, ShapeCase { 3, 16, 0.0, 0.0 },
                       ShapeCase { 4, 16, 0.3, 0.7 }, ShapeCase { 4, 16, 0.0, 1.0 }, ShapeCase { 5, 16, 0.5, 0.25 },
                       ShapeCase { 5, 16, 0.9, 0.81 }, ShapeCase { 6, 16, 0.25, 0.5625 }, ShapeCase { 6, 16, 0.0, 1.0 },
                       ShapeCase { 7, 16, 0.0625, 1.0 / 16 }, ShapeCase { 7, 16, 0.0624, 0.0 },
                       ShapeCase { 7, 16, 0.999, 15.0 / 16 }, ShapeCase { 7, 4, 0.6, 0.5 },
                       ShapeCase { 7, 64, 0.5, 0.5 }, ShapeCase { 8, 16, 0.0, 1.0 }, ShapeCase { 8, 16, 0.999, 0.0 },
                       ShapeCase { 8, 16, 0.5, 0.5 }, ShapeCase { 8, 2, 0.3, 0.5 }));

TEST_F (LFOTest, StairUpHasNumStepsEvenLevelsAndNeverReachesOne)
{
    set (ParamIDs::shape, 7.0f);
    // One cycle over 1600 samples is 100 samples per step at 16 steps. The set of outputs must
    // hold exactly 0, 1/16, up to 15/16.
    setPhases (0, cycles (1600, 1600, 0));
    render (1.0, 1600);

    std::set<double> levels;
    for (int i = 0; i < 1600; ++i)
        levels.insert (out (0, i));

    ASSERT_EQ (levels.size(), 16u);
    int k = 0;
    for (auto level : levels)
        EXPECT_DOUBLE_EQ (level, k++ / 16.0);
}

TEST_F (LFOTest, StepCountChangeTakesEffectFromTheNextBlock)
{
    set (ParamIDs::shape, 7.0f);
    setPhases (0, { 0.6 });
    render (1.0, 1);
    // At the default 16 steps, 0.6 × 16 = 9.6 falls on step 9.
    EXPECT_DOUBLE_EQ (out (0, 0), 9.0 / 16.0);

    set (ParamIDs::numSteps, 4.0f);
    setPhases (0, { 0.6 });
    render (1.0, 1);
    // With 4 steps, 0.6 × 4 = 2.4 falls on step 2 of 4.
    EXPECT_DOUBLE_EQ (out (0, 0), 0.5);
}

//==============================================================================
TEST_F (LFOTest, SampleAndHoldHoldsOneDrawPerCycleInChannelOrder)
{
    set (ParamIDs::shape, 11.0f);
    setPhases (0, cycles (300, 100, 0)); // wraps at 100 and 200
    setPhases (1, cycles (300, 100, 50)); // wraps at 50, 150 and 250
    render (1.0, 300);

    // The LFO draws both of the left channel's values before any of the right's, so the reference
    // takes l1 and l2 first.
    juce::Random reference (seed);
    const auto l1 = reference.nextDouble(), l2 = reference.nextDouble();
    const auto r1 = reference.nextDouble(), r2 = reference.nextDouble(), r3 = reference.nextDouble();

    // The previous phase starts at 0: no draw before the first fall of the phase.
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_EQ (out (0, i), i < 100 ? 0.0 : (i < 200 ? l1 : l2)) << i;
        ASSERT_EQ (out (1, i), i < 50 ? 0.0 : (i < 150 ? r1 : (i < 250 ? r2 : r3))) << i;
    }
    // Left and right get different draws, not the same sequence each.
    EXPECT_NE (l1, r1);
}

TEST_F (LFOTest, SmoothSampleAndHoldGlidesByHalfCosineFromTheOldToTheNewValue)
{
    set (ParamIDs::shape, 9.0f);
    setPhases (0, cycles (300, 100, 0));
    render (1.0, 300);

    juce::Random reference (seed);
    const auto d1 = reference.nextDouble(), d2 = reference.nextDouble();

    EXPECT_EQ (out (0, 99), 0.0);
    EXPECT_EQ (out (0, 100), 0.0); // the wrap shows the old value
    // Halfway through the cycle after the wrap, the half cosine sits midway between 0 and d1. At
    // index 199 the phase is 0.99, just short of d1, and the next wrap lands exactly on d1 before
    // the glide toward d2 starts.
    EXPECT_NEAR (out (0, 150), 0.5 * d1, 1e-12);
    EXPECT_NEAR (out (0, 199), d1 * (1.0 - std::cos (juce::MathConstants<double>::pi * 0.99)) * 0.5, 1e-12);
    EXPECT_NEAR (out (0, 199), d1, 1e-3);
    EXPECT_EQ (out (0, 200), d1);
    EXPECT_NEAR (out (0, 250), d1 + 0.5 * (d2 - d1), 1e-12);
}

TEST_F (LFOTest, SharpSampleAndHoldGlidesOverOnePeriodThenHolds)
{
    lfo.prepare (8000.0);
    set (ParamIDs::shape, 10.0f);
    // 64 Hz at 8 kHz is 125 samples per period, and the ramp adds one 125th of the distance per
    // sample. Sample 50 gives d1 / 125, sample 100 gives 51 / 125 of d1, and d1 is reached at
    // sample 174, the 125th step.
    setPhases (0, cycles (300, 125, 75)); // 64 Hz at 8 kHz: wraps at 50 and 175
    render (64.0, 300);

    juce::Random reference (seed);
    const auto d1 = reference.nextDouble(), d2 = reference.nextDouble();

    EXPECT_EQ (out (0, 49), 0.0);
    EXPECT_NEAR (out (0, 50), d1 / 125.0, 1e-12);
    EXPECT_NEAR (out (0, 100), d1 * 51.0 / 125.0, 1e-12);
    EXPECT_LT (out (0, 173), d1);
    EXPECT_EQ (out (0, 174), d1);
    EXPECT_NEAR (out (0, 175), d1 + (d2 - d1) / 125.0, 1e-12);
}

TEST_F (LFOTest, SharpSampleAndHoldKeepsItsValueAndSpansTheNewPeriodAfterAFrequencyChange)
{
    lfo.prepare (8000.0);
    set (ParamIDs::shape, 10.0f);
    setPhases (0, cycles (81, 125, 75)); // wrap at 50, 31 ramp steps by sample 80
    render (64.0, 81);

    juce::Random reference (seed);
    const auto d1 = reference.nextDouble();
    const auto held = out (0, 80);
    ASSERT_NEAR (held, d1 * 31.0 / 125.0, 1e-12);

    // 32 Hz: the rest of the way takes 250 samples.
    std::vector<double> rising;
    // Phases rise from 0.5 to 0.749 and never fall, so no new value is drawn. At 32 Hz a period is
    // 250 samples; the remaining distance d1 - held is spread over them, reaching d1 at sample
    // 249.
    for (int i = 0; i < 250; ++i)
        rising.push_back (0.5 + i * 0.001);
    setPhases (0, rising);
    render (32.0, 250);

    EXPECT_NEAR (out (0, 0), held + (d1 - held) / 250.0, 1e-12);
    EXPECT_LT (out (0, 248), d1);
    EXPECT_EQ (out (0, 249), d1);
}

class LFOHostileFrequencyTest : public ::testing::TestWithParam<double>
{
};

TEST_P (LFOHostileFrequencyTest, SharpRampJumpsAndSideChainStaysInRange)
{
    LFO lfo;
    lfo.setRandomSeed (seed);
    lfo.prepare (44100.0);
    juce::AudioBuffer<double> buffer (2, 512);
    juce::AudioBuffer<float> sideChain (1, 512);

    StageSettings::apply (lfo, { { ParamIDs::shape, 10.0f } });
    // The phase falls from 0.5 at sample 0 to 0.1 after it, so each channel draws once at sample
    // 1.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, i == 0 ? 0.5 : 0.1);
    // For each frequency listed below (zero, negative, NaN, infinite, huge, tiny or denormal),
    // sample 1 must already hold the draw with no ramp, left channel first.
    lfo.setFrequency (GetParam());
    lfo.process (buffer, sideChain, 512);

    juce::Random reference (seed);
    EXPECT_EQ (buffer.getSample (0, 1), reference.nextDouble()); // no ramp: straight to the target
    EXPECT_EQ (buffer.getSample (1, 1), reference.nextDouble());

    // After switching to shape 12, 20 blocks of noise in [-1, 1) at the same frequency must keep
    // every output within [0, 1].
    StageSettings::apply (lfo, { { ParamIDs::shape, 12.0f } });
    juce::Random noise (7);
    for (int block = 0; block < 20; ++block)
    {
        for (int i = 0; i < 512; ++i)
            sideChain.setSample (0, i, noise.nextFloat() * 2.0f - 1.0f);
        lfo.setFrequency (GetParam());
        lfo.process (buffer, sideChain, 512);
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (buffer.getSample (0, i) >= 0.0 && buffer.getSample (0, i) <= 1.0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Frequencies, LFOHostileFrequencyTest,
                          ::testing::Values (0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::infinity(), 1e300, 1e-300,
                                             std::numeric_limits<double>::denorm_min()));

//==============================================================================
struct SideChainCase
{
    float level;
    bool rectify;
    double expected;
};

class LFOSideChainTest : public ::testing::TestWithParam<SideChainCase>
{
};

TEST_P (LFOSideChainTest, SettlesOnTheLowPassedLevelOnEveryChannel)
{
    const auto c = GetParam();
    LFO lfo;
    lfo.prepare (44100.0);
    StageSettings::apply (lfo, { { ParamIDs::shape, 12.0f }, { ParamIDs::rectSCinLFO, c.rectify ? 1.0f : 0.0f } });

    juce::AudioBuffer<double> buffer (2, 4410);
    juce::AudioBuffer<float> sideChain (1, 4410);
    // Ten blocks of 4410 samples are one second of constant side chain. The expected values fit
    // 0.5 + 0.5 × level without rectifying and |level| with it, clamped to [0, 1]: 0.6 gives 0.8,
    // -0.4 gives 0.3 or, rectified, 0.4, and ±3 clamp.
    for (int block = 0; block < 10; ++block)
    {
        for (int i = 0; i < 4410; ++i)
        {
            sideChain.setSample (0, i, c.level);
            // The phases differ per channel, yet both channels must end on the same value, so this
            // shape does not follow the phase.
            buffer.setSample (0, i, 0.3);
            buffer.setSample (1, i, 0.7);
        }
        lfo.setFrequency (1.0);
        lfo.process (buffer, sideChain, 4410);
    }

    // Float coefficients leave the DC gain a little off 1.
    EXPECT_NEAR (buffer.getSample (0, 4409), c.expected, 1e-3);
    EXPECT_EQ (buffer.getSample (1, 4409), buffer.getSample (0, 4409));
}

INSTANTIATE_TEST_SUITE_P (Levels, LFOSideChainTest,
                          ::testing::Values (SideChainCase { 0.0f, false, 0.5 }, SideChainCase { 0.0f, true, 0.0 },
                                             SideChainCase { 0.6f, false, 0.8 }, SideChainCase { -0.4f, false, 0.3 },
                                             SideChainCase { -0.4f, true, 0.4 }, SideChainCase { 3.0f, false, 1.0 },
                                             SideChainCase { -3.0f, false, 0.0 }, SideChainCase { -3.0f, true, 1.0 }));

TEST_F (LFOTest, SideChainRectifiesANyquistToneIntoItsLevel)
{
    set (ParamIDs::shape, 12.0f);
    // Samples alternate ±amplitude, a tone at half the sample rate. Unrectified it averages to the
    // 0.5 centre; rectified, every sample has magnitude 0.5.
    const auto run = [&] (float amplitude) {
        for (int block = 0; block < 10; ++block)
        {
            for (int i = 0; i < 4410; ++i)
                sideChain.setSample (0, i, (i % 2 == 0) ? amplitude : -amplitude);
            render (1.0, 4410);
        }
        return out (0, 4409);
    };

    EXPECT_NEAR (run (0.5f), 0.5, 1e-6); // unrectified: the tone is filtered away
    set (ParamIDs::rectSCinLFO, 1.0f);
    EXPECT_NEAR (run (0.5f), 0.5, 1e-3); // rectified: a level of 0.5
    EXPECT_NEAR (run (0.0f), 0.0, 1e-6);
}

TEST_F (LFOTest, SideChainFilterIsDesignedAtTheFirstBlockWithMinusThreeDbAtItsCutoff)
{
    set (ParamIDs::shape, 12.0f);
    const auto cutoff = (1.0 - 0.01) * 4995.0 / 49.99 + 5.0; // about 103.92 Hz at 1 Hz

    // At the cutoff, the swing around 0.5 is 0.707 of the unfiltered 0.5. A tone ten times higher
    // is 40 dB down, a factor of 0.01.
    EXPECT_NEAR (sideChainAmplitude (44100.0, cutoff), 0.5 * 0.707, 2e-3);
    EXPECT_NEAR (sideChainAmplitude (44100.0, 10.0 * cutoff), 0.5 * 0.01, 2e-3); // 12 dB per octave
}

TEST_F (LFOTest, SideChainFilterIsRedesignedAfterARateChange)
{
    set (ParamIDs::shape, 12.0f);
    const auto cutoff = (1.0 - 0.01) * 4995.0 / 49.99 + 5.0;
    ASSERT_NEAR (sideChainAmplitude (44100.0, cutoff), 0.5 * 0.707, 2e-3);

    // prepare at a new rate must redesign the filter so the same cutoff in hertz stays at -3 dB.
    lfo.prepare (96000.0);
    EXPECT_NEAR (sideChainAmplitude (96000.0, cutoff), 0.5 * 0.707, 2e-3);
}

TEST_F (LFOTest, SideChainFilterStaysALowPassWhenTheCutoffWouldReachHalfTheRate)
{
    lfo.prepare (8000.0);
    set (ParamIDs::shape, 12.0f);

    // 5000 Hz and beyond, above 4000 Hz: a design at half the rate would pass Nyquist.
    for (const auto frequency : { 50.0, 1e9 })
    {
        // A ±0.5 tone at half the rate must be filtered to the 0.5 centre over the last 100
        // samples of one second. That only holds if the filter stays a low pass.
        for (int i = 0; i < 8000; ++i)
            sideChain.setSample (0, i, (i % 2 == 0) ? 0.5f : -0.5f);
        render (frequency, 8000);

        for (int i = 7900; i < 8000; ++i)
            ASSERT_NEAR (out (0, i), 0.5, 1e-6) << frequency << " " << i;
    }
}

TEST_F (LFOTest, SideChainRecoversFromNonFiniteInput)
{
    set (ParamIDs::shape, 12.0f);
    // Every third sample is NaN and the rest +inf; the output must still stay within [0, 1].
    for (int i = 0; i < 64; ++i)
        sideChain.setSample (
            0, i, i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity());
    render (1.0, 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (out (0, i) >= 0.0 && out (0, i) <= 1.0) << i;

    // After clearing, 4096 silent samples must bring the output back to the 0.5 centre.
    sideChain.clear();
    render (1.0, 4096);
    EXPECT_NEAR (out (0, 4095), 0.5, 1e-6);
}

//==============================================================================
TEST_F (LFOTest, HostileParameterValuesStayInsideTheTables)
{
    set (ParamIDs::shape, 99.0f); // the last waveform, "Sidechain"
    setPhases (0, { 0.3 });
    render (1.0, 1);
    EXPECT_EQ (lfo.getWaveform(), 12);
    // The side chain is silent, so the clamped shape 12 gives its 0.5 centre.
    EXPECT_EQ (out (0, 0), 0.5);

    set (ParamIDs::shape, std::numeric_limits<float>::quiet_NaN());
    render (1.0, 1);
    // A NaN shape must not leave the waveform index outside the table; here it reads 12.
    EXPECT_EQ (lfo.getWaveform(), 12);

    set (ParamIDs::shape, 7.0f);
    set (ParamIDs::numSteps, 0.0f); // at least 2 steps: never 0 × 1/0
    setPhases (0, { 0.6 });
    // With 2 steps, 0.6 × 2 = 1.2 falls on step 1 of 2, giving 0.5.
    render (1.0, 1);
    EXPECT_EQ (out (0, 0), 0.5);
}

TEST_F (LFOTest, EmptyAndOversizedBlocksAreHarmless)
{
    set (ParamIDs::shape, 11.0f);
    render (1.0, 0);
    // 1 << 20 samples is 128 times the 8192-sample buffers.
    render (1.0, 1 << 20); // limited to the buffers

    juce::AudioBuffer<double> noChannels;
    juce::AudioBuffer<float> noSideChain;
    set (ParamIDs::shape, 12.0f);
    // take applies the shape change, since render is not used for these calls.
    take();
    lfo.setFrequency (1.0);
    // Buffers with no channels must not fault.
    lfo.process (noChannels, noSideChain, 64);
    lfo.process (buffer, noSideChain, 64); // no side chain reads as silence
    EXPECT_EQ (out (0, 63), 0.5);
}

TEST (LFOSkipTest, ASkippedBlockLeavesLaterBlocksAsIfItHadBeenRendered)
{
    // Fills the side chain with noise from the given seed, so both LFOs see the same side chain in
    // each block.
    const auto sideChainNoise = [] (juce::AudioBuffer<float>& sideChain, juce::int64 seed) {
        juce::Random random (seed);
        for (int i = 0; i < sideChain.getNumSamples(); ++i)
            sideChain.setSample (0, i, random.nextFloat() * 2.0f - 1.0f);
    };

    for (int shape = 0; shape < LFO::numWaveforms; ++shape)
    {
        SCOPED_TRACE (lfoWaveformNames[shape]);
        LFO rendered, skipped;
        juce::AudioBuffer<double> renderedOut (2, 512), skippedOut (2, 512);
        juce::AudioBuffer<float> sideChain (1, 512);

        // Seed and shape are set before prepare here, the reverse of the fixture.
        for (auto* lfo : { &rendered, &skipped })
        {
            lfo->setRandomSeed (seed);
            lfo->parameterChanged (ParamIDs::shape, (float) shape);
            lfo->prepare (44100.0);
        }

        // Four cycles per block, so that the random shapes draw in each.
        for (int block = 0; block < 4; ++block)
        {
            // 344.53125 Hz is 44100 / 128, matching the 128-sample cycles. The right channel reads
            // the phases 32 samples later than the left.
            const auto phases = cycles (512, 128, block * 512 + 17);
            for (auto* out : { &renderedOut, &skippedOut })
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        out->setSample (ch, i, phases[(size_t) ((i + ch * 32) % 512)]);
            sideChainNoise (sideChain, block);

            rendered.setFrequency (344.53125);
            skipped.setFrequency (344.53125);
            rendered.process (renderedOut, sideChain, 512);
            // skipped skips the first two blocks and renders the last two. Only the last block is
            // compared, after the loop, since each block overwrites the buffers.
            if (block < 2)
                skipped.skip (skippedOut, sideChain, 512);
            else
                skipped.process (skippedOut, sideChain, 512);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (skippedOut.getSample (ch, i), renderedOut.getSample (ch, i))
                    << "channel " << ch << " sample " << i;
    }
}

// Channels with the same phases share the random smooth shape's curve when the block fits what
// prepare was told; the values must be those of rendering each channel on its own.
TEST (LFOSharedCurveTest, SmoothSampleAndHoldGivesTheSameValuesWhetherItsChannelsShareTheCurveOrNot)
{
    LFO shared, separate;
    juce::AudioBuffer<double> sharedOut (2, 512), separateOut (2, 512);
    juce::AudioBuffer<float> sideChain (1, 512);
    sideChain.clear();

    for (auto* lfo : { &shared, &separate })
    {
        lfo->setRandomSeed (seed);
        lfo->parameterChanged (ParamIDs::shape, 9.0f);
    }
    // Only shared is told a 512-sample block, so only it has room to share the curve between
    // channels.
    shared.prepare (44100.0, 512);
    separate.prepare (44100.0); // no room to share: channel by channel

    // Equal phases, then one block apart; four cycles per block, so that both channels draw in each.
    for (int block = 0; block < 4; ++block)
    {
        // In block 2 the right channel is shifted 32 samples, so the channels differ there; in the
        // other blocks both channels get the same phases.
        const auto phases = cycles (512, 128, block * 512 + 17);
        for (auto* out : { &sharedOut, &separateOut })
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    out->setSample (ch, i, phases[(size_t) ((i + (block == 2 ? ch * 32 : 0)) % 512)]);

        shared.setFrequency (344.53125);
        separate.setFrequency (344.53125);
        shared.process (sharedOut, sideChain, 512);
        separate.process (separateOut, sideChain, 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (sharedOut.getSample (ch, i), separateOut.getSample (ch, i))
                    << "block " << block << " channel " << ch << " sample " << i;
    }

    // At sample 300 of the last block the phases are equal, so the two values must differ through
    // their separate draws alone.
    EXPECT_NE (sharedOut.getSample (0, 300), sharedOut.getSample (1, 300)); // each channel draws its own values
}
