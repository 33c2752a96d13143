#include "engine/delay/StereoDelay.h"

#include "engine/PluginConstants.h"
#include "engine/Ramp.h"
#include "engine/SampleLimits.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Repeats may grow with a feedback above 1; the line stays finite and well inside
// what the effects in the loop can take.
constexpr float lineLimit = 1.0e4f;
constexpr float snapBound = 1.0e-8f;
constexpr double integerTolerance = 1.0e-9;

// NaN lands on 0, and -0 is stored as +0, as the feedback pass does with every sample it adds 0 to.
inline float limitToLine (float x) noexcept
{
    return SampleLimits::limit (x, lineLimit);
}

// A steady read position at least this far from a whole sample keeps its whole part stepping by
// exactly one sample per sample over any block (rounding moves it by less than 1e-9).
constexpr double steadyRunMargin = 1.0e-6;

// Shorter separable runs are read sample by sample, in stretches of this many samples.
constexpr int shortestSeparableRun = 8;
constexpr int interleavedStretch = 32;

// One sample of the feedback pass: the delayed pair y scaled by g, mixed direct (a) and
// crossed (b), added into the line at k; a channel whose delay d is below one sample gets nothing.
inline void feedSample (float* const* line, int k, const float (&y)[2], const double (&d)[2], float g, float a,
                        float b) noexcept
{
    const float fL = g * y[0];
    const float fR = g * y[1];

    float feed[2] = { (a * fL + b * fR) * (d[0] >= 1.0 ? 1.0f : 0.0f),
                      (a * fR + b * fL) * (d[1] >= 1.0 ? 1.0f : 0.0f) };

    for (int ch = 0; ch < 2; ++ch)
    {
        if (! (std::abs (feed[ch]) > snapBound)) // also drops NaN
            feed[ch] = 0.0f;

        line[ch][k] = limitToLine (line[ch][k] + feed[ch]);
    }
}

// The linear read of two neighbouring taps, f of the way from the first to the second.
inline float linearTaps (float first, float second, double f) noexcept
{
    return (float) (first * (1.0 - f) + second * f);
}

// Ties to even, like every choice value; limited first so the conversion is defined.
inline int choiceIndex (float value, int last) noexcept
{
    return (int) std::nearbyint (juce::jlimit (0.0f, (float) last, value));
}
}

void StereoDelay::takeParameterChanges() noexcept
{
    takeOwnChanges();
    multieffect.takeParameterChanges();
}

void StereoDelay::takeOwnChanges() noexcept
{
    const auto changed = inbox.takeChanged();
    if (changed == 0)
        return;

    // Values that are not numbers are ignored; the others are kept inside their parameter ranges.
    auto take = [&] (int slot, float& value) { return inbox.changedValue (changed, slot, value); };

    float value = 0.0f;

    if (take (levelDeltaSlot, value))
    {
        levelDelta = levelDeltaRange.clipValue (value);
        updateLevels();
    }

    if (take (feedbackSlot, value))
        feedbackRamp.setTargetValue (feedbackRange.clipValue (value));

    if (take (xtalkSlot, value))
    {
        crossTalk = crossTalkRange.clipValue (value);
        updateCrossTalk();
    }

    if (take (interpolationSlot, value))
        interpolation = choiceIndex (value, allpass);

    if (take (routingSlot, value))
        routing = choiceIndex (value, after);
}

void StereoDelay::updateCrossTalk() noexcept
{
    directRamp.setTargetValue (1.0f - crossTalk);
    crossRamp.setTargetValue (crossTalk);
}

void StereoDelay::updateLevels() noexcept
{
    const float c = 1.0f - std::abs (levelDelta);

    if (levelDelta > 0.0f)
    {
        rightLevelRamp.setTargetValue (1.0f);
        leftLevelRamp.setTargetValue (c);
    }
    else
    {
        rightLevelRamp.setTargetValue (c);
        leftLevelRamp.setTargetValue (1.0f);
    }
}

