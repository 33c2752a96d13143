#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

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

    // Normalised draw range of one randomized parameter.
    struct RandomRange
    {
        juce::String parameterID;
        float offset;
        float range;
    };

    // The 45 IDs the default program resets, in order ("voicesteal" is never reset).
    static const juce::StringArray& defaultProgramIDs();

    // The 40 randomized IDs with their ranges, in order.
    static const std::vector<RandomRange>& randomProgramRanges();

    // Sets the parameter to its default. Any thread (the panic reset runs it on the audio thread).
    static void setParameterToDefault (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID);

    // Heads (random.nextBool()): the default; tails: offset + range * random.nextFloat(), normalised.
    static void randomizeParameter (juce::AudioProcessorValueTreeState& parameters, juce::Random& random,
                                    const juce::String& parameterID, float offset, float range);

    static void loadDefault (juce::AudioProcessorValueTreeState& parameters, PresetsHandler& presets, bool mixLocked);
    static void loadRandom (juce::AudioProcessorValueTreeState& parameters, juce::Random& random,
                            PresetsHandler& presets, bool mixLocked);
};
