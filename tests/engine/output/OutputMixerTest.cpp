/*
 * Tests the mixer that blends a dry buffer with a wet buffer and writes the result back into the
 * dry one. The wet buffer is first scaled in place by applyInputGain, and process then applies the
 * equal-power dry/wet crossfade, width rotation, polarity, output gain and mute. A change of
 * setting ramps linearly over 220 samples at 44.1 kHz. The fixture's run() keeps the order
 * takeParameterChanges, applyInputGain, process. Cases that build their own mixer call process
 * straight after prepare, so their settings apply from the first sample with no ramp.
 */
#include "engine/output/OutputMixer.h"
#include "engine/ParameterIDs.h"
#include "support/StageSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The gain of each path at drywet 0.5, which the tests also treat as the default mix. It is also
// the gain of each wet side at width 0 and at width ±2.
constexpr float rootHalf = 0.70710677f; // sqrt (0.5)
constexpr float plus6dB = 1.9952623f; // 10^(6/20)
constexpr float minus12dB = 0.25118864f; // 10^(-12/20)
// Absolute tolerance for single gain products; sums after many ramp steps use 1e-5 instead.
constexpr float tolerance = 1.0e-6f;
constexpr int blockSize = 512;
constexpr double rate = 44100.0;

class OutputMixerTest : public StageTest<OutputMixer>
{
protected:
    // Names the fixture's stage, so run() acts on the same object that the StageTest helpers
    // prepare and change.
    OutputMixer& mixer = stage;
    // main holds the dry input and receives the mix in place; work holds the wet input.
    juce::AudioBuffer<float> main { 2, blockSize };
    juce::AudioBuffer<float> work { 2, blockSize };

    void fill (float dryLeft, float dryRight, float wetLeft, float wetRight)
    {
        juce::FloatVectorOperations::fill (main.getWritePointer (0), dryLeft, blockSize);
        juce::FloatVectorOperations::fill (main.getWritePointer (1), dryRight, blockSize);
        juce::FloatVectorOperations::fill (work.getWritePointer (0), wetLeft, blockSize);
        juce::FloatVectorOperations::fill (work.getWritePointer (1), wetRight, blockSize);
    }

    // One block: the changes, then the wet input and the mix.
    void run (int numSamples = blockSize, int numOutputs = 2)
    {
        // Changes are taken before the wet gain is applied, so a new input gain starts ramping on
        // this block's first wet sample.
        mixer.takeParameterChanges();
        mixer.applyInputGain (work, numSamples);
        mixer.process (main, work, numSamples, numOutputs);
    }

    float out (int channel, int i) const { return main.getSample (channel, i); }
};
} // namespace

