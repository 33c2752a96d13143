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

#if defined(__SSE2__)
// Four samples of limit, within [bottom, top] = [-bound, bound].
inline __m128 limit (__m128 x, __m128 top, __m128 bottom) noexcept
{
    // minps and maxps give their second operand for NaN, which the ordered mask then clears.
    const auto limited = _mm_max_ps (_mm_min_ps (x, top), bottom);
    return _mm_add_ps (_mm_and_ps (limited, _mm_cmpord_ps (x, x)), _mm_setzero_ps());
}
#endif

// The same, in place over a run of samples.
inline void limit (float* samples, int numSamples, float bound) noexcept
{
    int i = 0;

#if defined(__SSE2__)
    const auto top = _mm_set1_ps (bound);
    const auto bottom = _mm_set1_ps (-bound);

    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (samples + i, limit (_mm_loadu_ps (samples + i), top, bottom));
#endif

    for (; i < numSamples; ++i)
        samples[i] = limit (samples[i], bound);
}

// out = limit (in * gain), over a run of samples.
inline void limitScaled (const float* in, float gain, float* out, int numSamples, float bound) noexcept
{
    int i = 0;

#if defined(__SSE2__)
    const auto top = _mm_set1_ps (bound);
    const auto bottom = _mm_set1_ps (-bound);
    const auto g = _mm_set1_ps (gain);

    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (out + i, limit (_mm_mul_ps (_mm_loadu_ps (in + i), g), top, bottom));
#endif

    for (; i < numSamples; ++i)
        out[i] = limit (in[i] * gain, bound);
}
} // namespace SampleLimits