void StereoDelay::prepare (double newSampleRate, int maximumBlockSize)
{
    jassert (newSampleRate > 0.0);
    takeOwnChanges();

    sampleRate = newSampleRate;
    maxBlockSize = std::max (1, maximumBlockSize);
    maxDelaySamples = std::max (0.0, std::nearbyint (sampleRate * maxDelaySeconds));
    length = (int) maxDelaySamples + maxBlockSize;
    delayBuffer.setSize (2, length);

    // Touch every page now: otherwise the first pass through the line faults them in on the audio thread.
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::clear (delayBuffer.getWritePointer (ch), length);

    const int rampSteps = Ramp::steps (sampleRate, Ramp::shortSeconds);
    feedbackRamp.reset (rampSteps);
    directRamp.reset (rampSteps);
    crossRamp.reset (rampSteps);
    updateCrossTalk();
    rightLevelRamp.reset (rampSteps);
    leftLevelRamp.reset (rampSteps);
    updateLevels();

    multieffect.prepare (sampleRate, maxBlockSize);
    loopBuffer.setSize (2, maxBlockSize);
    delaySamples.setSize (2, maxBlockSize);

    // The line may have become shorter; it is cleared below, so any position inside will do.
    if (writeIndex >= length)
        writeIndex = 0;

    reset();
}

void StereoDelay::reset() noexcept
{
    delayBuffer.clear();
    multieffect.reset();
    allpassState[0] = allpassState[1] = 0.0f;
}

void StereoDelay::release()
{
    delayBuffer.setSize (0, 0);
    loopBuffer.setSize (0, 0);
    delaySamples.setSize (0, 0);
    multieffect.release();
}

bool StereoDelay::isReady() const noexcept
{
    return delayBuffer.getNumChannels() == 2 && delayBuffer.getNumSamples() == length;
}

void StereoDelay::write (const juce::AudioBuffer<float>& input, int numSamples) noexcept
{
    if (! isReady() || input.getNumChannels() == 0)
        return;

    numSamples = juce::jlimit (0, std::min (maxBlockSize, input.getNumSamples()), numSamples);
    const bool fixedLevels = ! leftLevelRamp.isSmoothing() && ! rightLevelRamp.isSmoothing();

    for (int ch = 0; ch < 2; ++ch)
    {
        auto& level = ch == 0 ? leftLevelRamp : rightLevelRamp;
        const float* in = input.getReadPointer (std::min (ch, input.getNumChannels() - 1));
        float* line = delayBuffer.getWritePointer (ch);

        if (fixedLevels)
        {
            const float gain = level.getTargetValue();
            const int firstRun = std::min (numSamples, length - writeIndex);

            SampleLimits::limitScaled (in, gain, line + writeIndex, firstRun, lineLimit);
            SampleLimits::limitScaled (in + firstRun, gain, line, numSamples - firstRun, lineLimit);
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                line[wrap (writeIndex + i)] = limitToLine (level.getNextValue() * in[i]);
        }
    }
}

