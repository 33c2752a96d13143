#pragma once

#include <cmath>
#include <vector>

// The yardstick of the benchmark: a stereo delay as one would write it by hand. Per sample: a sine
// LFO (a unit vector turned by the LFO's angle per sample, rather than a sin call), a one-pole glide
// of the time (double) and of the feedback (float), a linear read of each channel at the modulated
// time (double position), the feedback write, and a fixed dry/wet mix.
class ReferenceDelay
{
public:
    void prepare (double newSampleRate, double longestSeconds = 10.0)
    {
        sampleRate = newSampleRate;
        length = (int) (longestSeconds * sampleRate) + 2;
        for (auto& line : lines)
            line.assign ((size_t) length, 0.0f);
        writeIndex = 0;
        const double angle = 6.283185307179586 * lfoHz / sampleRate;
        turnSin = std::sin (angle);
        turnCos = std::cos (angle);
        glide = 1.0 - std::exp (-1.0 / (0.05 * sampleRate));
        time = targetTime;
        feedback = targetFeedback;
    }

    void process (float* const* channels, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const double s = lfoSin * turnCos + lfoCos * turnSin;
            lfoCos = lfoCos * turnCos - lfoSin * turnSin;
            lfoSin = s;

            time += (targetTime - time) * glide;
            feedback += (targetFeedback - feedback) * (float) glide;

            const double lfo = 0.5 * lfoSin + 0.5;
            double position = writeIndex - (time + depthSeconds * lfo) * sampleRate;
            if (position < 0.0)
                position += length;

            const int i0 = (int) position;
            const int i1 = i0 + 1 < length ? i0 + 1 : 0;
            const double fraction = position - i0;

            for (int ch = 0; ch < 2; ++ch)
            {
                auto& line = lines[ch];
                const float x = channels[ch][i];
                const auto y = (float) (line[(size_t) i0] * (1.0 - fraction) + line[(size_t) i1] * fraction);
                line[(size_t) writeIndex] = x + feedback * y;
                channels[ch][i] = dry * x + wet * y;
            }

            if (++writeIndex == length)
                writeIndex = 0;
        }

        // Rounding would slowly change the vector's length.
        const double norm = 1.0 / std::sqrt (lfoSin * lfoSin + lfoCos * lfoCos);
        lfoSin *= norm;
        lfoCos *= norm;
    }

    double targetTime = 0.5;
    float targetFeedback = 0.3f;
    double depthSeconds = 0.001;
    double lfoHz = 1.0;
    float dry = 0.70710677f, wet = 0.70710677f;

private:
    std::vector<float> lines[2];
    double sampleRate = 48000.0;
    int length = 1;
    int writeIndex = 0;
    double lfoSin = 0.0, lfoCos = 1.0, turnSin = 0.0, turnCos = 1.0;
    double glide = 1.0, time = 0.5;
    float feedback = 0.0f;
};
