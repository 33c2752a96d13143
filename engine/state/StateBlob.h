#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/state/StateDocument.h"

// The plug-in's whole persistent state as one binary block (also the preset file format): the
// document of StateDocument, written from and read into the processor's parameter state.
class StateBlob : public StateDocument
{
public:
    // Replaces destination's content with the blob of this state, name and description.
    static void write (const juce::ValueTree& parameterState, const juce::String& programName,
                       const juce::String& programDescription, juce::MemoryBlock& destination);

    // A complete parameter tree for `parameters`: each value from the document's first entry with
    // that id, clamped and snapped to the parameter's range; a missing or non-finite value gives the
    // default. Entries for unknown ids and every root attribute are dropped. Entries keep the
    // order of the current parameter state.
    static juce::ValueTree buildParameterState (const juce::XmlElement& document,
                                                juce::AudioProcessorValueTreeState& parameters);

    // replaceState with buildParameterState: listeners of changed parameters run on this thread.
    static void applyParameters (const juce::XmlElement& document, juce::AudioProcessorValueTreeState& parameters);

    // The parameter's value in its own units (0 for an unknown id).
    static float currentValue (const juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID);

    // One host-visible edit: begin gesture, set (value in the parameter's units), end gesture.
    static void setValueWithGesture (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID,
                                     float value);
};