void StereoDelay::read (juce::AudioBuffer<float>& work, const juce::AudioBuffer<double>& times, int numSamples,
                        const double* steadySeconds) noexcept
{
    if (work.getNumChannels() < 2)
        return;

    numSamples = juce::jlimit (0, work.getNumSamples(), numSamples);
    const int numDelayed =
        isReady() && times.getNumChannels() > 0 ? std::min ({ numSamples, maxBlockSize, times.getNumSamples() }) : 0;

    // Whatever cannot be read from the line (not prepared, released) is silence.
    if (numDelayed < numSamples)
        for (int ch = 0; ch < 2; ++ch)
            work.clear (ch, numDelayed, numSamples - numDelayed);

    if (numDelayed == 0)
        return;

    float* out[2] = { work.getWritePointer (0), work.getWritePointer (1) };
    Delays delays { { delaySamples.getReadPointer (0), delaySamples.getReadPointer (1) },
                    { 0.0, 0.0 },
                    steadySeconds != nullptr,
                    sampleRate,
                    maxDelaySamples };

    if (delays.isSteady)
    {
        for (int ch = 0; ch < 2; ++ch)
            delays.steady[ch] = delays.samplesFor (steadySeconds[ch]);
    }
    else
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const double* seconds = times.getReadPointer (std::min (ch, times.getNumChannels() - 1));
            double* samples = delaySamples.getWritePointer (ch);
            int i = 0;

#if defined(__SSE2__)
            // samplesFor, two at a time: minpd gives the longest delay only where it is the smaller,
            // and the mask clears NaN and what is not above 0.
            const auto rate = _mm_set1_pd (delays.rate);
            const auto longest = _mm_set1_pd (delays.longest);

            for (; i + 2 <= numDelayed; i += 2)
            {
                const auto x = _mm_mul_pd (rate, _mm_loadu_pd (seconds + i));
                _mm_storeu_pd (samples + i, _mm_and_pd (_mm_cmpgt_pd (x, _mm_setzero_pd()), _mm_min_pd (x, longest)));
            }
#endif

            for (; i < numDelayed; ++i)
                samples[i] = delays.samplesFor (seconds[i]);
        }
    }

    for (int first = 0; first < numDelayed;)
    {
        const int run = separableRun (delays, first, numDelayed);

        // Too short to pay for the passes: a stretch sample by sample, then look again.
        if (run < shortestSeparableRun)
        {
            const int count = std::min (numDelayed - first, interleavedStretch);
            (this->*interleavedReaders[(size_t) interpolation]) (out, delays, first, count);
            first += count;
            continue;
        }

        (this->*runReaders[(size_t) interpolation]) (out, delays, first, run);

        float* loop[2] = { out[0], out[1] };

        if (routing == feedbackLoop)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                loop[ch] = loopBuffer.getWritePointer (ch);
                std::copy (out[ch] + first, out[ch] + first + run, loop[ch] + first);
            }
        }

        if (routing == feedbackLoop || routing == feedbackAndOutput)
            multieffect.processRun (loop[0] + first, loop[1] + first, run);

        feedBack (loop, delays, first, run);
        first += run;
    }
}

double StereoDelay::positionOf (int i, double delay) const noexcept
{
    double x = (double) (writeIndex + i + length) - delay;

    // A position a hair off an integer would put the allpass at its pole.
    const double nearest = (double) (juce::int64) (x + 0.5); // x >= 0; exact halves are never snapped anyway
    if (std::abs (x - nearest) <= integerTolerance)
        x = nearest;

    return x;
}

int StereoDelay::separableRun (const Delays& delays, int first, int numSamples) const noexcept
{
    // A read at most run - 1 samples after the run's first, with a delay of at least 2 samples more
    // than that, takes both its taps from before the run: from samples whose feedback is already in.
    if (delays.isSteady)
    {
        const double shortest = std::min (delays.steady[0], delays.steady[1]);
        return (int) std::min ((double) (numSamples - first), std::max (0.0, std::floor (shortest) - 1.0));
    }

    int run = 0;

#if defined(__SSE2__)
    // Two samples at a time while both pass (the delays in samples are never NaN).
    const double* d0 = delays.samples[0] + first;
    const double* d1 = delays.samples[1] + first;
    auto needed = _mm_set_pd (3.0, 2.0);
    const auto step = _mm_set1_pd (2.0);

    for (; first + run + 2 <= numSamples; run += 2)
    {
        const auto shortest = _mm_min_pd (_mm_loadu_pd (d0 + run), _mm_loadu_pd (d1 + run));
        if (_mm_movemask_pd (_mm_cmpge_pd (shortest, needed)) != 3)
            break;
        needed = _mm_add_pd (needed, step);
    }
#endif

    for (; first + run < numSamples; ++run)
        if (! (std::min (delays.at (0, first + run), delays.at (1, first + run)) >= run + 2.0))
            break;
    return run;
}

