#pragma once

#include <juce_core/juce_core.h>
#include <memory>

#include "engine/state/BoundedXml.h"

// The document a state blob holds (a preset file is the same blob): "VC2!", the little-endian length
// L of the XML text, L bytes of single-line UTF-8 XML, a zero. Its root is the parameter tree with
// exactly the attributes "ProgramName" and "ProgramDescription", in that order, and one "PARAM" child
// (id, value) per parameter. Reading it needs nothing beyond juce_core, so that whatever reads files
// can use it without the plug-in (StateBlob brings the parameters).
class StateDocument
{
public:
    // Type of the processor's parameter tree and the blob's root element.
    static const juce::Identifier& parameterStateType();

    static constexpr const char* programNameAttribute = "ProgramName";
    static constexpr const char* programDescriptionAttribute = "ProgramDescription";
    static constexpr const char* unnamedProgramName = "(unnamed program)";

    // A real blob is about 2 KB; a larger one is refused before anything is decoded.
    static constexpr int maxBytes = 1 << 20;

    // The texts a user can paste are bounded where they enter (the setters, the editor, every load), so
    // that the largest state the plug-in writes (each character escaped as its longest reference,
    // about 45 KB) stays far inside what it reads. A name may carry the modified mark beyond its bound.
    static constexpr int maxProgramNameLength = 255;
    static constexpr int maxDescriptionLength = 4096;

    // The name and description cut to their bounds (in characters); a modified mark at the end of a
    // name is kept.
    static juce::String boundedProgramName (const juce::String& name);
    static juce::String boundedDescription (const juce::String& text);

    // What a state's document may hold: a real one has 47 elements of 2 names on 2 levels, 94
    // attributes of 4 names and references only in its two texts. Attribute values are cut to the
    // longest text, so that an old state with a longer one still loads (its texts cut) and JUCE's
    // parser, whose cost grows with the square of a value's references, sees at most that many in any
    // value.
    static const BoundedXml::Limits& documentLimits();

    // The blob's document, or null when it is refused: 8 bytes or fewer or more than maxBytes,
    // another magic, a length of 0 or with the top bit set, a text refused by the bounded walk
    // (documentLimits), unparsable text, or a root other than rootType (compared ignoring case).
    // Malformed UTF-8 is read as U+FFFD. Text beyond the block's end is never read.
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes,
                                                   const juce::Identifier& rootType = parameterStateType());

    // "ProgramName" within its bound, or "(unnamed program)" without it.
    static juce::String programNameOf (const juce::XmlElement& document);

    // "ProgramDescription" within its bound, or a text naming the program it is based on.
    static juce::String programDescriptionOf (const juce::XmlElement& document, const juce::String& programName);
};
