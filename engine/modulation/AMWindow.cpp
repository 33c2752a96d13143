#include "engine/modulation/AMWindow.h"

#include <cmath>

namespace
{
// Below this the reciprocal of the half-width would overflow: treat as no window.
constexpr float minHalfWidth = 1.0e-30f;
} // namespace

void AMWindow::takeParameterChanges() noexcept
{
    const auto changed = inbox.takeChanged();

    if (changed == 0)
        return;

    // Non-finite values keep the setting in use; others are held to the parameter ranges.
    float v = 0.0f;

    if (inbox.changedValue (changed, amLenSlot, v))
        halfWidth = lengthRange.clipValue (v) * 0.5f;

    if (inbox.changedValue (changed, amAmountSlot, v))
        amount = amountRange.clipValue (v);
}

void AMWindow::prepare (int maximumBlockSize)
{
    windowBuffer.setSize (2, juce::jmax (0, maximumBlockSize));
    takeParameterChanges();
}

bool AMWindow::isActive() const noexcept
{
    return halfWidth > minHalfWidth && amount != 0.0f; // otherwise the audio stays exactly as it is
}

void AMWindow::process (juce::AudioBuffer<float>& work, const juce::AudioBuffer<double>& phases,
                        int numSamples) noexcept
{
    if (! isActive())
        return;

    const auto capacity = windowBuffer.getNumSamples();
    const auto total = juce::jmin (numSamples, work.getNumSamples(), phases.getNumSamples());
    const auto numChannels = juce::jmin (2, work.getNumChannels(), phases.getNumChannels());

    if (capacity <= 0 || total <= 0)
        return;

    // A block longer than the prepared size is windowed in pieces rather than overrun.
    for (int start = 0; start < total; start += capacity)
    {
        const auto length = juce::jmin (capacity, total - start);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* window = windowBuffer.getWritePointer (ch);
            computeWindow (phases.getReadPointer (ch, start), window, length);
            juce::FloatVectorOperations::multiply (work.getWritePointer (ch, start), window, length);
        }
    }
}

void AMWindow::computeWindow (const double* phase, float* w, int n) const noexcept
{
    using FVO = juce::FloatVectorOperations;

    // Distance from the nearest cycle boundary: 0 at the wrap, 0.5 mid-cycle.
    for (int j = 0; j < n; ++j)
        w[j] = (float) (phase[j] - 0.5);

    FVO::abs (w, w, n);
    FVO::multiply (w, -1.0f, n);
    FVO::add (w, 0.5f, n);

    FVO::multiply (w, 1.0f / halfWidth, n);
    FVO::min (w, w, 1.0f, n);

    FVO::multiply (w, -1.0f, n);
    FVO::add (w, 1.0f, n);
    FVO::multiply (w, juce::MathConstants<float>::pi, n);

    // A non-finite phase leaves the audio at unity gain instead of spreading NaN.
    for (int j = 0; j < n; ++j)
        w[j] = std::isfinite (w[j]) ? std::cos (w[j]) : 1.0f;

    FVO::add (w, 1.0f, n);
    FVO::multiply (w, amount * 0.5f, n);
    FVO::add (w, 1.0f - amount, n);
}
