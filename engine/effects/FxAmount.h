#pragma once

#include <algorithm>

// Limits an effect amount to [lowest, highest]; NaN becomes lowest
// (juce::jlimit would pass NaN through).
inline float limitFxAmount (float amount, float lowest = 0.0f, float highest = 1.0f) noexcept
{
    return amount > lowest ? std::min (amount, highest) : lowest;
}