TEST_F (OutputMixerTest, DryWetZeroGivesTheInputExactly)
{
    prepareWith ({ { ParamIDs::drywet, 0.0f } }, rate);

    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
        {
            // Values in [-1, 1), on both buffers, so any wet leak at drywet 0 would change the dry
            // samples.
            main.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
            work.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        }

    // Copied before run() because process overwrites main with the mix.
    juce::AudioBuffer<float> input (main);
    run();

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (out (ch, i), input.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

TEST_F (OutputMixerTest, DryWetCrossfadesAtEqualPower)
{
    const struct
    {
        float drywet, dry, wet;
    } cases[] = {
        { 0.5f, rootHalf, rootHalf },
        { 1.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        // A new mixer for each case, so the gains of an earlier case cannot ramp into this one.
        OutputMixer fresh;
        StageSettings::prepareWith (fresh, { { ParamIDs::drywet, c.drywet } }, rate);
        fill (0.4f, -0.8f, 0.5f, -0.25f);
        fresh.process (main, work, blockSize, 2);

        // At drywet 0.5 the left output is 0.7071 × 0.4 + 0.7071 × 0.5 = 0.6364; at 1 it is the
        // wet 0.5 alone.
        EXPECT_NEAR (out (0, 100), c.dry * 0.4f + c.wet * 0.5f, tolerance) << "drywet " << c.drywet;
        EXPECT_NEAR (out (1, 100), c.dry * -0.8f + c.wet * -0.25f, tolerance) << "drywet " << c.drywet;
    }
}

TEST_F (OutputMixerTest, OutputGainScalesDryAndWet)
{
    prepareWith ({ { ParamIDs::outputGain, 6.0f } }, rate);
    fill (0.4f, -0.8f, 0.5f, -0.25f);
    run();

    // The default mix scaled by +6 dB: 1.9953 × 0.7071 × 0.9 ≈ 1.2698 on the left.
    EXPECT_NEAR (out (0, 10), plus6dB * rootHalf * (0.4f + 0.5f), tolerance);
    EXPECT_NEAR (out (1, 10), plus6dB * rootHalf * (-0.8f - 0.25f), tolerance);
}

TEST_F (OutputMixerTest, InputGainScalesOnlyTheWetPath)
{
    prepareWith ({ { ParamIDs::inputGain, -12.0f } }, rate);
    fill (0.4f, -0.8f, 0.5f, -0.25f);
    run();

    // The wet buffer itself is scaled in place: 0.2512 × 0.5 = 0.1256, while the dry samples pass
    // into the mix unscaled.
    EXPECT_NEAR (work.getSample (0, 10), minus12dB * 0.5f, tolerance);
    EXPECT_NEAR (out (0, 10), rootHalf * 0.4f + rootHalf * minus12dB * 0.5f, tolerance);
    EXPECT_NEAR (out (1, 10), rootHalf * -0.8f + rootHalf * minus12dB * -0.25f, tolerance);
}

TEST_F (OutputMixerTest, InputGainChangeRampsFromTheStartOfTheNextWetBlock)
{
    prepareWith ({ { ParamIDs::drywet, 0.5f } }, rate);
    set (ParamIDs::inputGain, -12.0f);
    take();

    fill (0.0f, 0.0f, 1.0f, 1.0f);
    mixer.applyInputGain (work, blockSize);

    // The first sample is one step of 220 from 1 toward 0.2512: 1 − 0.7488 / 220 ≈ 0.9966. Sample
    // 109 is step 110, half-way at about 0.6256, and sample 219 reaches the target.
    EXPECT_NEAR (work.getSample (0, 0), 1.0f + (minus12dB - 1.0f) / 220.0f, tolerance);
    EXPECT_NEAR (work.getSample (1, 109), 1.0f + (minus12dB - 1.0f) * 0.5f, 1.0e-5f);
    EXPECT_NEAR (work.getSample (0, 219), minus12dB, tolerance);
    EXPECT_NEAR (work.getSample (1, 400), minus12dB, tolerance);
}

TEST_F (OutputMixerTest, WidthRotatesTheWetImage)
{
    // Gains of wet left and wet right into the left and right outputs.
    const struct
    {
        // Case order is the gain matrix. At width 1 it is the identity and at -1 the sides swap.
        // At 0 each output gets 0.7071 of both sides, and at ±2 only the side signal remains, with
        // opposite signs.
        float width, leftFromLeft, leftFromRight, rightFromLeft, rightFromRight;
    } cases[] = {
        { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, // plain stereo
        { -1.0f, 0.0f, 1.0f, 1.0f, 0.0f }, // swapped
        { 0.0f, rootHalf, rootHalf, rootHalf, rootHalf }, // mono
        { 2.0f, rootHalf, -rootHalf, -rootHalf, rootHalf }, // side only
        { -2.0f, -rootHalf, rootHalf, rootHalf, -rootHalf }, // side only, swapped
    };

    for (const auto& c : cases)
    {
        OutputMixer fresh;
        StageSettings::prepareWith (fresh, { { ParamIDs::drywet, 1.0f }, { ParamIDs::width, c.width } }, rate);

        // First half: wet left only; second half: wet right only.
        main.clear();
        work.clear();
        // Left is filled only in the first half and right only in the second. Sample 0 therefore
        // measures the gains from wet left, and the last sample the gains from wet right.
        juce::FloatVectorOperations::fill (work.getWritePointer (0), 1.0f, blockSize / 2);
        juce::FloatVectorOperations::fill (work.getWritePointer (1, blockSize / 2), 1.0f, blockSize / 2);
        fresh.process (main, work, blockSize, 2);

        EXPECT_NEAR (out (0, 0), c.leftFromLeft, tolerance) << "width " << c.width;
        EXPECT_NEAR (out (1, 0), c.rightFromLeft, tolerance) << "width " << c.width;
        EXPECT_NEAR (out (0, blockSize - 1), c.leftFromRight, tolerance) << "width " << c.width;
        EXPECT_NEAR (out (1, blockSize - 1), c.rightFromRight, tolerance) << "width " << c.width;
    }
}

TEST_F (OutputMixerTest, PolarityInvertsOnlyTheWetPartOfItsChannels)
{
    const struct
    {
        // Polarity is rounded to the nearest whole value with ties to even, so 2.5 becomes 2 and
        // flips only the right wet part.
        float polarity, left, right;
    } cases[] = {
        { 0.0f, 1.0f, 1.0f }, // None
        { 1.0f, -1.0f, 1.0f }, // Left
        { 2.0f, 1.0f, -1.0f }, // Right
        { 3.0f, -1.0f, -1.0f }, // Both
        { 2.5f, 1.0f, -1.0f }, // ties to even: Right
    };

    for (const auto& c : cases)
    {
        OutputMixer fresh;
        StageSettings::prepareWith (fresh, { { ParamIDs::polarity, c.polarity } }, rate);
        fill (0.4f, -0.8f, 0.5f, -0.25f);
        fresh.process (main, work, blockSize, 2);

        EXPECT_NEAR (out (0, 10), rootHalf * 0.4f + c.left * rootHalf * 0.5f, tolerance) << "polarity " << c.polarity;
        EXPECT_NEAR (out (1, 10), rootHalf * -0.8f + c.right * rootHalf * -0.25f, tolerance)
            << "polarity " << c.polarity;
    }
}

TEST_F (OutputMixerTest, MuteFadesDryAndWetOutOverFiveMilliseconds)
{
    const struct
    {
        double rate;
        // Number of ramp samples until the mute reaches silence at each rate, as the assertions
        // require.
        int steps;
    } cases[] = { { 44100.0, 220 }, { 48000.0, 239 } };

    for (const auto& c : cases)
    {
        OutputMixer fresh;
        StageSettings::prepareWith (fresh, { { ParamIDs::drywet, 0.5f } }, c.rate);
        StageSettings::apply (fresh, { { ParamIDs::mute, 1.0f } });
        fill (1.0f, 1.0f, 1.0f, 1.0f);
        fresh.process (main, work, blockSize, 2);

        // With all inputs at 1 and both gains at 0.7071, the unmuted level is 1.4142. After step i
        // + 1 it has fallen by (i + 1) / steps of that.
        const auto full = 2.0f * rootHalf;
        for (int i = 0; i < c.steps; ++i)
            ASSERT_NEAR (out (0, i), full * (1.0f - float (i + 1) / float (c.steps)), 1.0e-5f)
                << "at " << c.rate << " Hz, sample " << i;

        // One sample before the end the level is still above zero; from sample steps − 1 on it is
        // exactly zero.
        EXPECT_GT (out (1, c.steps - 2), 0.0f) << c.rate;
        for (int i = c.steps - 1; i < blockSize; ++i)
            ASSERT_EQ (out (1, i), 0.0f) << "at " << c.rate << " Hz, sample " << i;
    }
}

TEST_F (OutputMixerTest, FirstPrepareFadesInUnlessASettingCameBefore)
{
    OutputMixer untouched;
    // A plain prepare with no setting given before it fades in from silence. Dry is 1 and wet 0,
    // so sample 0 is 0.7071 / 220 and sample 109 is half of 0.7071.
    untouched.prepare (44100.0);
    fill (1.0f, 1.0f, 0.0f, 0.0f);
    untouched.process (main, work, blockSize, 2);

    EXPECT_NEAR (out (0, 0), rootHalf / 220.0f, tolerance);
    EXPECT_NEAR (out (0, 109), rootHalf * 110.0f / 220.0f, tolerance);
    EXPECT_NEAR (out (0, 219), rootHalf, tolerance);

    OutputMixer configured;
    StageSettings::prepareWith (configured, { { ParamIDs::drywet, 0.5f } }, rate);
    fill (1.0f, 1.0f, 0.0f, 0.0f);
    configured.process (main, work, blockSize, 2);

    // A setting applied before prepare skips the fade-in, so the first sample is already at full
    // gain.
    EXPECT_NEAR (out (0, 0), rootHalf, tolerance);
}

TEST_F (OutputMixerTest, ALaterChangeRampsFromTheGainReached)
{
    prepareWith ({ { ParamIDs::drywet, 1.0f } }, rate);

    // "Left" turns the left-from-left gain from +1 toward -1; half-way it is at 0.
    set (ParamIDs::polarity, 1.0f);
    fill (0.0f, 0.0f, 1.0f, 0.0f);
    // 110 of the 220 steps from +1 toward -1 leave the left-from-left gain at 0.
    run (110);
    EXPECT_NEAR (out (0, 109), 0.0f, 1.0e-5f);

    // Halving the wet level now ramps from 0 to -0.7071 over a new 220 steps.
    set (ParamIDs::drywet, 0.5f);
    fill (0.0f, 0.0f, 1.0f, 0.0f);
    run();
    // The new target is 0.7071 inverted, -0.7071. The ramp restarts from the 0 reached, so its
    // first step is -0.7071 / 220 rather than a jump.
    EXPECT_NEAR (out (0, 0), -rootHalf / 220.0f, 1.0e-5f);
    EXPECT_NEAR (out (0, 219), -rootHalf, 1.0e-5f);
    EXPECT_NEAR (out (0, 400), -rootHalf, 1.0e-5f);
}

TEST_F (OutputMixerTest, OneOutputChannelCarriesAllFourWetTerms)
{
    prepareWith ({ { ParamIDs::drywet, 1.0f }, { ParamIDs::width, 0.0f } }, rate);
    juce::AudioBuffer<float> mono (1, blockSize);
    mono.clear();
    fill (0.0f, 0.0f, 0.5f, 0.25f);
    // With one output channel, the left and right mixes are both summed into channel 0: 2 × 0.7071
    // × (0.5 + 0.25) ≈ 1.0607.
    mixer.process (mono, work, blockSize, 1);

    // Mono width: both sides carry 0.7071 (wL + wR), and both sides land here.
    EXPECT_NEAR (mono.getSample (0, 5), 2.0f * rootHalf * (0.5f + 0.25f), tolerance);
}

TEST_F (OutputMixerTest, ExtremeSettingsKeepTheOutputFinite)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    // NaN, infinity and out-of-range values for every parameter; each must be limited or ignored
    // rather than reach the samples.
    prepareWith ({ { ParamIDs::drywet, 1.5f },
                   { ParamIDs::outputGain, 1000.0f },
                   { ParamIDs::inputGain, inf },
                   { ParamIDs::width, nan },
                   { ParamIDs::polarity, 99.0f },
                   { ParamIDs::mute, -3.0f } },
                 rate);
    fill (1.0f, 1.0f, 1.0f, 1.0f);
    run();

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (out (ch, i))) << "channel " << ch << " sample " << i;

    // drywet held at 1, width kept at its default, +12 dB at most.
    EXPECT_NEAR (std::abs (out (0, 0)), 3.9810717f, 1.0e-5f);

    // A zero-length block must also be accepted.
    run (0);
}
