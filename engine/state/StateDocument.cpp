/*
 * Turns a binary state block back into a bounded XML document, and cuts the name and description
 * to the lengths a state holds. read checks the header, rewrites the text as valid UTF-8, parses
 * it under the fixed documentLimits and keeps it only when the root tag matches. The name and
 * description accessors fall back to fixed texts when the document lacks them.
 */
#include "engine/state/StateDocument.h"

namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!"
// Four bytes of magic, then four bytes of little-endian text length.
constexpr int headerBytes = 8;

// Malformed sequences become U+FFFD: JUCE's string iteration trusts lead bytes and would step
// past the end of the text. The text ends at the first zero byte.
std::string decodeUtf8 (const juce::uint8* bytes, int numBytes)
{
    std::string text;
    text.reserve ((size_t) numBytes);
    // A valid sequence is copied whole, and an invalid byte costs one byte, so the loop always
    // advances.
    for (int i = 0; i < numBytes && bytes[i] != 0;)
    {
        if (const auto length = BoundedXml::validSequenceLength (bytes + i, (size_t) (numBytes - i)))
        {
            text.append (reinterpret_cast<const char*> (bytes + i), (size_t) length);
            i += length;
        }
        else
        {
            text.append ("\xef\xbf\xbd");
            ++i;
        }
    }

    return text;
}
} // namespace

const juce::Identifier& StateDocument::parameterStateType()
{
    static const juce::Identifier type { "VandrelParameters" };
    return type;
}

std::unique_ptr<juce::XmlElement> StateDocument::read (const void* data, int sizeInBytes,
                                                       const juce::Identifier& rootType)
{
    if (data == nullptr || sizeInBytes <= headerBytes || sizeInBytes > maxBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return {};

    // A stored length of 2^31 or more turns negative in this cast and is refused, as zero is.
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    // The length is capped by the bytes present: a 100-byte block that claims 200 decodes only 92.
    const auto text = decodeUtf8 (reinterpret_cast<const juce::uint8*> (bytes) + headerBytes,
                                  juce::jmin (sizeInBytes - headerBytes, (int) length));
    auto xml = BoundedXml::parse (text.data(), text.size(), documentLimits());
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootType.toString()))
        return {};

    return xml;
}

juce::String StateDocument::boundedProgramName (const juce::String& name)
{
    const auto marked = name.endsWithChar ('*');
    // The modified mark is not counted and survives the cut. With maxProgramNameLength at N, N+3
    // characters followed by "*" become the first N characters plus "*".
    if (name.length() - (marked ? 1 : 0) <= maxProgramNameLength)
        return name;

    return name.substring (0, maxProgramNameLength) + (marked ? "*" : "");
}

juce::String StateDocument::boundedDescription (const juce::String& text)
{
    return text.length() <= maxDescriptionLength ? text : text.substring (0, maxDescriptionLength);
}

const BoundedXml::Limits& StateDocument::documentLimits()
{
    // Built once, on first use, and shared by every read after that.
    static const auto limits = [] {
        BoundedXml::Limits l;
        l.maxBytes = (size_t) maxBytes;
        l.maxDepth = 8;
        l.maxElements = 512;
        l.maxAttributes = 1024;
        l.maxAttributeNames = 32;
        l.maxElementNames = 8;
        // The longest name written is "ProgramDescription".
        l.maxNameLength = 64;
        // Both texts at their longest, each character a reference, with room to spare.
        l.maxReferences = 4 * maxDescriptionLength;
        l.maxValueLength = maxDescriptionLength;
        return l;
    }();
    return limits;
}

juce::String StateDocument::programNameOf (const juce::XmlElement& document)
{
    if (document.hasAttribute (programNameAttribute))
        return boundedProgramName (document.getStringAttribute (programNameAttribute));

    return unnamedProgramName;
}

juce::String StateDocument::programDescriptionOf (const juce::XmlElement& document, const juce::String& programName)
{
    if (document.hasAttribute (programDescriptionAttribute))
        return boundedDescription (document.getStringAttribute (programDescriptionAttribute));

    // PresetsHandler::isSystemDescription passes a marker as the name to split this wording, so
    // changing it changes which descriptions count as system-written.
    return "Current settings are based on \"" + programName + "\".Click here to enter a description.";
}
