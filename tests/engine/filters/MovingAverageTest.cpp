/*
 * Tests MovingAverage. It checks how a length in seconds becomes samples, and per-channel
 * averaging over a window that starts filled with zeros. It also checks seamless output across
 * block boundaries, a steady value held through length changes, behaviour before prepare and after
 * release, and recovery from non-finite input and odd buffer sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/filters/MovingAverage.h"

namespace
{
// right must have at least as many samples as left.
juce::AudioBuffer<double> makeBuffer (const std::vector<double>& left, const std::vector<double>& right)
{
    juce::AudioBuffer<double> buffer (2, (int) left.size());
    for (int i = 0; i < (int) left.size(); ++i)
    {
        buffer.setSample (0, i, left[(size_t) i]);
        buffer.setSample (1, i, right[(size_t) i]);
    }
    return buffer;
}

std::vector<double> channel (const juce::AudioBuffer<double>& b, int c)
{
    // Copies all samples of channel c into a vector.
    return std::vector<double> (b.getReadPointer (c), b.getReadPointer (c) + b.getNumSamples());
}

juce::AudioBuffer<double> constant (double value, int numSamples)
{
    juce::AudioBuffer<double> buffer (2, numSamples);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
    return buffer;
}
}

TEST (MovingAverageTest, LengthInSamplesFromSeconds)
{
    struct Case
    {
        double rate, seconds;
        int length;
    };
    // Lengths round to the nearest sample with ties to even (2.5 gives 2, 3.5 gives 4). They are
    // at least 1 and at most 2 s at the prepared rate. NaN gives the minimum and infinity the
    // maximum.
    const Case cases[] = {
        { 44100.0, 0.0, 1 },
        { 44100.0, 0.4 / 44100.0, 1 }, // below half a sample
        { 44100.0, -1.0, 1 },
        { 44100.0, 0.001, 44 }, // 44.1 samples
        { 44100.0, 2.0, 88200 },
        { 44100.0, 3.0, 88200 }, // limited to 2 s
        { 1024.0, 2.5 / 1024.0, 2 }, // ties to even
        { 1024.0, 3.5 / 1024.0, 4 },
        { 44100.0, std::numeric_limits<double>::quiet_NaN(), 1 },
        { 44100.0, std::numeric_limits<double>::infinity(), 88200 },
    };

    for (const auto& c : cases)
    {
        MovingAverage average;
        average.prepare (c.rate);
        average.setLength (c.seconds);
        EXPECT_EQ (average.getLength(), c.length) << c.rate << " Hz, " << c.seconds << " s";
    }

    MovingAverage average;
    average.prepare (44100.0);
    // The maximum is 2 s × 44100 Hz.
    EXPECT_EQ (average.getMaxLength(), 88200);
    EXPECT_EQ (average.getLength(), 22050); // 0.5 s at construction
}

TEST (MovingAverageTest, AveragesOverTheLengthPerChannel)
{
    MovingAverage average;
    average.prepare (1000.0);
    average.setLength (0.004); // 4 samples

    auto buffer = makeBuffer ({ 1, 0, 0, 0, 0, 0 }, { 4, 4, 4, 4, 4, 4 });
    average.process (buffer, 6);

    // The window starts as four zeros and the sum is always divided by 4. So a single 1 shows as
    // 0.25 for four outputs and then 0, and a steady 4 ramps 1, 2, 3, 4 before settling.
    EXPECT_EQ (channel (buffer, 0), (std::vector<double> { 0.25, 0.25, 0.25, 0.25, 0, 0 }));
    EXPECT_EQ (channel (buffer, 1), (std::vector<double> { 1, 2, 3, 4, 4, 4 }));
}

TEST (MovingAverageTest, LengthOnePassesInputAndBlocksJoinSeamlessly)
{
    MovingAverage single;
    single.prepare (1000.0);
    // Zero seconds is limited to one sample, so each output equals its input.
    single.setLength (0.0);
    auto buffer = makeBuffer ({ 0.5, -2, 7 }, { 1, 2, 3 });
    single.process (buffer, 3);
    EXPECT_EQ (channel (buffer, 0), (std::vector<double> { 0.5, -2, 7 }));

    MovingAverage whole, split;
    for (auto* a : { &whole, &split })
    {
        a->prepare (1000.0);
        a->setLength (0.005);
    }
    std::vector<double> input;
    for (int i = 0; i < 20; ++i)
        input.push_back (std::sin (i * 0.7));
    auto one = makeBuffer (input, input);
    whole.process (one, 20);

    // Splitting at 7, which is not a multiple of the 5-sample window, makes the window's history
    // carry across the two calls.
    auto first = makeBuffer ({ input.begin(), input.begin() + 7 }, { input.begin(), input.begin() + 7 });
    auto second = makeBuffer ({ input.begin() + 7, input.end() }, { input.begin() + 7, input.end() });
    split.process (first, 7);
    split.process (second, 13);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR (i < 7 ? first.getSample (0, i) : second.getSample (0, i - 7), one.getSample (0, i), 1e-12) << i;
}

TEST (MovingAverageTest, ChangingTheLengthKeepsAHeldValue)
{
    MovingAverage average;
    average.prepare (1000.0);
    average.setLength (0.01);
    auto buffer = constant (0.75, 50);
    average.process (buffer, 50);

    // After 50 samples of 0.75 the window is full of that value. Shrinking to 3 samples, growing
    // to 500 and then 20, and dropping to 1 must all output 0.75 from the first sample. So the
    // slots a longer window adds cannot start at zero.
    for (double seconds : { 0.003, 0.5, 0.02, 0.0 })
    {
        average.setLength (seconds);
        buffer = constant (0.75, 30);
        average.process (buffer, 30);
        for (int i = 0; i < 30; ++i)
            ASSERT_NEAR (buffer.getSample (0, i), 0.75, 1e-12) << seconds << " s, sample " << i;
    }
}

TEST (MovingAverageTest, LengthSetBeforePrepareIsKeptInSeconds)
{
    MovingAverage average;
    average.setLength (0.01);
    // Before prepare the length is one sample, while the 0.01 s is kept.
    EXPECT_EQ (average.getLength(), 1);

    // Unprepared: the input passes unchanged.
    auto buffer = makeBuffer ({ 1, 2 }, { 3, 4 });
    average.process (buffer, 2);
    EXPECT_EQ (channel (buffer, 0), (std::vector<double> { 1, 2 }));

    // The stored 0.01 s is converted again on every prepare: 10 samples at 1000 Hz, 20 at 2000 Hz.
    average.prepare (1000.0);
    EXPECT_EQ (average.getLength(), 10);
    average.prepare (2000.0);
    EXPECT_EQ (average.getLength(), 20);
}

TEST (MovingAverageTest, ReleaseEmptiesAndPrepareStartsClean)
{
    MovingAverage average;
    average.prepare (1000.0);
    average.setLength (0.004);
    auto buffer = constant (1.0, 10);
    average.process (buffer, 10);

    average.release();
    buffer = constant (1.0, 4);
    average.process (buffer, 4); // no history: passes
    EXPECT_EQ (buffer.getSample (0, 0), 1.0);

    // After a fresh prepare the 0.004 s length still applies (4 samples) and the history is zeros
    // again, so the impulse gives 0.25 four times.
    average.prepare (1000.0);
    buffer = makeBuffer ({ 1, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 });
    average.process (buffer, 5);
    EXPECT_EQ (channel (buffer, 0), (std::vector<double> { 0.25, 0.25, 0.25, 0.25, 0 }));
}

TEST (MovingAverageTest, NonFiniteInputLeavesTheWindowAgain)
{
    MovingAverage average;
    average.prepare (1000.0);
    average.setLength (0.004);

    auto buffer = constant (1.0, 12);
    buffer.setSample (0, 2, std::numeric_limits<double>::quiet_NaN());
    buffer.setSample (1, 2, std::numeric_limits<double>::infinity());
    // With a 4-sample window, the bad sample at index 2 can reach at most outputs 2 to 5; by
    // output 11 the window holds only 1.0 again.
    average.process (buffer, 12);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE (std::isfinite (buffer.getSample (c, i)));
        EXPECT_NEAR (buffer.getSample (c, 11), 1.0, 1e-12);
    }
}

TEST (MovingAverageTest, ZeroSamplesAndShortBuffersAreHarmless)
{
    MovingAverage average;
    average.prepare (1000.0);
    average.setLength (0.004);

    auto buffer = constant (1.0, 3);
    // A count of zero leaves both the buffer and the window unchanged.
    average.process (buffer, 0);
    average.process (buffer, 100); // limited to the buffer
    // The count of 100 is cut to the buffer's 3 samples; the window was still empty, hence 0.25,
    // 0.5, 0.75.
    EXPECT_EQ (channel (buffer, 0), (std::vector<double> { 0.25, 0.5, 0.75 }));

    juce::AudioBuffer<double> mono (1, 2);
    mono.clear();
    // A one-channel buffer given to a two-channel average; the test only requires that the call
    // returns.
    average.process (mono, 2);
}
