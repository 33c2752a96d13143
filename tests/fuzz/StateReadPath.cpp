/*
 * Reads a state blob the way the state reader does. It checks an eight-byte header holding a magic
 * word and a little-endian length, then decodes up to that many following bytes as UTF-8. The
 * result goes through the bounded XML walk under fixed limits, and only then to JUCE's parser via
 * FuzzChecks. documentLimits builds its limits once, and every call to read shares them.
 */
#include "StateReadPath.h"

#include "FuzzChecks.h"

namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!"
constexpr int headerBytes = 8;

// Malformed sequences become U+FFFD; the text ends at the first zero byte.
std::string decodeUtf8 (const juce::uint8* bytes, int numBytes)
{
    std::string text;
    text.reserve ((size_t) numBytes);
    for (int i = 0; i < numBytes && bytes[i] != 0;)
    {
        // A zero length means no valid sequence starts at i within what remains, so that byte
        // alone becomes one replacement; each pass advances at least one byte.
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

const BoundedXml::Limits& StateReadPath::documentLimits()
{
    // The lambda runs only on the first call, and later calls return the same object.
    static const auto limits = [] {
        BoundedXml::Limits l;
        l.maxBytes = (size_t) maxBytes;
        l.maxDepth = 8;
        l.maxElements = 512;
        l.maxAttributes = 1024;
        l.maxAttributeNames = 32;
        l.maxReferences = 4 * maxDescriptionLength;
        l.maxValueLength = maxDescriptionLength;
        return l;
    }();
    return limits;
}

std::unique_ptr<juce::XmlElement> StateReadPath::read (const void* data, int sizeInBytes)
{
    // A blob must carry at least one byte past the header and at most maxBytes (1 MiB) in all.
    if (data == nullptr || sizeInBytes <= headerBytes || sizeInBytes > maxBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return {};

    // The length is read as signed, so a stored value with the top bit set turns negative and is
    // rejected below.
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    // Decoding stops at the shorter of the stored length and the bytes present: with 20 bytes and
    // a stored length of 100, 12 bytes are decoded.
    const auto text = decodeUtf8 (reinterpret_cast<const juce::uint8*> (bytes) + headerBytes,
                                  juce::jmin (sizeInBytes - headerBytes, (int) length));
    const auto prepared = BoundedXml::prepare (text.data(), text.size(), documentLimits());
    if (! prepared)
        return {};

    return FuzzChecks::parseAccepted (*prepared, text.size());
}
