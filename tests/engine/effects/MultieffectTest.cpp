/*
 * Tests for Multieffect, which selects one of numTypes effects by FxType, drives it by Saturation
 * and holds a FilterPair set by LPF and HPF. Posted values reach the audio path only when taken or
 * when prepare runs, and the tests pin down that order. They also cover rounding and clamping of
 * the type, exact pass-through at zero amount, switching on without bursts or mutes, finite output
 * under feedback and after NaN, and block versus per-sample results. Random-driven types get a
 * fixed seed so two instances can be compared bit for bit.
 */
#include <gtest/gtest.h>

#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "engine/effects/Multieffect.h"
#include "support/StageSettings.h"

#include <cmath>
#include <limits>

namespace
{
// Used both as an input sample and as an FxType value that must be ignored.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Fills every channel with uniform noise in [-level, level); the shared Random makes successive
// buffers differ yet stay repeatable.
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float level = 1.0f)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * level);
}

// Runs the per-sample path in place over a stereo buffer so its result can be set against
// processBlock; the buffer needs at least two channels.
void processBySample (Multieffect& fx, juce::AudioBuffer<float>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        fx.processSample (buffer.getWritePointer (0) + i, buffer.getWritePointer (1) + i);
}

// Starts at sample from, so a test can skip samples an effect may still hold from before a reset.
bool allFinite (const juce::AudioBuffer<float>& buffer, int from = 0)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = from; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

// Both effects process the same 0.8 sine at 1 kHz, as loud as they are driven in use; their
// outputs must match bit for bit.
::testing::AssertionResult sameOutputOnASine (Multieffect& a, Multieffect& b)
{
    // The sine's phase assumes 48000 Hz whatever rate the effects were prepared at; the callers
    // prepare both at 48 kHz.
    constexpr int numSamples = 512;
    juce::AudioBuffer<float> fromA (2, numSamples), fromB (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < 2; ++c)
            fromA.setSample (c, i, 0.8f * (float) std::sin (2.0 * 3.141592653589793 * 1000.0 * i / 48000.0));
    // Both effects get exactly the same input samples.
    fromB.makeCopyOf (fromA);

    a.processBlock (fromA, numSamples);
    b.processBlock (fromB, numSamples);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            if (fromA.getSample (c, i) != fromB.getSample (c, i))
                return ::testing::AssertionFailure()
                       << "channel " << c << " sample " << i << ": " << fromA.getSample (c, i) << " instead of "
                       << fromB.getSample (c, i);
    return ::testing::AssertionSuccess();
}
}

class MultieffectTest : public StageTest<Multieffect>
{
protected:
    // A fixed seed keeps any random-driven type repeatable from run to run.
    MultieffectTest() { fx.setRandomSeed (1234); }

    void setAndTake (const juce::String& id, float value)
    {
        set (id, value);
        take();
    }

    // Prepare followed by reset, so each call starts from cleared state at the given rate.
    void prepare (double sampleRate, int blockSize = 512)
    {
        fx.prepare (sampleRate, blockSize);
        fx.reset();
    }

    // A reference to the base's stage, so the tests can call fx directly.
    Multieffect& fx = stage;
};

TEST_F (MultieffectTest, ChangesReachTheAudioPathOnlyWhenTaken)
{
    prepare (44100.0);
    EXPECT_EQ (fx.getCurrentIndex(), Multieffect::nullIndex);

    set (ParamIDs::FxType, 3.0f);
    set (ParamIDs::Saturation, 0.5f);
    set (ParamIDs::LPF, 1000.0f);
    // Before take, the selection and the filters still show the prepared state: type 0, nothing
    // current, low-pass off.
    EXPECT_EQ (fx.getSelectedType(), 0);
    EXPECT_EQ (fx.getCurrentIndex(), Multieffect::nullIndex);
    EXPECT_FALSE (fx.getFilterPair().isLowPassActive());

    // Take applies all three posted values at once. Type 3 becomes current because Saturation is
    // above 0, and 1000 Hz switches the low-pass on.
    take();
    EXPECT_EQ (fx.getSelectedType(), 3);
    EXPECT_EQ (fx.getCurrentIndex(), 3);
    EXPECT_TRUE (fx.getFilterPair().isLowPassActive());
}

TEST_F (MultieffectTest, ValuesPostedBeforePrepareAreAppliedByIt)
{
    set (ParamIDs::FxType, 6.0f);
    set (ParamIDs::Saturation, 0.9f);
    set (ParamIDs::HPF, 500.0f);
    // Prepare applies values posted before it, with no take.
    prepare (48000.0);
    EXPECT_EQ (fx.getCurrentIndex(), 6);
    EXPECT_TRUE (fx.getFilterPair().isHighPassActive());
}

