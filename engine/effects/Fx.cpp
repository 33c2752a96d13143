#include "engine/effects/Fx.h"

// Default per-sample loops for effects: processRun walks paired samples, and processBlockBySample
// walks channels 0 and 1 of a buffer.
void Fx::processRun (float* left, float* right, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        processSample (left + i, right + i);
}

void Fx::processBlockBySample (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto channels = buffer.getNumChannels();

    // With no channels nothing is processed.
    if (channels == 0)
        return;

    auto* left = buffer.getWritePointer (0);

    if (channels == 1)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // Mono: a copy of the left sample stands in as the right input, and the right result
            // is discarded.
            float unused = left[i];
            processSample (left + i, &unused);
        }
        return;
    }

    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
        processSample (left + i, right + i);
}
