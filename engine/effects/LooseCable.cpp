/*
 * Mutes samples whose magnitude is below amount cubed. setAmount recomputes the threshold, and
 * prepare re-applies the stored amount.
 */
#include "engine/effects/LooseCable.h"

#include <cmath>

void LooseCable::prepare (double, int)
{
    setAmount (amount);
}

void LooseCable::release()
{
}

void LooseCable::setAmount (float newAmount)
{
    amount = newAmount;
    // Amount 0.5 gives 0.125. Amount 0 gives 0, which mutes nothing because the comparison is
    // strict.
    threshold = newAmount * newAmount * newAmount;
}

void LooseCable::processSample (float* left, float* right)
{
    if (threshold > std::abs (*left))
        *left = 0.0f;
    if (threshold > std::abs (*right))
        *right = 0.0f;
}

void LooseCable::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    processBlockBySample (buffer, numSamples);
}