TEST_F (MultieffectTest, ValuesPostedBeforePrepareAreInForceFromTheFirstSample)
{
    for (int type = 0; type < Multieffect::numTypes; ++type)
    {
        SCOPED_TRACE (fxTypeNames[type]);

        // A host sets the values before it first activates the plug-in.
        Multieffect early;
        // Same seed in both instances, so random-driven types draw the same numbers.
        early.setRandomSeed (1234);
        StageSettings::prepareWith (early, { { ParamIDs::FxType, (float) type }, { ParamIDs::Saturation, 0.5f } },
                                    48000.0, 512);
        early.reset();

        // The same values settled by a second prepare.
        Multieffect settled;
        settled.setRandomSeed (1234);
        settled.prepare (48000.0, 512);
        StageSettings::set (settled, { { ParamIDs::FxType, (float) type }, { ParamIDs::Saturation, 0.5f } });
        settled.takeParameterChanges();
        // The second prepare re-derives the state from values already taken; its output on the
        // sine must match the instance that saw a single prepare.
        settled.prepare (48000.0, 512);
        settled.reset();

        EXPECT_TRUE (sameOutputOnASine (early, settled));
    }
}

TEST_F (MultieffectTest, ATypeChosenTogetherWithANewAmountStartsAtThatAmount)
{
    for (int type = 0; type < Multieffect::numTypes; ++type)
        for (const bool amountFirst : { true, false })
        {
            SCOPED_TRACE (fxTypeNames[type] + (amountFirst ? ", amount first" : ", type first"));
            juce::Random random (3);

            // Another type at full amount; then the type and a low amount change in one block.
            Multieffect switched;
            switched.setRandomSeed (1234);
            switched.prepare (48000.0, 512);
            switched.reset();
            // The warm-up runs a different type, (type + 1) mod numTypes, at full amount, so there
            // is state and a ramp to move away from.
            StageSettings::apply (switched, { { ParamIDs::FxType, (float) ((type + 1) % Multieffect::numTypes) },
                                              { ParamIDs::Saturation, 1.0f } });
            juce::AudioBuffer<float> warmUp (2, 512);
            fillNoise (warmUp, random);
            switched.processBlock (warmUp, 512);

            // Both orders of the two changes within one take must give the same result.
            if (amountFirst)
                switched.parameterChanged (ParamIDs::Saturation, 0.1f);
            switched.parameterChanged (ParamIDs::FxType, (float) type);
            if (! amountFirst)
                switched.parameterChanged (ParamIDs::Saturation, 0.1f);
            switched.takeParameterChanges();

            // The type chosen at amount 0, then switched on at the low amount.
            Multieffect fresh;
            fresh.setRandomSeed (1234);
            fresh.prepare (48000.0, 512);
            fresh.reset();
            // Choosing the type at amount 0 leaves nothing current; applying 0.1 afterwards
            // switches it on, and the switched instance must match this bit for bit.
            StageSettings::apply (fresh, { { ParamIDs::FxType, (float) type } });
            StageSettings::apply (fresh, { { ParamIDs::Saturation, 0.1f } });

            EXPECT_TRUE (sameOutputOnASine (switched, fresh));
        }
}

TEST_F (MultieffectTest, FxTypeIsRoundedToEvenAndClampedToTheNineTypes)
{
    prepare (44100.0);
    setAndTake (ParamIDs::Saturation, 0.5f);

    struct Case
    {
        float value;
        int index;
    };
    // Halves round to even (2.5 → 2, 3.5 → 4), and values outside 0..8 clamp to the ends. The
    // value 5 comes just before NaN and infinity, so a retained 5 shows that non-finite values are
    // dropped.
    const Case cases[] = {
        { 2.0f, 2 },
        { 2.5f, 2 },
        { 3.5f, 4 },
        { 8.0f, 8 },
        { 8.4f, 8 },
        { 9.0f, 8 },
        { 100.0f, 8 },
        { 1.0e30f, 8 },
        { -1.0f, 0 },
        { -1.0e30f, 0 },
        { 5.0f, 5 },
        { notANumber, 5 },
        { std::numeric_limits<float>::infinity(), 5 }, // not finite: ignored
    };

    for (const auto& c : cases)
    {
        setAndTake (ParamIDs::FxType, c.value);
        EXPECT_EQ (fx.getSelectedType(), c.index) << c.value;
        EXPECT_EQ (fx.getCurrentIndex(), c.index) << c.value;
    }
}

