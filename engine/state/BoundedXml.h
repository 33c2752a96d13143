#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <optional>
#include <string>

// The walk every XML text the program reads goes through before JUCE's parser sees it: states,
// preset files and settings files. JUCE's parser recurses once per nesting level, expands DTD
// entities without limit, grows a value a few bytes per reference (so a run of references costs
// the square of its length), keeps every element and attribute name in a global pool, can step past
// the end of a text that stops inside a character reference, and never gets past a processing
// instruction followed by text inside an element (it skips it as white space, then rewinds to read
// the text). The walk allocates only the text it hands on, takes time in proportion to the text, and
// refuses anything a document the program writes does not hold: a DTD, a processing instruction, a
// malformed reference, markup JUCE would guess at, too much of anything.
class BoundedXml
{
public:
    struct Limits
    {
        size_t maxBytes = 0;
        int maxDepth = 0; // the root element is level 1
        int maxElements = 0; // in the whole document, CDATA sections among them
        int maxAttributes = 0; // in the whole document
        int maxAttributeNames = 0; // distinct names
        // JUCE keeps element and attribute names in one global pool that only grows while they are in
        // use: both are capped.
        int maxElementNames = 0; // distinct names
        int maxNameLength = 0; // of any element or attribute name, in bytes
        int maxReferences = 0; // entity and character references that reach the parser
        // Attribute values longer than this many characters are cut to it before parsing (their
        // references past the cut are not counted); 0 cuts nothing.
        int maxValueLength = 0;
        // An attribute value holding a reference may have at most this many characters (after any
        // cut): JUCE's parser copies the value read so far for each reference, so a long value with
        // many references costs seconds. 0 allows any length.
        int maxReferencedValueLength = 0;
        // JUCE's PropertiesFile first parses only the root's start tag, from the file's first block of
        // this many bytes, and reads past the block's end when the tag goes on beyond it: the tag must
        // end within it. 0 when the text is parsed in one pass.
        size_t rootStartTagWithin = 0;
    };

    // The text for JUCE's parser: the document from its start to the end of its root element, values
    // cut as the limits say, followed by room that no reader steps past. Nothing when refused:
    // malformed UTF-8 or a zero byte before the root ends, a DTD or any other "<!" than a comment or
    // CDATA, a processing instruction other than the XML declaration at the very start, a reference
    // other than the five predefined entities and character references of 1 to 0x3FFFFF (what JUCE
    // writes, surrogates included), markup that is not well formed, an end tag not matching its start tag, no root, or
    // any limit exceeded. A UTF-8 byte order mark at the start is skipped.
    static std::optional<std::string> prepare (const char* text, size_t numBytes, const Limits& limits);

    // prepare, then JUCE's parser: the root element, or null when refused or unparsable.
    static std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes, const Limits& limits);

    // Length of the well-formed UTF-8 sequence at bytes[0] (shortest form, no surrogate, at most
    // U+10FFFF), or 0.
    static int validSequenceLength (const juce::uint8* bytes, size_t available) noexcept;
};
