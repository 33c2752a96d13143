#include <gtest/gtest.h>

#include "HostedVandrel.h"

#include <cmath>

// An impulse through the hosted plug-in comes back after exactly the delay its time unit
// gives, on each channel.

namespace
{
constexpr double metresToSeconds = 0.002914602156805596; // sound at 343.1 m/s

double noteToSeconds (double note)
{
    return 1.0 / (440.0 * std::pow (2.0, (note - 69.0) / 12.0));
}

struct DelayCase
{
    const char* label;
    int unit; // "timeUnit" index
    const char* parameter; // the unit's own parameter, or nullptr
    float value;
    float timeDelta;
    double sampleRate;
    double bpm; // host tempo
    int midiNote; // held note for "MIDI", else -1
    double expectedLeft, expectedRight; // samples
};

// Expected delays from the unit conversions, computed here rather than taken from the engine.
const DelayCase delayCases[] = {
    { "Meters", 0, "timeMTName", 20.0f, 0.0f, 48000.0, 120.0, -1, 20.0 * metresToSeconds * 48000.0,
      20.0 * metresToSeconds * 48000.0 },
    { "Samples", 1, "timeSmpName", 3000.0f, 0.0f, 48000.0, 120.0, -1, 3000.0, 3000.0 },
    { "ms", 2, "timeMS", 10.0f, 0.0f, 48000.0, 120.0, -1, 480.0, 480.0 },
    // "1/4" at 150 bpm: 60 / 150 * 4 * 0.25 s = 400 ms.
    { "BPM", 3, "timeBPM", 13.0f, 0.0f, 48000.0, 150.0, -1, 19200.0, 19200.0 },
    { "Hz", 4, "timeHZ", 200.0f, 0.0f, 48000.0, 120.0, -1, 240.0, 240.0 },
    { "NN", 5, "timeNN", 69.0f, 0.0f, 44100.0, 120.0, -1, 44100.0 / 440.0, 44100.0 / 440.0 },
    { "MIDI", 6, nullptr, 0.0f, 0.0f, 44100.0, 120.0, 57, noteToSeconds (57) * 44100.0, noteToSeconds (57) * 44100.0 },
    // A positive delta lengthens the right channel only.
    { "ms_delta", 2, "timeMS", 10.0f, 5.0f, 48000.0, 120.0, -1, 480.0, 720.0 },
    // 5 s + 12 s on the right is held at the 10 s limit.
    { "ms_limit", 2, "timeMS", 5000.0f, 12000.0f, 48000.0, 120.0, -1, 240000.0, 480000.0 },
};

// The echo of a unit impulse at fractional delay d, read with linear interpolation: weights
// 1 - f and f at floor(d) and floor(d) + 1, and nothing else after the impulse itself.
::testing::AssertionResult hasEchoAt (const juce::AudioBuffer<float>& output, int channel, double delay)
{
    const auto whole = (int) std::floor (delay);
    const auto fraction = delay - whole;
    const auto* data = output.getReadPointer (channel);

    if (whole + 1 >= output.getNumSamples())
        return ::testing::AssertionFailure() << "render too short";

    const double a = data[whole], b = data[whole + 1];
    const auto gain = a + b;

    if (gain < 0.1)
        return ::testing::AssertionFailure() << "no echo at sample " << whole << " (" << a << ", " << b << ")";

    if (std::abs (a / gain - (1.0 - fraction)) > 2.0e-3 || std::abs (b / gain - fraction) > 2.0e-3)
        return ::testing::AssertionFailure() << "echo weights " << a / gain << ", " << b / gain << " at " << whole
                                             << ", expected " << 1.0 - fraction << ", " << fraction;

    for (int i = 1; i < output.getNumSamples(); ++i)
        if (i != whole && i != whole + 1 && std::abs (data[i]) > 1.0e-3 * gain)
            return ::testing::AssertionFailure()
                   << "stray output " << data[i] << " at sample " << i << " (echo expected at " << delay << ")";

    return ::testing::AssertionSuccess();
}

void PrintTo (const DelayCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostDelayTimeTest : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P (HostDelayTimeTest, DelaysAnImpulseByTheUnitsTime)
{
    const auto& c = GetParam();
    HostedVandrel host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();

    host.set ("drywet", 1.0f);
    host.set ("timeSmoothing", 0.0f);
    host.set ("timeUnit", (float) c.unit);
    host.set ("timeDelta", c.timeDelta);

    if (c.parameter != nullptr)
        host.set (c.parameter, c.value);

    host.playHead.bpm = c.bpm;
    host.prepare (c.sampleRate, 512);

    juce::MidiBuffer held;
    if (c.midiNote >= 0)
        held.addEvent (juce::MidiMessage::noteOn (1, c.midiNote, (juce::uint8) 100), 2048);

    host.renderSilence (8192, held);

    const auto length = (int) std::max (c.expectedLeft, c.expectedRight) + 512;
    const auto output = host.render (makeImpulse (2, length, 0));

    EXPECT_TRUE (hasEchoAt (output, 0, c.expectedLeft)) << "left";
    EXPECT_TRUE (hasEchoAt (output, 1, c.expectedRight)) << "right";
}

INSTANTIATE_TEST_SUITE_P (EveryTimeUnit, HostDelayTimeTest, ::testing::ValuesIn (delayCases),
                          [] (const ::testing::TestParamInfo<DelayCase>& testCase) {
                              return std::string (testCase.param.label);
                          });
} // namespace
