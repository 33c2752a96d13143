#pragma once

#include <cstring>

// Equality of the stored bits: unlike ==, it tells -0 from +0, so a step that gives back its own
// input bit for bit can be skipped without changing anything downstream.
inline bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
