#pragma once

#include <algorithm>
#include <cmath>

// The engine's ramps (juce::SmoothedValue) last floor(sampleRate × length) steps, the length taken
// in single precision: 220 and 440 steps at 44100 Hz, 239 and 479 at 48000 Hz.
namespace Ramp
{
inline constexpr float shortSeconds = 0.005f; // gains, feedback, cross-talk, effect amounts, modulation depth
inline constexpr float longSeconds = 0.01f; // the LFO's speed and stereo offset

// 0 steps (a jump) for a rate that is not a positive number; at most a million.
inline int steps (double sampleRate, float seconds) noexcept
{
    const auto exact = sampleRate * (double) seconds;
    return std::isfinite (exact) && exact > 0.0 ? (int) std::min (std::floor (exact), 1.0e6) : 0;
}
} // namespace Ramp