template <StereoDelay::Interpolator interpolate>
void StereoDelay::readInterleaved (float* const* out, const Delays& delays, int first, int count) noexcept
{
    float* line[2] = { delayBuffer.getWritePointer (0), delayBuffer.getWritePointer (1) };

    // Local copies: the audio buffers could alias members, which would reload them every sample.
    auto feedback = feedbackRamp;
    auto direct = directRamp;
    auto cross = crossRamp;
    const int start = writeIndex;
    const int path = routing;

    for (int i = first; i < first + count; ++i)
    {
        double d[2];
        float y[2];

        for (int ch = 0; ch < 2; ++ch)
        {
            d[ch] = delays.at (ch, i);
            y[ch] = (this->*interpolate) (line[ch], positionOf (i, d[ch]), allpassState[ch]);
        }

        if (path == feedbackAndOutput)
            multieffect.processSample (&y[0], &y[1]);

        out[0][i] = y[0];
        out[1][i] = y[1];

        if (path == feedbackLoop)
            multieffect.processSample (&y[0], &y[1]);

        const float g = feedback.getNextValue();
        const float a = direct.getNextValue();
        const float b = cross.getNextValue();
        feedSample (line, wrap (start + i), y, d, g, a, b);
    }

    feedbackRamp = feedback;
    directRamp = direct;
    crossRamp = cross;
}

template <StereoDelay::Interpolator interpolate>
void StereoDelay::readRun (float* const* out, const Delays& delays, int first, int count) noexcept
{
    if (delays.isSteady)
    {
        for (int ch = 0; ch < 2; ++ch)
            readChannel<interpolate> (ch, out[ch], delays, first, count);
        return;
    }

    // Moving delays: the taps of a chunk first, in loops without calls, then the reads. Channels
    // with the same delays share their taps.
    Taps taps;

    for (int start = first; start < first + count; start += tapChunk)
    {
        const int chunk = std::min (tapChunk, first + count - start);
        const bool shared =
            std::memcmp (delays.samples[0] + start, delays.samples[1] + start, sizeof (double) * (size_t) chunk) == 0;

        // The all-pass reads are recurrences: both channels in one loop, so that they overlap.
        if constexpr (interpolate == &StereoDelay::readAllpass)
        {
            Taps rightTaps;
            findTaps<interpolate> (taps, delays.samples[0] + start, start, chunk);
            if (! shared)
                findTaps<interpolate> (rightTaps, delays.samples[1] + start, start, chunk);
            readAllpassTaps (out[0] + start, out[1] + start, taps, shared ? taps : rightTaps, chunk);
            continue;
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            if (ch == 0 || ! shared)
                findTaps<interpolate> (taps, delays.samples[ch] + start, start, chunk);
            readTaps<interpolate> (ch, out[ch] + start, taps, chunk);
        }
    }
}

