#pragma once

#include <cstring>

// Bit-for-bit comparison of two sample runs, except that -0 and +0 count as the same sample.
namespace SameSamples
{
template <typename Sample>
bool same (Sample a, Sample b) noexcept
{
    return a == b || std::memcmp (&a, &b, sizeof a) == 0;
}

// Index of the first differing sample, or -1.
template <typename Sample>
int firstDifference (const Sample* a, const Sample* b, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (! same (a[i], b[i]))
            return i;
    return -1;
}
} // namespace SameSamples