TEST_F (MultieffectTest, TypeChosenAtZeroSaturationWaitsForTheAmount)
{
    prepare (44100.0);
    // With Saturation still at 0 the type is selected but nullIndex stays current. The effect
    // becomes current only once the amount is above 0, and it returns to nullIndex at 0.
    setAndTake (ParamIDs::FxType, 7.0f);
    EXPECT_EQ (fx.getCurrentIndex(), Multieffect::nullIndex);

    setAndTake (ParamIDs::Saturation, 0.2f);
    EXPECT_EQ (fx.getCurrentIndex(), 7);

    setAndTake (ParamIDs::Saturation, 0.0f);
    EXPECT_EQ (fx.getCurrentIndex(), Multieffect::nullIndex);
}

TEST_F (MultieffectTest, ZeroSaturationLeavesEveryTypeBitIdentical)
{
    prepare (44100.0, 256);
    juce::Random random (42);

    for (int type = 0; type < Multieffect::numTypes; ++type)
    {
        // Run the effect first so that it holds state, then turn the amount to 0.
        setAndTake (ParamIDs::FxType, (float) type);
        setAndTake (ParamIDs::Saturation, 0.8f);
        juce::AudioBuffer<float> warmUp (2, 256);
        fillNoise (warmUp, random);
        fx.processBlock (warmUp, 256);

        // At amount 0 both paths must return the input bit for bit, even though the effect was
        // just run and holds state.
        setAndTake (ParamIDs::Saturation, 0.0f);

        juce::AudioBuffer<float> block (2, 256);
        fillNoise (block, random);
        const juce::AudioBuffer<float> input (block);
        fx.processBlock (block, 256);

        // The per-sample path gets a copy of the same input, so both outputs are checked against
        // one reference.
        juce::AudioBuffer<float> samples (input);
        processBySample (fx, samples);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_EQ (block.getSample (c, i), input.getSample (c, i)) << "type " << type;
                ASSERT_EQ (samples.getSample (c, i), input.getSample (c, i)) << "type " << type;
            }
    }
}

TEST_F (MultieffectTest, SwitchingOnTubeDoesNotBurst)
{
    prepare (44100.0, 2048);
    set (ParamIDs::FxType, 2.0f);
    set (ParamIDs::Saturation, 0.5f);
    take();

    juce::AudioBuffer<float> buffer (2, 2048);
    for (int i = 0; i < 2048; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * 3.141592653589793 * 441.0 * i / 44100.0));
    fx.processBlock (buffer, 2048);

    // The curve's constants ramp over 220 samples from their values at amount 0,
    // not from 0 (where d -> 0 would give a gain of about 22).
    const auto early = buffer.getMagnitude (0, 0, 300);
    // The first 300 samples cover the ramp, while the later 1000 are steady. The early peak may
    // exceed the steady one by at most 10 percent, and the steady peak stays below 1.
    const auto steady = buffer.getMagnitude (0, 1000, 1000);
    EXPECT_LT (early, steady * 1.1f);
    EXPECT_LT (steady, 1.0f);
}

TEST_F (MultieffectTest, SwitchingOnQuantizeDoesNotMute)
{
    prepare (44100.0, 300);
    set (ParamIDs::FxType, 7.0f);
    set (ParamIDs::Saturation, 0.5f);
    take();

    juce::AudioBuffer<float> buffer (2, 300);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.3f, 300);
    fx.processBlock (buffer, 300);

    // The steps ramp from their amount-0 value (32768 per unit), not from 0 steps,
    // and reach 2^((1 - sqrt(0.5)) * 13 + 2) after 220 samples.
    EXPECT_NEAR (buffer.getSample (0, 0), 0.3f, 1.0f / 32000.0f);
    // Worked: 1 − √0.5 ≈ 0.2929, and × 13 + 2 ≈ 5.808, so q ≈ 56.0 and 0.3 maps to round(16.8) /
    // 56 = 17 / 56 ≈ 0.3036.
    const auto q = std::pow (2.0f, (1.0f - std::sqrt (0.5f)) * 13.0f + 2.0f);
    const auto expected = std::round (0.3f * q) / q;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 300; ++i)
        {
            // Every sample, including those during the ramp, must stay near the 0.3 input rather
            // than drop toward zero.
            ASSERT_GT (buffer.getSample (c, i), 0.29f) << i;
            if (i >= 220)
            {
                ASSERT_NEAR (buffer.getSample (c, i), expected, 1.0e-6f) << i;
            }
        }
}

