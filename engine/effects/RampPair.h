#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/effects/Fx.h"

// Two settings of an effect that move together over the effect ramp (such as a drive and the
// makeup gain that compensates it), read one pair per sample.
class RampPair
{
public:
    // The ramp length for the rate; a ramp in flight is cut short.
    void prepare (double sampleRate) noexcept
    {
        const auto steps = Fx::rampLength (sampleRate);
        first.reset (steps);
        second.reset (steps);
    }

    // New targets, reached over the ramp, or at once when `jump` is set (an effect switched on
    // from amount 0 starts at its settings rather than ramping up from silence).
    void setTargets (float firstTarget, float secondTarget, bool jump) noexcept
    {
        first.setTargetValue (firstTarget);
        second.setTargetValue (secondTarget);

        if (jump)
            snapToTargets();
    }

    void snapToTargets() noexcept
    {
        first.setCurrentAndTargetValue (first.getTargetValue());
        second.setCurrentAndTargetValue (second.getTargetValue());
    }

    bool isRamping() const noexcept { return first.isSmoothing() || second.isSmoothing(); }

    // The values for the next sample.
    void next (float& firstValue, float& secondValue) noexcept
    {
        firstValue = first.getNextValue();
        secondValue = second.getNextValue();
    }

    float getFirstTarget() const noexcept { return first.getTargetValue(); }
    float getSecondTarget() const noexcept { return second.getTargetValue(); }
    float getFirst() const noexcept { return first.getCurrentValue(); }
    float getSecond() const noexcept { return second.getCurrentValue(); }

private:
    juce::SmoothedValue<float> first, second;
};
