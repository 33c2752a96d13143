#include <gtest/gtest.h>

#include "HostedVandrel.h"

#include <cmath>

// Dry/wet, width, polarity, gains and ducking on the built plug-in, the side chain fed through
// its real side-chain bus.

namespace
{
constexpr double rate = 48000.0;
constexpr int echoAt = 480; // "ms" 10 at 48 kHz
constexpr float halfPower = 0.70710677f;

void setShortDelay (HostedVandrel& host)
{
    host.set ("timeSmoothing", 0.0f);
    host.set ("timeMS", 10.0f);
}

TEST (HostOutputStageTest, DryOnlyMixGivesTheInputExactly)
{
    HostedVandrel host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    setShortDelay (host);
    host.set ("drywet", 0.0f);
    host.set ("feedback", 0.5f);
    host.prepare (rate, 512);
    host.renderSilence (4096);

    const auto input = makeNoise (2, 48000, 0.5f, 7);
    const auto output = host.render (input);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}

struct MixCase
{
    const char* label;
    float drywet, width;
    int polarity; // "None", "Left", "Right", "Both"
    float inputGainDb, outputGainDb;
    bool leftOnly; // impulse on the left input only
    float dryLeft, dryRight, wetLeft, wetRight; // output at the impulse and at the echo
};

// Equal-power mix: dry sqrt(1 - mix), wet sqrt(mix). Width w turns the wet image by
// theta = w * pi / 4 + pi / 4: left = sin(theta) wL + cos(theta) wR, right = cos(theta) wL + sin(theta) wR.
const MixCase mixCases[] = {
    { "HalfMix", 0.5f, 1.0f, 0, 0.0f, 0.0f, false, halfPower, halfPower, halfPower, halfPower },
    { "WetOnly", 1.0f, 1.0f, 0, 0.0f, 0.0f, false, 0.0f, 0.0f, 1.0f, 1.0f },
    { "OutputGainPlus6dB", 0.5f, 1.0f, 0, 0.0f, 6.0f, false, halfPower * 1.9952623f, halfPower * 1.9952623f,
      halfPower * 1.9952623f, halfPower * 1.9952623f },
    { "InputGainMinus12dBOnWetOnly", 0.5f, 1.0f, 0, -12.0f, 0.0f, false, halfPower, halfPower, halfPower * 0.25118864f,
      halfPower * 0.25118864f },
    { "WidthNormal", 1.0f, 1.0f, 0, 0.0f, 0.0f, true, 0.0f, 0.0f, 1.0f, 0.0f },
    { "WidthMono", 1.0f, 0.0f, 0, 0.0f, 0.0f, true, 0.0f, 0.0f, halfPower, halfPower },
    { "WidthSwapped", 1.0f, -1.0f, 0, 0.0f, 0.0f, true, 0.0f, 0.0f, 0.0f, 1.0f },
    { "WidthSideOnly", 1.0f, 2.0f, 0, 0.0f, 0.0f, true, 0.0f, 0.0f, halfPower, -halfPower },
    { "WidthMinus2", 1.0f, -2.0f, 0, 0.0f, 0.0f, true, 0.0f, 0.0f, -halfPower, halfPower },
    { "PolarityLeft", 0.5f, 1.0f, 1, 0.0f, 0.0f, false, halfPower, halfPower, -halfPower, halfPower },
    { "PolarityRight", 0.5f, 1.0f, 2, 0.0f, 0.0f, false, halfPower, halfPower, halfPower, -halfPower },
    { "PolarityBoth", 0.5f, 1.0f, 3, 0.0f, 0.0f, false, halfPower, halfPower, -halfPower, -halfPower },
};

void PrintTo (const MixCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostMixTest : public ::testing::TestWithParam<MixCase>
{
};

TEST_P (HostMixTest, MixesDryAndWetThroughTheWidthMatrix)
{
    const auto& c = GetParam();
    HostedVandrel host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();
    setShortDelay (host);
    host.set ("drywet", c.drywet);
    host.set ("width", c.width);
    host.set ("polarity", (float) c.polarity);
    host.set ("inputGain", c.inputGainDb);
    host.set ("outputGain", c.outputGainDb);
    host.prepare (rate, 512);
    host.renderSilence (4096);

    auto input = makeImpulse (2, 2048, 0);
    if (c.leftOnly)
        input.clear (1, 0, input.getNumSamples());

    const auto output = host.render (input);
    constexpr float tolerance = 1.0e-5f;

    EXPECT_NEAR (output.getSample (0, 0), c.dryLeft, tolerance) << "dry left";
    EXPECT_NEAR (output.getSample (1, 0), c.dryRight, tolerance) << "dry right";
    EXPECT_NEAR (output.getSample (0, echoAt), c.wetLeft, tolerance) << "wet left";
    EXPECT_NEAR (output.getSample (1, echoAt), c.wetRight, tolerance) << "wet right";
}

INSTANTIATE_TEST_SUITE_P (DryWetWidthPolarityGains, HostMixTest, ::testing::ValuesIn (mixCases),
                          [] (const ::testing::TestParamInfo<MixCase>& testCase) {
                              return std::string (testCase.param.label);
                          });

// Ducking: the wet gain from the ducker's static curve for a steady side chain.
double duckingGain (double sideChainSum, double thresholdDb, double knee, double amount)
{
    const auto threshold = std::pow (10.0, thresholdDb * 0.05);
    const auto over = std::max (0.0, sideChainSum - threshold);
    const auto kneeFactor = std::pow (knee * 6.0 + 1.0, 3.0);
    const auto depth = over * kneeFactor / (1.0 + over * kneeFactor);
    return 1.0 - std::min (1.0, depth * amount);
}

struct DuckCase
{
    const char* label;
    bool externalSideChain;
    float sideChainLevel; // DC on each side-chain channel
    float amount;
    double expectedGain;
};

// Threshold -6 dB, knee 0.5. The side chain is the plain sum of its channels: 2 x 0.5 = 1.0.
// The main input (a 0.25 sine on each channel) stays below the threshold on its own.
const DuckCase duckCases[] = {
    { "ExternalAmount1", true, 0.5f, 1.0f, duckingGain (1.0, -6.0, 0.5, 1.0) }, // about 0.0304
    { "ExternalAmount2", true, 0.5f, 2.0f, 0.0 },
    { "ExternalSilent", true, 0.0f, 1.0f, 1.0 },
    { "InternalIgnoresTheSideChainBus", false, 0.5f, 1.0f, 1.0 },
};

void PrintTo (const DuckCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostDuckingTest : public ::testing::TestWithParam<DuckCase>
{
protected:
    // RMS of the last half second of the wet output.
    static double wetLevel (float amount, bool external, float sideChainLevel)
    {
        HostedVandrel host;
        EXPECT_TRUE (host.isLoaded()) << host.loadError();

        if (! host.isLoaded())
            return 0.0;

        setShortDelay (host);
        host.set ("drywet", 1.0f);
        host.set ("threshold", -6.0f);
        host.set ("duckKnee", 0.5f);
        host.set ("duckAmt", amount);
        host.set ("duckSide", external ? 1.0f : 0.0f);
        host.prepare (rate, 512);

        const int length = (int) rate * 3 / 2;
        const auto sideChain = makeConstant (2, length, sideChainLevel);
        const auto output = host.render (makeSine (2, length, 1000.0, rate, 0.25f), &sideChain);
        return rms (output, 0, length - (int) rate / 2, (int) rate / 2);
    }
};

TEST_P (HostDuckingTest, SideChainLowersTheWetPathByTheDuckingCurve)
{
    const auto& c = GetParam();
    const auto reference = wetLevel (0.0f, c.externalSideChain, c.sideChainLevel);
    ASSERT_NEAR (reference, 0.25 / std::sqrt (2.0), 1.0e-3) << "undisturbed wet sine";

    const auto ducked = wetLevel (c.amount, c.externalSideChain, c.sideChainLevel);
    EXPECT_NEAR (ducked / reference, c.expectedGain, 1.0e-3);
}

INSTANTIATE_TEST_SUITE_P (ThroughTheSideChainBus, HostDuckingTest, ::testing::ValuesIn (duckCases),
                          [] (const ::testing::TestParamInfo<DuckCase>& testCase) {
                              return std::string (testCase.param.label);
                          });
} // namespace