// Per sample, as inside the feedback loop: noise plus 1.5 times the last output,
// clipped to [-2, 2] as the delay's output clip does. The low-pass sits just under
// half the rate where that is below 20 kHz, the high-pass at the top.
TEST_F (MultieffectTest, EveryTypeStaysFiniteInAHotFeedbackLoop)
{
    for (const auto sampleRate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 })
    {
        for (int type = 0; type < Multieffect::numTypes; ++type)
        {
            Multieffect effect;
            effect.setRandomSeed (77);
            effect.parameterChanged (ParamIDs::FxType, (float) type);
            effect.parameterChanged (ParamIDs::Saturation, 1.0f);
            // Parameters are posted before prepare, so prepare applies them. The LPF is min(20000,
            // rate/2 − 30): 10995 Hz at 22050, 15970 at 32000, and 20000 from 44100 up.
            effect.parameterChanged (ParamIDs::LPF, juce::jmin (20000.0f, (float) sampleRate * 0.5f - 30.0f));
            effect.parameterChanged (ParamIDs::HPF, 20000.0f);
            effect.prepare (sampleRate, 256);
            effect.reset();

            juce::Random random (5);
            float lastLeft = 0.0f, lastRight = 0.0f;
            // Half a second of samples for each rate and type; the first non-finite sample stops
            // the test and reports its position.
            for (int i = 0; i < (int) sampleRate / 2; ++i)
            {
                float left = random.nextFloat() - 0.5f + 1.5f * lastLeft;
                float right = random.nextFloat() - 0.5f + 1.5f * lastRight;
                effect.processSample (&left, &right);
                ASSERT_TRUE (std::isfinite (left) && std::isfinite (right))
                    << sampleRate << " type " << type << " at " << i;
                // Only the fed-back value is clipped; the checked output is the raw one.
                lastLeft = juce::jlimit (-2.0f, 2.0f, left);
                lastRight = juce::jlimit (-2.0f, 2.0f, right);
            }
        }
    }
}

TEST_F (MultieffectTest, NaNDoesNotStayAfterReset)
{
    prepare (44100.0, 128);
    setAndTake (ParamIDs::LPF, 5000.0f);
    setAndTake (ParamIDs::HPF, 100.0f);
    juce::Random random (9);

    for (int type = 0; type < Multieffect::numTypes; ++type)
    {
        setAndTake (ParamIDs::FxType, (float) type);
        setAndTake (ParamIDs::Saturation, 0.5f);

        juce::AudioBuffer<float> buffer (2, 128);
        fillNoise (buffer, random);
        // One NaN on the left and one infinity on the right in the block, then a NaN pair through
        // the per-sample path, so both paths see non-finite input before the reset.
        buffer.setSample (0, 10, notANumber);
        buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
        fx.processBlock (buffer, 128);
        float left = notANumber, right = notANumber;
        fx.processSample (&left, &right);

        fx.reset();

        // "Decimate" may still hold a sample it took before the reset, for at most 99 samples.
        const auto settled = type == 8 ? 100 : 0;
        fillNoise (buffer, random);
        fx.processBlock (buffer, 128);
        EXPECT_TRUE (allFinite (buffer, settled)) << "type " << type;
        fillNoise (buffer, random);
        // After 128 post-reset samples even Decimate's held value comes from after the reset, so
        // the per-sample run is checked from sample 0.
        processBySample (fx, buffer);
        EXPECT_TRUE (allFinite (buffer)) << "type " << type;
    }
}

TEST_F (MultieffectTest, PrepareAtANewRateReappliesTheCutoffs)
{
    // Posted before the first prepare, the 15000 Hz low-pass is expected on at 44100 Hz. It should
    // be off at 22050 Hz, where 15000 lies above the half rate of 11025, and on again at 96000 Hz,
    // so each prepare re-derives filter state from the stored cutoff.
    set (ParamIDs::LPF, 15000.0f);
    prepare (44100.0);
    EXPECT_TRUE (fx.getFilterPair().isLowPassActive());

    prepare (22050.0);
    EXPECT_FALSE (fx.getFilterPair().isLowPassActive());

    prepare (96000.0);
    EXPECT_TRUE (fx.getFilterPair().isLowPassActive());
}

TEST_F (MultieffectTest, ZeroLengthAndReleasedBlocksAreHarmless)
{
    prepare (44100.0, 64);
    setAndTake (ParamIDs::FxType, 4.0f);
    setAndTake (ParamIDs::Saturation, 1.0f);
    setAndTake (ParamIDs::LPF, 1000.0f);
    // An LPF of 1000 below an HPF of 5000 puts the pair in its parallel shape.
    setAndTake (ParamIDs::HPF, 5000.0f);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // A zero-length block, and then a full block after release, must both leave every sample
    // finite.
    fx.processBlock (buffer, 0);
    fx.release();
    fx.processBlock (buffer, 64); // released: the parallel pair has no scratch and leaves the block
    EXPECT_TRUE (allFinite (buffer));
}

// A type named in the "FxType" choices but missing from the effects (or the reverse) would be
// clamped to another effect without a word.
TEST (MultieffectTypes, OneEffectForEveryNamedType)
{
    EXPECT_EQ (Multieffect::numTypes, fxTypeNames.size());
}
