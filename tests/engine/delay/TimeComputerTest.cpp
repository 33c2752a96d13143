/*
 * Checks TimeComputer, which turns a delay time given in one of several units into a two-channel
 * curve of seconds, one value per sample. The fixture's render runs a block through renderBase
 * with an empty MIDI buffer, applyGlide, applyModulation with a flat LFO and toSeconds, in that
 * order, and then returns getCurve. A setting passed to set before prepare starts at its value,
 * but a timeModAmt set after prepare ramps in. The one-pass renderModulated must match those four
 * steps bit for bit. Where it does not apply, it must return false and leave the computer ready
 * for the steps.
 */
#include <gtest/gtest.h>

#include "engine/ParameterIDs.h"
#include "engine/delay/TimeComputer.h"
#include "engine/filters/SameBits.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
// At 48 kHz a 480-sample block is 10 ms, so 50 blocks span the 0.5 s glide that the tests below
// assume.
constexpr int blockSize = 480;

class TimeComputerTest : public ::testing::Test
{
protected:
    // One block through the steps the adapter runs; returns the curve in seconds.
    const juce::AudioBuffer<double>& render (TimeComputer& computer, double lfoValue = 0.0, int n = blockSize)
    {
        // Both LFO channels are sized to a full block, whatever n is, and filled with one value,
        // so the modulation sees a flat input.
        lfo.setSize (2, blockSize, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (lfo.getWritePointer (ch), lfoValue, blockSize);

        computer.renderBase ({}, n);
        computer.applyGlide (n);
        computer.applyModulation (lfo, n);
        computer.toSeconds (n);
        return computer.getCurve();
    }

    juce::AudioBuffer<double> lfo;
};
} // namespace

TEST_F (TimeComputerTest, GlideStartsFromFirstBlockTarget)
{
    TimeComputer computer (500.0, TimeUnits::milliseconds);
    computer.prepare (sampleRate, blockSize);
    ASSERT_GT (computer.getGlideTime(), 0.0);

    // Although a glide is set, the first block already sits at the 0.5 s target at both ends, so
    // the glide starts from the first target and not from zero.
    const auto& curve = render (computer);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NEAR (curve.getSample (ch, 0), 0.5, 1e-12);
        EXPECT_NEAR (curve.getSample (ch, blockSize - 1), 0.5, 1e-12);
    }
}

TEST_F (TimeComputerTest, ExponentialGlideReaches99Point33PercentAfterGlideTime)
{
    TimeComputer computer (500.0, TimeUnits::milliseconds);
    computer.set (ParamIDs::timeSmtRatio, 0.0f); // no corner stage: the bare one-pole curve
    computer.prepare (sampleRate, blockSize);
    render (computer);

    // The target moves only after the first block, from 500 ms to 100 ms, so the glide runs over
    // the next 24000 samples, which is 50 blocks.
    computer.set ("AnyTimeUnit", 100.0f);
    const int glideSamples = (int) (0.5 * sampleRate);
    for (int done = 0; done < glideSamples; done += blockSize)
        render (computer);

    // Worked coefficient: 0.5 s × 48000 / 5 + 1 = 4801, so k = 1/4801. After 24000 samples the
    // part left is (1 − 1/4801)^24000, about e^−5 ≈ 0.0067 of the 400 ms step.
    const double k = 1.0 / (0.5 * sampleRate / 5.0 + 1.0);
    const double expectedMs = 100.0 + 400.0 * std::pow (1.0 - k, glideSamples);
    const double lastMs = computer.getCurve().getSample (0, blockSize - 1) * 1000.0;

    EXPECT_NEAR (lastMs, expectedMs, 1e-6);
    // Share of the 400 ms drop covered: 1 − 0.0067 ≈ 0.9933.
    EXPECT_NEAR ((500.0 - lastMs) / 400.0, 0.9933, 0.0001);
}

TEST_F (TimeComputerTest, LinearGlideReachesMidpointAtHalfGlideTime)
{
    TimeComputer computer (500.0, TimeUnits::milliseconds);
    computer.set (ParamIDs::timeSmtRatio, 0.0f);
    // A linear-smoothing value of 1 replaces the one-pole curve with a straight line over the
    // glide time.
    computer.set (ParamIDs::timeLinSmoothing, 1.0f);
    computer.prepare (sampleRate, blockSize);
    render (computer);

    computer.set ("AnyTimeUnit", 100.0f);
    const int halfGlide = (int) (0.25 * sampleRate); // 12000 = 25 blocks
    for (int done = 0; done < halfGlide; done += blockSize)
        render (computer);
    // After 12000 of the 24000 glide samples, the line is halfway from 0.5 s to 0.1 s, at 0.3 s.
    EXPECT_NEAR (computer.getCurve().getSample (1, blockSize - 1), 0.3, 1e-9);
    // Sample 239 lies 240 samples before the block's end, so it sits 0.4 × 240 / 24000 = 0.004 s
    // higher, at 0.304 s.
    EXPECT_NEAR (computer.getCurve().getSample (1, blockSize / 2 - 1), 0.3 + 0.4 * (blockSize / 2) / 24000.0, 1e-9);

    for (int done = 0; done < halfGlide; done += blockSize)
        render (computer);
    // The other 25 blocks end the line exactly on the 0.1 s target.
    EXPECT_NEAR (computer.getCurve().getSample (1, blockSize - 1), 0.1, 1e-9);
}

