#pragma once

#include "engine/effects/Foldback.h"
#include "engine/effects/Fx.h"
#include "engine/effects/Tape.h"

#include <cmath>
#include <limits>
#include <vector>

namespace effect_stress
{
// What a run fed the effect and what came out.
struct Extremes
{
    bool allFinite = true;
    float peak = 0.0f;
    float inputPeak = 0.0f;

    void take (float x) noexcept
    {
        allFinite = allFinite && std::isfinite (x);
        peak = std::max (peak, std::abs (x));
    }

    void feed (float x) noexcept { inputPeak = std::max (inputPeak, std::abs (x)); }
};

// Runs the effect the way the delay's feedback routing does: each output is
// fed back, scaled, after a short delay, with fresh noise added.
inline Extremes runFeedbackLoop (Fx& fx, double sampleRate, double seconds, float feedback, float noiseLevel,
                                 juce::int64 seed = 1)
{
    juce::Random random (seed);
    const auto delay = (size_t) std::max (1.0, sampleRate * 0.003);
    std::vector<float> left (delay, 0.0f), right (delay, 0.0f);
    Extremes result;

    const auto total = (long) (sampleRate * seconds);
    size_t index = 0;

    for (long i = 0; i < total; ++i)
    {
        auto l = (2.0f * random.nextFloat() - 1.0f) * noiseLevel + feedback * left[index];
        auto r = (2.0f * random.nextFloat() - 1.0f) * noiseLevel + feedback * right[index];
        result.feed (l);
        result.feed (r);
        fx.processSample (&l, &r);
        result.take (l);
        result.take (r);
        left[index] = l;
        right[index] = r;
        index = (index + 1) % delay;
    }

    return result;
}

// Block path on noise, blocks of varying size up to maximumBlockSize.
inline Extremes runBlocks (Fx& fx, double sampleRate, double seconds, int maximumBlockSize, float noiseLevel,
                           juce::int64 seed = 2)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    Extremes result;

    for (long done = 0, total = (long) (sampleRate * seconds); done < total;)
    {
        const auto n = 1 + random.nextInt (maximumBlockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                buffer.setSample (c, i, (2.0f * random.nextFloat() - 1.0f) * noiseLevel);
                result.feed (buffer.getSample (c, i));
            }

        fx.processBlock (buffer, n);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                result.take (buffer.getSample (c, i));

        done += n;
    }

    return result;
}

// The largest difference between the block path of one instance and the per-sample path of
// another, prepared alike, over `blocks` blocks of noise.
inline float blockVersusSampleDifference (Fx& byBlock, Fx& bySample, int blockSize, int blocks, juce::int64 seed,
                                          float level = 1.0f)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, blockSize), copy (2, blockSize);
    float largest = 0.0f;

    for (int block = 0; block < blocks; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * level);
        copy.makeCopyOf (buffer);

        byBlock.processBlock (buffer, blockSize);
        for (int i = 0; i < blockSize; ++i)
            bySample.processSample (copy.getWritePointer (0) + i, copy.getWritePointer (1) + i);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto d = std::abs (buffer.getSample (c, i) - copy.getSample (c, i));
                largest = d == d ? std::max (largest, d) : std::numeric_limits<float>::infinity();
            }
    }

    return largest;
}

// True when a 0-sample block leaves the buffer exactly as it was.
inline bool emptyBlockLeavesBufferAlone (Fx& fx)
{
    juce::AudioBuffer<float> buffer (2, 16);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 16; ++i)
            buffer.setSample (c, i, 0.5f);

    fx.processBlock (buffer, 0);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 16; ++i)
            if (buffer.getSample (c, i) != 0.5f)
                return false;
    return true;
}

// Largest |atan(d x²) m / x| over x: atan(u²)/u peaks at 0.8034 (u ≈ 1.18).
inline float foldbackCeiling (const Foldback& foldback)
{
    return 0.8035f * foldback.getMakeupTarget() * std::sqrt (foldback.getDriveTarget());
}

// The overdrive limits at π/2 × makeup; the low-shelf only averages; the high- and
// low-pass impulse responses have absolute sums below 3.4 and 2.5.
inline float tapeCeiling (const Tape& tape)
{
    return 1.5707963f * tape.getOverdrive().getMakeupTarget() * 3.4f * 2.5f;
}

inline const std::vector<double>& allSampleRates()
{
    static const std::vector<double> rates { 8000.0,  11025.0, 22050.0,  32000.0,  44100.0, 48000.0,
                                             88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };
    return rates;
}
}
