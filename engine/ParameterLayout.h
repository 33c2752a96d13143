#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 46 automatable parameters, in the order hosts see them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Display names of the note priorities ("voicesteal").
const juce::StringArray& notePriorityNames();
