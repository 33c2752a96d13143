#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// An on/off parameter that holds exactly 0 or 1 (from 0.5 up is on), whatever a host or a state
// load gives it. juce::AudioParameterBool stores any normalised value (0.68) and reports it back,
// so a host would read values after a state restore that the state never held.
//
// The base class's get(), bool conversion and assignment are not virtual and work on a copy of
// its own that this class never writes; the versions here hide them and use the value the host
// sees. Reach a switch through this class (or getValue()), never through a
// juce::AudioParameterBool reference.
class SwitchParameter : public juce::AudioParameterBool
{
public:
    SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue)
        : juce::AudioParameterBool (parameterID, parameterName, defaultValue),
          state (defaultValue ? 1.0f : 0.0f)
    {
    }

    float getValue() const override { return state.load(); }
    bool get() const noexcept { return state.load() >= 0.5f; }

    // How the engine reads a switch's value in its own units (exactly 0 or 1 from the parameter).
    static bool isOn (float value) noexcept { return value > 0.5f; }
    operator bool() const noexcept { return get(); }

    // Changes the value as a host-visible edit, like the base class's assignment.
    SwitchParameter& operator= (bool newValue)
    {
        if (get() != newValue)
            setValueNotifyingHost (newValue ? 1.0f : 0.0f);

        return *this;
    }

private:
    void setValue (float newValue) override { state.store (newValue >= 0.5f ? 1.0f : 0.0f); } // NaN is off

    std::atomic<float> state;
};
