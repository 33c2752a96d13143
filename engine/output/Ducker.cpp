#include "engine/output/Ducker.h"
#include "engine/filters/MultiBiquad.h"

#include <cmath>

namespace
{
constexpr double gainSmoothingHz = 200.0;

// A rectified side chain is held to this (+60 dB): enough to duck fully, and far
// from overflow in the filters and the knee.
constexpr float maxSideChainLevel = 1000.0f;

juce::IIRCoefficients lowPassFor (double sampleRate, double cutoff) noexcept
{
    // Keeps the design stable at low sample rates.
    return juce::IIRCoefficients::makeLowPass (sampleRate,
                                               juce::jmin (cutoff, MultiBiquad::highestDesignRatio * sampleRate));
}

// |x|, with NaN taken as silence so it never reaches the filters.
void rectify (float* s, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto a = std::abs (s[i]);
        s[i] = a <= maxSideChainLevel ? a : (a > maxSideChainLevel ? maxSideChainLevel : 0.0f);
    }
}
} // namespace

Ducker::Ducker()
{
    // Filters stay inactive (pass-through) until the first prepare.
    envelopeFilter.makeInactive();
    gainFilter.makeInactive();
}

void Ducker::takeParameterChanges() noexcept
{
    const auto changed = inbox.takeChanged();

    if (changed == 0)
        return;

    // Non-finite values keep the setting in use.
    const auto take = [&] (int slot, float& out) { return inbox.changedValue (changed, slot, out); };

    float v = 0.0f;

    if (take (thresholdSlot, v))
        threshold = juce::Decibels::decibelsToGain (v);

    if (take (duckAmtSlot, v))
        amount = v;

    // Release and knee are held to their parameter ranges: outside them the release
    // would grow instead of decay and the knee curve could divide by zero.
    if (take (duckRelSlot, v))
    {
        releaseTime = releaseRange.clipValue (v);
        updateReleaseCoefficient();
    }

    if (take (duckKneeSlot, v))
    {
        knee = kneeRange.clipValue (v);
        updateKneeFactor();
    }
}

void Ducker::updateReleaseCoefficient() noexcept
{
    releaseCoefficient = std::pow (0.01f, 1.0f / float ((double) releaseTime * sampleRate));
}

void Ducker::updateKneeFactor() noexcept
{
    kneeFactor = std::pow (knee * 6.0f + 1.0f, 3.0f);
}

void Ducker::prepareEnvelopeFilter (double newSampleRate) noexcept
{
    envelopeSampleRate = newSampleRate;
    envelopeFilter.reset();
    envelopeFilter.setCoefficients (lowPassFor (envelopeSampleRate, (double) (1.0f / envelopeTime)));
}

void Ducker::prepare (double newSampleRate) noexcept
{
    takeParameterChanges();

    if (! (std::isfinite (newSampleRate) && newSampleRate > 0.0))
        return;

    prepareEnvelopeFilter (newSampleRate);

    sampleRate = newSampleRate;
    updateReleaseCoefficient();

    gainFilter.reset();
    gainFilter.setCoefficients (lowPassFor (sampleRate, gainSmoothingHz));

    gainReductionProbe.setUseMinimum (true);
    sideChainProbe.prepare (sampleRate);
    gainReductionProbe.prepare (sampleRate);

    updateKneeFactor();
}

void Ducker::reset() noexcept
{
    envelopeFilter.reset();
    gainFilter.reset();
}

void Ducker::process (juce::AudioBuffer<float>& work, juce::AudioBuffer<float>& sideChain, int numSamples) noexcept
{
    using FVO = juce::FloatVectorOperations;

    if (! isActive())
        return;

    const auto n = juce::jmin (numSamples, sideChain.getNumSamples(), work.getNumSamples());

    if (n <= 0 || sideChain.getNumChannels() < 1)
        return;

    auto* s = sideChain.getWritePointer (0);

    rectify (s, n);
    envelopeFilter.processSamples (s, n);
    sideChainProbe.feedFloat (s, n);

    // Depth above the threshold through the soft knee: x / (1 + x).
    FVO::add (s, -threshold, n);
    FVO::max (s, s, 0.0f, n);
    FVO::multiply (s, kneeFactor, n);

    for (int i = 0; i < n; ++i)
        s[i] = s[i] / (1.0f + s[i]);

    applyRelease (s, n);

    FVO::multiply (s, amount, n);
    gainFilter.processSamples (s, n);

    // The smoothing filter over- and undershoots; the gain must stay within [0, 1].
    FVO::clip (s, s, 0.0f, 1.0f, n);
    FVO::multiply (s, -1.0f, n);
    FVO::add (s, 1.0f, n);

    gainReductionProbe.feedFloat (s, n);

    for (int ch = work.getNumChannels(); --ch >= 0;)
        FVO::multiply (work.getWritePointer (ch), s, n);
}

void Ducker::applyRelease (float* s, int n) noexcept
{
    auto held = envelope;

    for (int i = 0; i < n; ++i)
    {
        held = juce::jmax (s[i], held * releaseCoefficient);
        s[i] = held;
    }

    envelope = held;
}
