#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Keeps NaN, runaway values and -0 out of audio: NaN becomes 0, everything else is held within
// [-bound, bound], and -0 is stored as +0. Branch-free, so whole blocks run four samples at a time.
namespace SampleLimits
{
inline float limit (float x, float bound) noexcept
{
    const float belowTop = x < bound ? x : bound;
    const float limited = belowTop > -bound ? belowTop : -bound;
    return (x == x ? limited : 0.0f) + 0.0f;
}

// The same, in place over a run of samples.
inline void limit (float* samples, int numSamples, float bound) noexcept
{
    int i = 0;

#if defined(__SSE2__)
    const auto top = _mm_set1_ps (bound);
    const auto bottom = _mm_set1_ps (-bound);
    const auto zero = _mm_setzero_ps();

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto x = _mm_loadu_ps (samples + i);
        // minps and maxps give their second operand for NaN, which the ordered mask then clears.
        const auto limited = _mm_max_ps (_mm_min_ps (x, top), bottom);
        _mm_storeu_ps (samples + i, _mm_add_ps (_mm_and_ps (limited, _mm_cmpord_ps (x, x)), zero));
    }
#endif

    for (; i < numSamples; ++i)
        samples[i] = limit (samples[i], bound);
}
} // namespace SampleLimits
