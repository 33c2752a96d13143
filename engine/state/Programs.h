#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PresetsHandler;

// The two built-in programs: "Default" and "Randomize". Each parameter is set as one
// host-visible edit (a gesture around a notifying set); "drywet" is skipped while the mix is locked.
class Programs
{
public:
    inline static const juce::String randomProgramName { "Randomized program" };
    inline static const juce::String randomProgramDescription {
        "Current settings have been randomly generated. Click here to enter a description."
    };

    // The order in which each program sets its parameters; what it does with each is a column of
    // the parameter layout (isResetByDefaultProgram, randomProgramDraw).
    static const juce::StringArray& defaultProgramOrder();
    static const juce::StringArray& randomProgramOrder();

    // Sets the parameter to its default. Any thread (the panic reset runs it on the audio thread).
    static void setParameterToDefault (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID);

    // Heads (random.nextBool()): the default; tails: offset + range * random.nextFloat(), normalised.
    static void randomizeParameter (juce::AudioProcessorValueTreeState& parameters, juce::Random& random,
                                    const juce::String& parameterID, float offset, float range);

    static void loadDefault (juce::AudioProcessorValueTreeState& parameters, PresetsHandler& presets, bool mixLocked);
    static void loadRandom (juce::AudioProcessorValueTreeState& parameters, juce::Random& random,
                            PresetsHandler& presets, bool mixLocked);
};
