#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The automatable parameters, in the order hosts see them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Display names of the note priorities ("voicesteal").
const juce::StringArray& notePriorityNames();

// A parameter's range and default in its own units, as the layout declares them: the float's
// range, minimum to maximum for an int, 0 to n - 1 for a choice, 0 to 1 for a switch. Not for
// the audio thread (a lookup by ID); stages take what they need when they are built.
juce::NormalisableRange<float> parameterRange (const juce::String& parameterID);
float parameterDefault (const juce::String& parameterID);

// What the built-in programs do with a parameter. The default program resets it to its default or
// keeps it; the randomised program draws it (normalised: offset + range x a draw in [0, 1)) or keeps it.
struct RandomDraw
{
    float offset;
    float range;
};

bool isResetByDefaultProgram (const juce::String& parameterID);
std::optional<RandomDraw> randomProgramDraw (const juce::String& parameterID);

// The range's ends, for holding a value inside them.
inline juce::Range<float> parameterLimits (const juce::String& parameterID)
{
    return parameterRange (parameterID).getRange();
}