TEST_F (TimeComputerTest, ModulationAmountRampsOver239SamplesAt48k)
{
    TimeComputer computer (500.0, TimeUnits::milliseconds);
    // With smoothing at 0, no glide hides the depth ramp.
    computer.set (ParamIDs::timeSmoothing, 0.0f);
    computer.prepare (sampleRate, blockSize);

    computer.set (ParamIDs::timeModAmt, 100.0f);
    const auto& curve = render (computer, 1.0);

    // In milliseconds an LFO value of 1 adds the depth in ms. On the first sample the depth is
    // 1/239 of 100, giving 500 + 0.418 ms.
    EXPECT_NEAR (curve.getSample (0, 0), (500.0 + 100.0 / 239.0) * 0.001, 1e-12);
    EXPECT_LT (curve.getSample (0, 237), 0.6 - 1e-6);
    // Sample 238 is the 239th step, where the ramp reaches the full 600 ms and stays there.
    EXPECT_NEAR (curve.getSample (0, 238), 0.6, 1e-12);
    EXPECT_NEAR (curve.getSample (1, blockSize - 1), 0.6, 1e-12);
}

TEST_F (TimeComputerTest, ModulationAddsInUnitMeasureAndMultipliesForTempo)
{
    struct Case
    {
        const char* name;
        double time;
        int unit;
        float amount;
        double lfoValue;
        double expectedSeconds;
    };

    // Worked cases: ms adds 100 × 0.5 = 50 ms to 500. Note 45 raised by 1200 cents expects a
    // period of 1/220 s. 10 metres plus 10 decimetres gives 11 metres times the per-metre factor.
    // Tempo scales the 0.375 s time by 1 ± 100/1000, giving 0.4125 s or 0.3375 s.
    const Case cases[] {
        { "ms adds milliseconds", 500.0, TimeUnits::milliseconds, 100.0f, 0.5, 0.55 },
        { "NN adds cents", 45.0, TimeUnits::noteNumber, 1200.0f, 1.0, 1.0 / 220.0 },
        { "Meters adds decimetres", 10.0, TimeUnits::meters, 10.0f, 1.0, 11.0 * 0.002914602156805596 },
        { "BPM up by thousandths", 375.0, TimeUnits::tempo, 100.0f, 1.0, 0.4125 },
        { "BPM down by thousandths", 375.0, TimeUnits::tempo, 100.0f, -1.0, 0.3375 },
    };

    for (const auto& c : cases)
    {
        TimeComputer computer (c.time, c.unit);
        computer.set (ParamIDs::timeSmoothing, 0.0f);
        computer.set (ParamIDs::timeModAmt, c.amount); // before prepare: no ramp
        computer.prepare (sampleRate, blockSize);

        const auto& curve = render (computer, c.lfoValue);
        EXPECT_NEAR (curve.getSample (0, 0), c.expectedSeconds, 1e-12) << c.name;
        EXPECT_NEAR (curve.getSample (1, blockSize - 1), c.expectedSeconds, 1e-12) << c.name;
    }
}

TEST_F (TimeComputerTest, NonFiniteSettingsAreIgnored)
{
    TimeComputer computer (500.0, TimeUnits::milliseconds);
    computer.prepare (sampleRate, blockSize);
    render (computer);

    // NaN and both infinities go to the time, delta, smoothing and ratio settings in turn.
    for (const float bad : { std::nanf (""), INFINITY, -INFINITY })
    {
        computer.set ("AnyTimeUnit", bad);
        computer.set (ParamIDs::timeDelta, bad);
        computer.set (ParamIDs::timeSmoothing, bad);
        computer.set (ParamIDs::timeSmtRatio, bad);
    }

    const auto& curve = render (computer);
    // Each one was ignored: the time stays at 500 ms and neither channel moves off 0.5 s.
    EXPECT_DOUBLE_EQ (computer.getTime(), 500.0);
    EXPECT_NEAR (curve.getSample (0, blockSize - 1), 0.5, 1e-12);
    EXPECT_NEAR (curve.getSample (1, blockSize - 1), 0.5, 1e-12);
}

TEST_F (TimeComputerTest, UnknownKeyChangesNothing)
{
    TimeComputer computer (500.0, TimeUnits::milliseconds);
    // The computer knows neither key, so the base time of each channel stays at the constructor's
    // 500.
    computer.set ("timeMS", 100.0f);
    computer.set ("", 100.0f);
    EXPECT_DOUBLE_EQ (computer.getBaseTime (0), 500.0);
    EXPECT_DOUBLE_EQ (computer.getBaseTime (1), 500.0);
}

