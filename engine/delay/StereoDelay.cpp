#include "engine/delay/StereoDelay.h"

#include "engine/PluginConstants.h"
#include "engine/Ramp.h"
#include "engine/SampleLimits.h"

#include <cmath>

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

    // Ties to even, like every choice value; limited first so the conversion is defined.
    inline int choiceIndex (float value, int last) noexcept
    {
        return (int) std::nearbyint (juce::jlimit (0.0f, (float) last, value));
    }
}

void StereoDelay::applyParameterChanges() noexcept
{
    applyOwnChanges();
    multieffect.applyParameterChanges();
}

void StereoDelay::applyOwnChanges() noexcept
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
    applyOwnChanges();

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
    multieffect.release();
}

bool StereoDelay::isReady() const noexcept
{
    return delayBuffer.getNumChannels() == 2 && delayBuffer.getNumSamples() == length;
}

void StereoDelay::write (const juce::AudioBuffer<float>& input, int numSamples) noexcept
{
    applyParameterChanges();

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

            for (int i = 0; i < firstRun; ++i)
                line[writeIndex + i] = in[i] * gain;
            for (int i = firstRun; i < numSamples; ++i)
                line[i - firstRun] = in[i] * gain;

            SampleLimits::limit (line + writeIndex, firstRun, lineLimit);
            SampleLimits::limit (line, numSamples - firstRun, lineLimit);
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                line[wrap (writeIndex + i)] = limitToLine (level.getNextValue() * in[i]);
        }
    }
}

void StereoDelay::read (juce::AudioBuffer<float>& work, const juce::AudioBuffer<double>& times, int numSamples) noexcept
{
    if (work.getNumChannels() < 2)
        return;

    numSamples = juce::jlimit (0, work.getNumSamples(), numSamples);
    const int numDelayed = isReady() && times.getNumChannels() > 0
                               ? std::min ({ numSamples, maxBlockSize, times.getNumSamples() })
                               : 0;

    // Whatever cannot be read from the line (not prepared, released) is silence.
    if (numDelayed < numSamples)
        for (int ch = 0; ch < 2; ++ch)
            work.clear (ch, numDelayed, numSamples - numDelayed);

    if (numDelayed == 0)
        return;

    float* out[2] = { work.getWritePointer (0), work.getWritePointer (1) };
    const double* time[2] = { times.getReadPointer (0), times.getReadPointer (std::min (1, times.getNumChannels() - 1)) };
    (this->*interpolators[(size_t) interpolation]) (out, time, numDelayed);
}

template <StereoDelay::Interpolator interpolate>
void StereoDelay::readBlock (float* const* out, const double* const* time, int numDelayed) noexcept
{
    float* line[2] = { delayBuffer.getWritePointer (0), delayBuffer.getWritePointer (1) };

    // Local copies: the audio buffers could alias members, which would reload them every sample.
    auto feedback = feedbackRamp;
    auto direct = directRamp;
    auto cross = crossRamp;
    const int start = writeIndex;
    const double rate = sampleRate;
    const double maxDelay = maxDelaySamples;
    const int path = routing;

    for (int i = 0; i < numDelayed; ++i)
    {
        double d[2];
        float y[2];
        const double p = (double) (start + i + length);

        for (int ch = 0; ch < 2; ++ch)
        {
            // In samples, NaN-safe, never past the longest delay.
            const double samples = rate * time[ch][i];
            d[ch] = samples > 0.0 ? std::min (samples, maxDelay) : 0.0;

            // A position a hair off an integer would put the allpass at its pole.
            double x = p - d[ch];
            const double nearest = (double) (juce::int64) (x + 0.5); // x >= 0; exact halves are never snapped anyway
            if (std::abs (x - nearest) <= integerTolerance)
                x = nearest;

            y[ch] = (this->*interpolate) (line[ch], x, allpassState[ch]);
        }

        if (path == feedbackAndOutput)
            multieffect.processSample (&y[0], &y[1]);

        out[0][i] = y[0];
        out[1][i] = y[1];

        if (path == feedbackLoop)
            multieffect.processSample (&y[0], &y[1]);

        const int k = wrap (start + i);
        const float g = feedback.getNextValue();
        const float fL = g * y[0];
        const float fR = g * y[1];
        const float a = direct.getNextValue();
        const float b = cross.getNextValue();

        float feed[2] = { (a * fL + b * fR) * (d[0] >= 1.0 ? 1.0f : 0.0f),
                          (a * fR + b * fL) * (d[1] >= 1.0 ? 1.0f : 0.0f) };

        for (int ch = 0; ch < 2; ++ch)
        {
            if (! (std::abs (feed[ch]) > snapBound)) // also drops NaN
                feed[ch] = 0.0f;

            line[ch][k] = limitToLine (line[ch][k] + feed[ch]);
        }
    }

    feedbackRamp = feedback;
    directRamp = direct;
    crossRamp = cross;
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
    return (float) (samples[i0] * (1.0 - f) + samples[i1] * f);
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
