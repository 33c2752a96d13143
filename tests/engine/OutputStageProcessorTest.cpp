#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ProcessorTestSupport.h"

namespace
{
using namespace ProcessorTests;
namespace ID = ParamIDs;

constexpr double half = 0.70710677; // sqrt(0.5) in single precision

juce::AudioBuffer<float> noise (int numSamples, int seed)
{
    juce::AudioBuffer<float> input (4, numSamples);
    input.clear();
    juce::Random random (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            input.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return input;
}

TEST (OutputStageProcessorTest, DryOnlyGivesTheInputExactly)
{
    ProcessorHarness h (48000.0, 512);
    configure (h, { { ID::drywet, 0.0f }, { ID::timeMS, 3.0f }, { ID::feedback, 0.7f } });

    const auto input = noise (4096, 11);
    const auto out = h.run (input);
    int differing = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            differing += out.getSample (ch, i) != input.getSample (ch, i) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST (OutputStageProcessorTest, MixAndGainsScaleDryAndWet)
{
    // Impulse 0.5 on both sides, echo at 480: dry at sample 0, wet at 480.
    const double plus6dB = 1.9952623, minus12dB = 0.25118864;

    const struct
    {
        const char* name;
        Settings settings;
        double dry, wet;
    } cases[] = {
        { "mix 0", { { ID::drywet, 0.0f } }, 0.5, 0.0 },
        { "mix 1", { { ID::drywet, 1.0f } }, 0.0, 0.5 },
        { "mix 0.5", { { ID::drywet, 0.5f } }, 0.5 * half, 0.5 * half },
        { "mix 0.25", { { ID::drywet, 0.25f } }, 0.5 * std::sqrt (0.75), 0.5 * 0.5 },
        { "output +6 dB", { { ID::outputGain, 6.0f } }, 0.5 * half * plus6dB, 0.5 * half * plus6dB },
        { "input -12 dB", { { ID::inputGain, -12.0f } }, 0.5 * half, 0.5 * half * minus12dB },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness h (48000.0, 512);
        configure (h, Settings { { ID::timeMS, 10.0f } } + c.settings);

        const auto out = h.run (impulseInput (1024, 0.5f, 0.5f));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (matches (out, ch, { { 0, c.dry }, { 480, c.wet } }, 1e-6));
    }
}

TEST (OutputStageProcessorTest, WidthRotatesTheWetImage)
{
    // Wet left 1, wet right 0.5; angle = width * pi/4 + pi/4:
    // left = sin * wL + cos * wR, right = cos * wL + sin * wR.
    const struct
    {
        float width;
        double left, right;
    } cases[] = {
        { 1.0f, 1.0, 0.5 },
        { -1.0f, 0.5, 1.0 }, // swapped
        { 0.0f, half * 1.5, half * 1.5 }, // mono sum
        { 2.0f, half * 0.5, -half * 0.5 }, // side only
        { -2.0f, -half * 0.5, half * 0.5 }, // side only, inverted
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        ProcessorHarness h (48000.0, 512);
        configure (h, { { ID::drywet, 1.0f }, { ID::timeMS, 10.0f }, { ID::width, c.width } });

        const auto out = h.run (impulseInput (1024, 1.0f, 0.5f));
        EXPECT_TRUE (matches (out, 0, { { 480, c.left } }, 1e-6));
        EXPECT_TRUE (matches (out, 1, { { 480, c.right } }, 1e-6));
    }
}

TEST (OutputStageProcessorTest, PolarityInvertsOnlyTheWetPart)
{
    const struct
    {
        int polarity;
        double left, right;
    } cases[] = { { 0, 1, 1 }, { 1, -1, 1 }, { 2, 1, -1 }, { 3, -1, -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (polarityNames[c.polarity]);
        ProcessorHarness h (48000.0, 512);
        configure (h, { { ID::timeMS, 10.0f }, { ID::polarity, (float) c.polarity } });

        const auto out = h.run (impulseInput (1024, 1.0f, 1.0f));
        EXPECT_TRUE (matches (out, 0, { { 0, half }, { 480, c.left * half } }, 1e-6));
        EXPECT_TRUE (matches (out, 1, { { 0, half }, { 480, c.right * half } }, 1e-6));
    }
}

TEST (OutputStageProcessorTest, DuckerListensToTheExternalSideChainWhenAsked)
{
    // Threshold -6 dB, knee 0.5 (factor 64), amount 1. A steady side chain of level s ducks the
    // wet to 1 - x / (1 + x), x = 64 * (s - threshold).
    const auto threshold = (double) std::pow (10.0f, -6.0f * 0.05f);
    const auto x = 64.0 * (1.0 - threshold);
    const auto ducked = 1.0 - x / (1.0 + x);
    ASSERT_NEAR (ducked, 0.0304, 1e-4);

    const struct
    {
        bool duckSide, sideChainBus;
        float main, side; // DC on both channels of each bus; the side chain is their sum
        double gain;
    } cases[] = {
        { true, true, 0.1f, 0.5f, ducked },
        { false, true, 0.1f, 0.5f, 1.0 }, // main sum 0.2 lies below the threshold
        { true, true, 0.5f, 0.0f, 1.0 }, // a loud main input does not duck an external side chain
        { false, true, 0.5f, 0.0f, ducked },
        { true, false, 0.5f, 0.0f, ducked }, // no side-chain bus: the main input it is
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.duckSide ? "external " : "internal ") + juce::String (c.main) + " / "
                      + juce::String (c.side) + (c.sideChainBus ? "" : ", bus disabled"));
        ProcessorHarness h (48000.0, 512);
        if (! c.sideChainBus)
        {
            auto layout = h.processor.getBusesLayout();
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::disabled();
            ASSERT_TRUE (h.processor.setBusesLayout (layout));
        }
        configure (h, { { ID::drywet, 1.0f },
                        { ID::timeMS, 10.0f },
                        { ID::duckAmt, 1.0f },
                        { ID::threshold, -6.0f },
                        { ID::duckSide, c.duckSide ? 1.0f : 0.0f } });

        juce::AudioBuffer<float> input (4, 12000); // 0.25 s: filters settled
        for (int ch = 0; ch < 4; ++ch)
            juce::FloatVectorOperations::fill (input.getWritePointer (ch), ch < 2 ? c.main : c.side,
                                               input.getNumSamples());

        // The single-precision filters settle within a fraction of a percent of the ideal level.
        const auto out = h.run (input);
        const auto expected = c.main * c.gain;
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (out.getSample (ch, 11999), expected, 0.01 * expected);
    }
}
} // namespace