// The arithmetic of positionOf and of each interpolator's tap and weight, sample by sample.
template <StereoDelay::Interpolator interpolate>
void StereoDelay::findTaps (Taps& taps, const double* delays, int first, int count) const noexcept
{
    // Read positions stay below 3 * length, which fits an int: the int conversion rounds the same
    // as positionOf's 64-bit one.
    const int start = writeIndex + first + length;
    const int size = length;
    double positions[tapChunk];

    for (int k = 0; k < count; ++k)
    {
        const double x = (double) (start + k) - delays[k];
        const double nearest = (double) (int) (x + 0.5);
        positions[k] = std::abs (x - nearest) <= integerTolerance ? nearest : x;
    }

    if constexpr (interpolate == &StereoDelay::readNone)
    {
        for (int k = 0; k < count; ++k)
            taps.first[k] = (int) std::nearbyint (positions[k]);
    }
    else
    {
        for (int k = 0; k < count; ++k)
        {
            const int whole = (int) positions[k];
            taps.first[k] = whole;
            taps.fraction[k] = positions[k] - whole;
        }
    }

    int lastTaps = 0;

    for (int k = 0; k < count; ++k)
    {
        int tap = taps.first[k];
        tap = tap >= size ? tap - size : tap;
        tap = tap >= size ? tap - size : tap;
        taps.first[k] = tap;
        taps.second[k] = tap + 1 >= size ? tap + 1 - size : tap + 1;
        lastTaps += tap == size - 1 ? 1 : 0;
    }

    taps.adjacent = lastTaps == 0;

    if constexpr (interpolate == &StereoDelay::readAllpass)
    {
        for (int k = 0; k < count; ++k)
        {
            const double d = 1.0 - taps.fraction[k];
            taps.eta[k] = (float) ((1.0 - d) / (1.0 + d));
        }
    }
}

void StereoDelay::readAllpassTaps (float* left, float* right, const Taps& leftTaps, const Taps& rightTaps,
                                   int count) noexcept
{
    const float* lines[2] = { delayBuffer.getReadPointer (0), delayBuffer.getReadPointer (1) };
    float stateLeft = allpassState[0], stateRight = allpassState[1];

    for (int k = 0; k < count; ++k)
    {
        stateLeft = lines[0][leftTaps.first[k]] + leftTaps.eta[k] * (lines[0][leftTaps.second[k]] - stateLeft);
        stateRight = lines[1][rightTaps.first[k]] + rightTaps.eta[k] * (lines[1][rightTaps.second[k]] - stateRight);
        left[k] = stateLeft;
        right[k] = stateRight;
    }

    allpassState[0] = stateLeft;
    allpassState[1] = stateRight;
}

template <StereoDelay::Interpolator interpolate>
void StereoDelay::readTaps (int ch, float* out, const Taps& taps, int count) noexcept
{
    const float* line = delayBuffer.getReadPointer (ch);

    if constexpr (interpolate == &StereoDelay::readNone)
    {
        for (int k = 0; k < count; ++k)
            out[k] = line[taps.first[k]];
    }
    else if constexpr (interpolate == &StereoDelay::readLinear)
    {
        int k = 0;

#if defined(__SSE2__)
        // Both taps of a read in one load, two reads at a time, with readLinear's arithmetic.
        if (taps.adjacent)
        {
            const auto pair = [line] (int tap) {
                return _mm_cvtps_pd (
                    _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (line + tap))));
            };
            const auto one = _mm_set1_pd (1.0);

            for (; k + 2 <= count; k += 2)
            {
                const auto a = pair (taps.first[k]);
                const auto b = pair (taps.first[k + 1]);
                const auto f = _mm_loadu_pd (taps.fraction + k);
                const auto y = _mm_add_pd (_mm_mul_pd (_mm_unpacklo_pd (a, b), _mm_sub_pd (one, f)),
                                           _mm_mul_pd (_mm_unpackhi_pd (a, b), f));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + k), _mm_castps_si128 (_mm_cvtpd_ps (y)));
            }
        }
#endif

        for (; k < count; ++k)
        {
            const double f = taps.fraction[k];
            out[k] = linearTaps (line[taps.first[k]], line[taps.second[k]], f);
        }
    }
    else
    {
        float state = allpassState[ch];

        for (int k = 0; k < count; ++k)
        {
            state = line[taps.first[k]] + taps.eta[k] * (line[taps.second[k]] - state);
            out[k] = state;
        }

        allpassState[ch] = state;
    }
}

