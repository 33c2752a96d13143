#pragma once

#include <cmath>

// The engine's one dB-to-gain rule: single precision, and exact silence at or below -100 dB.
inline float decibelsToGain (float decibels) noexcept
{
    return decibels <= -100.0f ? 0.0f : std::pow (10.0f, decibels * 0.05f);
}
