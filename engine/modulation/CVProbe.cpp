/*
 * Reduces each fed block of a control signal to one number, its minimum or maximum by mode, and
 * publishes it through a relaxed atomic that getValue reads from another thread.
 */
#include "engine/modulation/CVProbe.h"

#include <juce_audio_basics/juce_audio_basics.h>

void CVProbe::prepare (double) noexcept
{
    value.store (useMinimum ? 1.0 : 0.0, std::memory_order_relaxed);
}

void CVProbe::feed (const double* samples, int numSamples) noexcept
{
    if (! isActive())
        return;

    double v = 0.0;

    // An empty active block publishes 0 in either mode, not the mode's starting value.
    if (numSamples > 0)
        v = useMinimum ? juce::FloatVectorOperations::findMinimum (samples, numSamples)
                       : juce::FloatVectorOperations::findMaximum (samples, numSamples);

    value.store (v, std::memory_order_relaxed);
}

void CVProbe::feedFloat (const float* samples, int numSamples) noexcept
{
    if (! isActive())
        return;

    double v = 0.0;

    if (numSamples > 0)
        v = (double) (useMinimum ? juce::FloatVectorOperations::findMinimum (samples, numSamples)
                                 : juce::FloatVectorOperations::findMaximum (samples, numSamples));

    value.store (v, std::memory_order_relaxed);
}