template <StereoDelay::Interpolator interpolate>
void StereoDelay::readChannel (int ch, float* out, const Delays& delays, int first, int count) noexcept
{
    if constexpr (interpolate != &StereoDelay::readAllpass)
        if (delays.isSteady && readSteady (ch, out, delays.steady[ch], first, count))
            return;

    const float* line = delayBuffer.getReadPointer (ch);
    float state = allpassState[ch];

    for (int i = first; i < first + count; ++i)
        out[i] = (this->*interpolate) (line, positionOf (i, delays.at (ch, i)), state);

    allpassState[ch] = state;
}

bool StereoDelay::readSteady (int ch, float* out, double delay, int first, int count) const noexcept
{
    const int start = writeIndex + length + first;
    const double firstPosition = (double) start - delay;
    const int whole = (int) firstPosition;
    const double fraction = firstPosition - whole;
    const bool nearest = interpolation == none;
    out += first;

    // A whole delay reads whole samples: the linear read's second tap has weight 0, and no sample
    // in the line is -0 (write and the feedback pass store +0), so it gives the first tap as it is.
    if (fraction == 0.0)
    {
        copyTaps (ch, out, whole, count);
        return true;
    }

    // Away from whole (and, rounding, half) samples no position is snapped, and the taps of
    // sample i are those of the first sample moved on by i.
    const bool clear = fraction >= steadyRunMargin && fraction <= 1.0 - steadyRunMargin;
    if (! clear || (nearest && std::abs (fraction - 0.5) < steadyRunMargin))
        return false;

    if (nearest)
    {
        copyTaps (ch, out, fraction < 0.5 ? whole : whole + 1, count);
        return true;
    }

    const float* line = delayBuffer.getReadPointer (ch);

    for (int i = 0; i < count;)
    {
        const int tap = wrapPosition (whole + i);

        if (tap == length - 1) // its neighbour is at the start of the line
        {
            float unused = 0.0f;
            out[i] = readLinear (line, (double) (start + i) - delay, unused);
            ++i;
            continue;
        }

        // The same arithmetic as readLinear, over a run of taps that does not wrap.
        const int end = std::min (count, i + length - 1 - tap);
        const int offset = tap - i;

        for (int k = i; k < end; ++k)
        {
            const double x = (double) (start + k) - delay;
            const double f = x - (double) (whole + k);
            out[k] = linearTaps (line[k + offset], line[k + offset + 1], f);
        }

        i = end;
    }

    return true;
}

void StereoDelay::copyTaps (int ch, float* out, int firstTap, int numSamples) const noexcept
{
    const float* line = delayBuffer.getReadPointer (ch);

    for (int i = 0; i < numSamples;)
    {
        const int tap = wrapPosition (firstTap + i);
        const int run = std::min (numSamples - i, length - tap);
        std::copy (line + tap, line + tap + run, out + i);
        i += run;
    }
}

bool StereoDelay::feedbackIsSilent() const noexcept
{
    return feedbackRamp.getTargetValue() == 0.0f && ! feedbackRamp.isSmoothing() && ! directRamp.isSmoothing()
           && ! crossRamp.isSmoothing();
}

void StereoDelay::feedBack (const float* const* loop, const Delays& delays, int first, int count) noexcept
{
    // Every sample would add 0: write has already stored the block as the pass would leave it.
    if (feedbackIsSilent())
        return;

    float* line[2] = { delayBuffer.getWritePointer (0), delayBuffer.getWritePointer (1) };

    if (! feedbackRamp.isSmoothing() && ! directRamp.isSmoothing() && ! crossRamp.isSmoothing())
    {
        jassert (delays.isSteady ? std::min (delays.steady[0], delays.steady[1]) >= 1.0
                                 : std::min (delays.at (0, first), delays.at (1, first)) >= 1.0);
        feedSettled (line, loop, first, count);
        return;
    }

    for (int i = first; i < first + count; ++i)
    {
        const float y[2] = { loop[0][i], loop[1][i] };
        const double d[2] = { delays.at (0, i), delays.at (1, i) };
        const float g = feedbackRamp.getNextValue();
        const float a = directRamp.getNextValue();
        const float b = crossRamp.getNextValue();
        feedSample (line, wrap (writeIndex + i), y, d, g, a, b);
    }
}