// The one-pass modulated block must give, to the bit, the seconds of the four steps held to the
// longest delay; where it does not apply it must leave the computer as the steps expect it.
TEST_F (TimeComputerTest, OnePassModulatedBlockGivesTheStepsSecondsToTheBit)
{
    struct Case
    {
        const char* name;
        int unit;
        double time;
        float amount, glide, delta;
        bool applies;
    };

    // The Hz and note-number cases are expected to decline. Every other unit must apply, including
    // cases with a delta, a settled glide, or a depth that pushes past the longest delay.
    const Case cases[] {
        { "ms", TimeUnits::milliseconds, 300.0, 40.0f, 0.0f, 0.0f, true },
        { "ms, depth 1 (no gain)", TimeUnits::milliseconds, 300.0, 1.0f, 0.0f, 0.0f, true },
        { "ms past the longest delay", TimeUnits::milliseconds, 9990.0, 12000.0f, 0.0f, 3.0f, true },
        { "ms with a settled glide and a delta", TimeUnits::milliseconds, 120.0, 25.0f, 0.3f, 7.0f, true },
        { "Meters", TimeUnits::meters, 10.0, 30.0f, 0.0f, 0.0f, true },
        { "Samples", TimeUnits::samples, 4000.0, 500.0f, 0.2f, 0.0f, true },
        { "BPM multiplies", TimeUnits::tempo, 375.0, 300.0f, 0.0f, 100.0f, true },
        { "Hz is not a factor", TimeUnits::hertz, 20.0, 20.0f, 0.0f, 0.0f, false },
        { "NN is not a factor", TimeUnits::noteNumber, 60.0, 500.0f, 0.0f, 0.0f, false },
    };

    // A fixed seed gives the same LFO values on every run.
    juce::Random random (77);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TimeComputer onePass (c.time, c.unit), steps (c.time, c.unit);

        for (auto* computer : { &onePass, &steps })
        {
            computer->set (ParamIDs::timeSmoothing, c.glide);
            computer->set (ParamIDs::timeDelta, c.delta);
            computer->set (ParamIDs::timeModAmt, c.amount); // before prepare: no ramp
            computer->prepare (sampleRate, blockSize);
        }

        // Three blocks, so that state carried from one block into the next is compared as well.
        for (int block = 0; block < 3; ++block)
        {
            // Two copies of the LFO are needed, because renderModulated writes its seconds back
            // into the buffer it is given.
            juce::AudioBuffer<double> lfoOnePass (2, blockSize), lfoSteps (2, blockSize);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    // Every 97th sample is pinned at 1, the top of the LFO range, so the full
                    // depth is reached.
                    const auto value = i % 97 == 0 ? 1.0 : random.nextDouble();
                    lfoOnePass.setSample (ch, i, value);
                    lfoSteps.setSample (ch, i, value);
                }

            const bool applied = onePass.renderModulated ({}, lfoOnePass, blockSize);
            ASSERT_EQ (applied, c.applies);
            // Where it declined, the four steps run on the same computer, to show it was left in
            // the state they expect.
            if (! applied)
            {
                onePass.renderBase ({}, blockSize);
                onePass.applyGlide (blockSize);
                onePass.applyModulation (lfoOnePass, blockSize);
                onePass.toSeconds (blockSize);
            }

            steps.renderBase ({}, blockSize);
            steps.applyGlide (blockSize);
            steps.applyModulation (lfoSteps, blockSize);
            steps.toSeconds (blockSize);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    // Only the steps' result is clamped here; the one-pass output is compared as
                    // written.
                    const auto expected = TimeComputer::limitToLongestDelay (steps.getCurve().getSample (ch, i));
                    const auto actual = applied
                                            ? lfoOnePass.getSample (ch, i)
                                            : TimeComputer::limitToLongestDelay (onePass.getCurve().getSample (ch, i));
                    ASSERT_TRUE (sameBits (actual, expected))
                        << "block " << block << " channel " << ch << " sample " << i;
                }
        }
    }
}

TEST_F (TimeComputerTest, OnePassDoesNotApplyWhileTheDepthRampsOrANoteArrives)
{
    TimeComputer ramping (300.0, TimeUnits::milliseconds);
    ramping.prepare (sampleRate, blockSize);
    ramping.set (ParamIDs::timeModAmt, 50.0f); // after prepare: ramps
    juce::AudioBuffer<double> lfoBuffer (2, blockSize);
    lfoBuffer.clear();
    // While the depth is still ramping, the one-pass path must decline.
    EXPECT_FALSE (ramping.renderModulated ({}, lfoBuffer, blockSize));

    TimeComputer notes (60.0, TimeUnits::midiNote);
    notes.set (ParamIDs::timeModAmt, 50.0f);
    notes.prepare (sampleRate, blockSize);
    juce::MidiBuffer noteOn;
    // A note-on at sample 10 in a midiNote computer must also make renderModulated decline.
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 10);
    EXPECT_FALSE (notes.renderModulated (noteOn, lfoBuffer, blockSize));
}
