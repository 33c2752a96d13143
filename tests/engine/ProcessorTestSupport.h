#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/ParameterIDs.h"
#include "support/ProcessorHarness.h"

// Helpers shared by the tests that drive the whole processor.
namespace ProcessorTests
{
using Settings = std::vector<std::pair<juce::String, float>>;
using Expected = std::map<int, double>;

inline Settings operator+ (Settings a, const Settings& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Sets each parameter in its own units, then prepares again so that no ramp is left running
// and the delay-time glide starts at the new target.
inline void configure (ProcessorHarness& h, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        h.set (id, value);
    h.settle();
}

// Main channels 0 and 1 with one impulse each at sample `at`; side-chain channels 2 and 3 silent.
inline juce::AudioBuffer<float> impulseInput (int numSamples, float left, float right, int at = 0)
{
    juce::AudioBuffer<float> input (4, numSamples);
    input.clear();
    input.setSample (0, at, left);
    input.setSample (1, at, right);
    return input;
}

// `expected` at the listed samples, and nothing above `tolerance` anywhere else.
inline ::testing::AssertionResult matches (const juce::AudioBuffer<float>& out, int channel, const Expected& expected,
                                           double tolerance)
{
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        const auto found = expected.find (i);
        const double want = found == expected.end() ? 0.0 : found->second;
        const double got = out.getSample (channel, i);

        if (! (std::abs (got - want) <= tolerance))
            return ::testing::AssertionFailure()
                   << "channel " << channel << " sample " << i << ": got " << got << ", expected " << want;
    }
    return ::testing::AssertionSuccess();
}

// A unit impulse delayed by d samples and read by the linear interpolator lands on floor(d)
// with weight 1 - frac(d) and on floor(d) + 1 with weight frac(d).
inline Expected linearImpulseAt (double d, double amplitude = 1.0)
{
    const auto whole = (int) std::floor (d);
    const double fraction = d - whole;
    return { { whole, amplitude * (1.0 - fraction) }, { whole + 1, amplitude * fraction } };
}

inline int peakIndex (const juce::AudioBuffer<float>& out, int channel)
{
    int best = 0;
    for (int i = 1; i < out.getNumSamples(); ++i)
        if (std::abs (out.getSample (channel, i)) > std::abs (out.getSample (channel, best)))
            best = i;
    return best;
}

inline juce::MidiBuffer noteOnAt (int position, int note, int velocity)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), position);
    return midi;
}
} // namespace ProcessorTests