void StereoDelay::feedSettled (float* const* line, const float* const* loop, int first, int count) const noexcept
{
    // Settled ramps give their targets on every sample: feedSample's arithmetic over runs of the line
    // that do not wrap, in a loop the compiler can vectorise. Every delay of a separable run is at
    // least 2 samples, so every channel gets its feedback (feedSample's factor is 1).
    const float g = feedbackRamp.getTargetValue();
    const float a = directRamp.getTargetValue();
    const float b = crossRamp.getTargetValue();
    const double longEnough[2] = { 2.0, 2.0 };

    for (int i = first; i < first + count;)
    {
        const int k = wrap (writeIndex + i);
        const int n = std::min (first + count - i, length - k);
        float* l0 = line[0] + k;
        float* l1 = line[1] + k;
        const float* y0 = loop[0] + i;
        const float* y1 = loop[1] + i;

        int j = 0;

#if defined(__SSE2__)
        const auto gv = _mm_set1_ps (g);
        const auto av = _mm_set1_ps (a);
        const auto bv = _mm_set1_ps (b);
        const auto snap = _mm_set1_ps (snapBound);
        const auto magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        const auto top = _mm_set1_ps (lineLimit);
        const auto bottom = _mm_set1_ps (-lineLimit);

        // What is added to the line: the feed where its magnitude passes the snap bound (never NaN), else 0.
        const auto snapped = [&] (__m128 feed) {
            return _mm_and_ps (feed, _mm_cmpgt_ps (_mm_and_ps (feed, magnitude), snap));
        };

        for (; j + 4 <= n; j += 4)
        {
            const auto fL = _mm_mul_ps (gv, _mm_loadu_ps (y0 + j));
            const auto fR = _mm_mul_ps (gv, _mm_loadu_ps (y1 + j));
            const auto feed0 = _mm_add_ps (_mm_mul_ps (av, fL), _mm_mul_ps (bv, fR));
            const auto feed1 = _mm_add_ps (_mm_mul_ps (av, fR), _mm_mul_ps (bv, fL));
            _mm_storeu_ps (l0 + j,
                           SampleLimits::limit (_mm_add_ps (_mm_loadu_ps (l0 + j), snapped (feed0)), top, bottom));
            _mm_storeu_ps (l1 + j,
                           SampleLimits::limit (_mm_add_ps (_mm_loadu_ps (l1 + j), snapped (feed1)), top, bottom));
        }
#endif

        for (; j < n; ++j)
            feedSample (line, k + j, { y0[j], y1[j] }, longEnough, g, a, b);

        i += n;
    }
}

void StereoDelay::advanceWriteIndex (int numSamples) noexcept
{
    numSamples = juce::jlimit (0, maxBlockSize, numSamples);
    writeIndex = (writeIndex + numSamples) % length;
}

float StereoDelay::readNone (const float* samples, double x, float&) const noexcept
{
    return samples[wrapPosition ((int) std::nearbyint (x))];
}

float StereoDelay::readLinear (const float* samples, double x, float&) const noexcept
{
    const int i = (int) x;
    const double f = x - i;
    const int i0 = wrapPosition (i);
    const int i1 = wrap (i0 + 1);
    return linearTaps (samples[i0], samples[i1], f);
}

float StereoDelay::readAllpass (const float* samples, double x, float& state) const noexcept
{
    const int i = (int) x;
    const double f = x - i;
    const double d = 1.0 - f;
    const auto eta = (float) ((1.0 - d) / (1.0 + d));
    const int i0 = wrapPosition (i);
    const int i1 = wrap (i0 + 1);

    const float y = samples[i0] + eta * (samples[i1] - state);
    state = y;
    return y;
}
