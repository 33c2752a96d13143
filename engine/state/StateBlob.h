#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

// The plug-in's whole persistent state as one binary block (also the preset file format):
// "VC2!", the little-endian length L of the XML text, L bytes of single-line UTF-8 XML, a zero.
// The XML root is the parameter tree with exactly the attributes "ProgramName" and
// "ProgramDescription", in that order, and one "PARAM" child (id, value) per parameter.
class StateBlob
{
public:
    // Type of the processor's parameter tree and the blob's root element.
    static const juce::Identifier& parameterStateType();

    static constexpr const char* programNameAttribute = "ProgramName";
    static constexpr const char* programDescriptionAttribute = "ProgramDescription";
    static constexpr const char* unnamedProgramName = "(unnamed program)";

    // A real blob is about 2 KB; a larger one is refused before anything is decoded.
    static constexpr int maxBytes = 1 << 20;

    // More '<' than this in a document refuses it: the XML parser recurses once per nesting
    // level, so a hostile blob could otherwise overflow the stack. A real blob has about 50.
    static constexpr int maxTagOpenings = 512;

    // More '=' than this refuses it too: the parser's cost grows with the square of the number
    // of distinct attribute names (8,192 parse in about 15 ms). A real blob has about 100, and
    // every attribute needs one.
    static constexpr int maxEqualsSigns = 8192;

    // Replaces destination's content with the blob of this state, name and description.
    static void write (const juce::ValueTree& parameterState, const juce::String& programName,
                       const juce::String& programDescription, juce::MemoryBlock& destination);

    // The blob's document, or null when it is refused: 8 bytes or fewer or more than maxBytes,
    // another magic, a length of 0 or with the top bit set, unparsable text, a DTD, more tags or
    // '=' than the limits above, or a root other than rootType (compared ignoring case). Text
    // beyond the block's end is never read.
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes,
                                                   const juce::Identifier& rootType = parameterStateType());

    // A complete parameter tree for `parameters`: each value from the document's first entry with
    // that id, clamped and snapped to the parameter's range; a missing or non-finite value gives the
    // default. Entries for unknown ids and every root attribute are dropped. Entries keep the
    // order of the current parameter state.
    static juce::ValueTree buildParameterState (const juce::XmlElement& document,
                                                juce::AudioProcessorValueTreeState& parameters);

    // replaceState with buildParameterState: listeners of changed parameters run on this thread.
    static void applyParameters (const juce::XmlElement& document, juce::AudioProcessorValueTreeState& parameters);

    // "ProgramName", or "(unnamed program)" without it.
    static juce::String programNameOf (const juce::XmlElement& document);

    // "ProgramDescription", or a text naming the program it is based on.
    static juce::String programDescriptionOf (const juce::XmlElement& document, const juce::String& programName);

    // The parameter's value in its own units (0 for an unknown id).
    static float currentValue (const juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID);

    // One host-visible edit: begin gesture, set (value in the parameter's units), end gesture.
    static void setValueWithGesture (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID,
                                     float value);
};
