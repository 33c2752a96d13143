/*
 * Designs one set of second-order coefficients from the type, rate, cut-off and Q, and installs it
 * in both per-channel stages. Each setter redesigns only when a value changed or needsUpdate is
 * set. setSampleRate and installCoefficients raise that flag, so the next setter redesigns in any
 * case. design is static and clamps its inputs, so owners can also use it to share one design
 * across many filters.
 */
#include "engine/filters/MultiBiquad.h"

#include <cmath>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

// Below this the designs lose all precision as floats; 0 or NaN would divide by zero.
constexpr double lowestDesignRatio = 1.0e-6;
constexpr double lowestQ = 1.0e-3;
constexpr double highestQ = 1.0e3;
}

MultiBiquad::MultiBiquad()
{
    for (int c = 0; c < 2; ++c)
        filters.add (new Stage());
}

void MultiBiquad::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (auto* filter : filters)
        filter->reset();

    // The stages were reset; needsUpdate makes the next setter redesign even if its values match
    // the stored ones.
    needsUpdate = true;
}

void MultiBiquad::setType (int newType) noexcept
{
    if (type != newType || needsUpdate)
    {
        type = newType;
        updateCoefficients();
    }
}

void MultiBiquad::setCutoff (double hz) noexcept
{
    if (cutoff != hz || needsUpdate)
    {
        // Cut-offs are stored at no more than half the rate; design lowers them further, to
        // highestDesignRatio.
        cutoff = std::min (sampleRate * 0.5, hz);
        updateCoefficients();
    }
}

void MultiBiquad::setCutoffAndQ (double hz, double newQ) noexcept
{
    if (cutoff != hz || q != newQ || needsUpdate)
    {
        q = newQ;
        cutoff = std::min (sampleRate * 0.5, hz);
        updateCoefficients();
    }
}

void MultiBiquad::updateCoefficients() noexcept
{
    const auto coefficients = design (type, sampleRate, cutoff, q);

    for (int c = filters.size(); --c >= 0;)
        filters.getUnchecked (c)->setCoefficients (coefficients);

    needsUpdate = false;
}

void MultiBiquad::installCoefficients (const juce::IIRCoefficients& coefficients) noexcept
{
    for (int c = filters.size(); --c >= 0;)
        filters.getUnchecked (c)->setCoefficients (coefficients);

    // The stored design no longer matches the stages, so the next setter must redesign.
    needsUpdate = true;
}

juce::IIRCoefficients MultiBiquad::design (int filterType, double fs, double fc, double quality) noexcept
{
    const double lowest = fs * lowestDesignRatio;
    const double highest = fs * (filterType == onePoleLowPass ? 0.5 : highestDesignRatio);
    // At 48 kHz a biquad's cut-off stays between 0.048 Hz and 23520 Hz.
    fc = fc > lowest ? std::min (fc, highest) : lowest; // NaN takes the lower bound
    const double Q = quality > lowestQ ? std::min (quality, highestQ) : lowestQ;

    if (filterType == onePoleLowPass)
    {
        const double T = 1.0 / fs;
        const double RC = 1.0 / fc;
        // Unity gain at DC: b0 / (1 + a1) = 1 for any positive rate and cut-off.
        return juce::IIRCoefficients (T / (RC + T), 0.0, 0.0, 1.0, -RC / (RC + T), 0.0);
    }

    if (filterType == highPass)
    {
        const double n = std::tan (pi * fc / fs);
        const double c1 = 1.0 / (1.0 + n / Q + n * n);
        return juce::IIRCoefficients (c1, -2.0 * c1, c1, 1.0, 2.0 * c1 * (n * n - 1.0), c1 * (1.0 - n / Q + n * n));
    }

    // At a quarter of the rate n is 1; with Q 0.707, c1 is about 0.293.
    const double n = 1.0 / std::tan (pi * fc / fs);
    const double c1 = 1.0 / (1.0 + n / Q + n * n);
    const double a1 = 2.0 * c1 * (1.0 - n * n);
    const double a2 = c1 * (1.0 - n / Q + n * n);

    if (filterType == bandPass)
        return juce::IIRCoefficients (c1 * n / Q, 0.0, -c1 * n / Q, 1.0, a1, a2);

    if (filterType == allPass)
        return juce::IIRCoefficients (a2, a1, 1.0, 1.0, a1, a2);

    return juce::IIRCoefficients (c1, 2.0 * c1, c1, 1.0, a1, a2);
}

void MultiBiquad::process (float* const* channels, int numSamples, int numChannels) noexcept
{
    numChannels = std::min (numChannels, filters.size());

    for (int c = numChannels; --c >= 0;)
    {
        float* samples = channels[c];

        for (int i = 0; i < numSamples; ++i)
            samples[i] = guardInput (samples[i]);

        filters.getUnchecked (c)->processSamples (samples, numSamples);
    }
}

void MultiBiquad::reset() noexcept
{
    for (int c = filters.size(); --c >= 0;)
        filters.getUnchecked (c)->reset();
}
