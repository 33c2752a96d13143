#include "engine/effects/RFEnvelope.h"

#include <cmath>
#include <limits>

namespace
{
// The output is floored far above 1e-20, so flushing the decaying state early
// changes nothing audible and keeps denormals out of the recursion. A
// non-finite value is not kept either: it would pin the output for good.
float follow (float envelope, float x, float inputWeight, float feedbackWeight) noexcept
{
    const auto next = std::abs (x) * inputWeight + feedbackWeight * envelope;
    return next >= 1.0e-20f && next <= std::numeric_limits<float>::max() ? next : 0.0f;
}
}

void RFEnvelope::prepare (double sampleRate, int)
{
    envelopeLeft = 0.0f;
    envelopeRight = 0.0f;
    samplePeriod = (float) (1.0 / sampleRate);
    setAmount (timeConstant);
}

void RFEnvelope::release()
{
}

void RFEnvelope::setAmount (float newTimeConstant)
{
    timeConstant = newTimeConstant;
    inputWeight = samplePeriod / (samplePeriod + newTimeConstant);
    feedbackWeight = newTimeConstant / (samplePeriod + newTimeConstant);
}

void RFEnvelope::processSample (float* left, float* right)
{
    envelopeLeft = follow (envelopeLeft, *left, inputWeight, feedbackWeight);
    envelopeRight = follow (envelopeRight, *right, inputWeight, feedbackWeight);
    *left = juce::jmax (outputFloor, envelopeLeft);
    *right = juce::jmax (outputFloor, envelopeRight);
}

void RFEnvelope::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}

void RFEnvelope::reset()
{
    envelopeLeft = 0.0f;
    envelopeRight = 0.0f;
}
