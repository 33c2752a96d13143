#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// An on/off parameter that holds exactly 0 or 1 (from 0.5 up is on), whatever a host or a state
// load gives it. juce::AudioParameterBool stores any normalised value (0.68) and reports it back,
// so a host would read values after a state restore that the state never held.
// Read it through getValue(): the base class's get() sees its own, unused copy.
class SwitchParameter : public juce::AudioParameterBool
{
public:
    SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue)
        : juce::AudioParameterBool (parameterID, parameterName, defaultValue), state (defaultValue ? 1.0f : 0.0f)
    {
    }

private:
    float getValue() const override { return state.load(); }
    void setValue (float newValue) override { state.store (newValue >= 0.5f ? 1.0f : 0.0f); } // NaN is off

    std::atomic<float> state;
};
