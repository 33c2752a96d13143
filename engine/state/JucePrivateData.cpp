#include "engine/state/JucePrivateData.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/state/BoundedXml.h"

namespace
{
// Markers of juce::var's binary form.
enum VarMarker : std::uint8_t
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8
};

// Whether every byte belongs to a well-formed UTF-8 sequence: JUCE's string functions trust lead
// bytes and read past the end of a string that is not.
bool isUtf8 (const std::uint8_t* bytes, std::size_t size) noexcept
{
    for (std::size_t i = 0; i < size;)
    {
        const auto length = BoundedXml::validSequenceLength (bytes + i, size - i);
        if (length == 0)
            return false;
        i += (std::size_t) length;
    }
    return true;
}

// Walks the bytes as juce::ValueTree::readFromStream and juce::var::readFromStream read them,
// refusing any tree but the wrapper's, wherever they would trust a count, a size or a depth beyond the
// limits, and whatever JUCE never writes and would then read badly: text that is not UTF-8, a property
// name given twice in one tree (JUCE compares the two values, undefined for some), a number that is
// not finite.
class Walk
{
public:
    Walk (const std::uint8_t* bytes, std::size_t size) noexcept : at (bytes), end (bytes + size) {}

    enum Depth
    {
        wrapperTreeDepth = 1,
        childDepth = 2
    };

    // The wrapper's tree: its type, its properties, children without children of their own.
    bool wrapperTree() noexcept
    {
        const auto* type = at;
        int children = 0;
        if (! name() || std::strcmp (reinterpret_cast<const char*> (type), JucePrivateData::treeType) != 0
            || ! properties (wrapperTreeDepth) || ! count (children, JucePrivateData::maxChildren))
            return false;

        for (int i = 0; i < children; ++i)
            if (! child())
                return false;

        return true;
    }

private:
    std::size_t left() const noexcept { return (std::size_t) (end - at); }

    bool skip (std::size_t bytes) noexcept
    {
        if (bytes > left())
            return false;
        at += bytes;
        return true;
    }

    bool child() noexcept
    {
        int children = 0;
        return name() && properties (childDepth) && count (children, 0);
    }

    bool properties (int depth) noexcept
    {
        int numProperties = 0;
        if (! count (numProperties, JucePrivateData::maxProperties))
            return false;

        const std::uint8_t* names[JucePrivateData::maxProperties];
        for (int i = 0; i < numProperties; ++i)
        {
            names[i] = at;
            if (! name() || isGivenBefore (names, i) || ! var (depth))
                return false;
        }

        return true;
    }

    // A type or property name. Never empty in what JUCE writes: its reader would stop or lose its place
    // at one. Each counts, as JUCE pools each.
    bool name() noexcept
    {
        std::size_t length = 0;
        return string (length) && length != 0 && ++numNames <= JucePrivateData::maxNames;
    }

    // A zero-terminated UTF-8 string; length without the zero.
    bool string (std::size_t& length) noexcept
    {
        const auto* zero = static_cast<const std::uint8_t*> (std::memchr (at, 0, left()));
        if (zero == nullptr || ! isUtf8 (at, (std::size_t) (zero - at)))
            return false;
        length = (std::size_t) (zero - at);
        at = zero + 1;
        return true;
    }

    // Whether names[count], a zero-terminated string, equals one of the names before it.
    static bool isGivenBefore (const std::uint8_t* const* names, int count) noexcept
    {
        const auto* name = reinterpret_cast<const char*> (names[count]);
        for (int i = 0; i < count; ++i)
            if (std::strcmp (reinterpret_cast<const char*> (names[i]), name) == 0)
                return true;
        return false;
    }

    // juce::OutputStream::writeDouble: the bits, little-endian.
    bool finiteDouble() noexcept
    {
        if (left() < 8)
            return false;
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= (std::uint64_t) at[k] << (8 * k);
        at += 8;
        double value = 0.0;
        std::memcpy (&value, &bits, sizeof (value));
        return std::isfinite (value);
    }

    // juce::OutputStream::writeCompressedInt: a byte holding the sign and the number of bytes
    // (at most 4) that follow, little-endian.
    bool compressedInt (int& value) noexcept
    {
        if (left() < 1)
            return false;
        const auto head = *at++;
        const int numBytes = head & 0x7f;
        if (numBytes > 4 || (std::size_t) numBytes > left())
            return false;

        std::uint32_t magnitude = 0;
        for (int k = 0; k < numBytes; ++k)
            magnitude |= (std::uint32_t) at[k] << (8 * k);
        at += numBytes;

        if (magnitude > INT32_MAX)
            return false;
        value = (head & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
        return true;
    }

    // Entries of one node: each takes at least one byte of what is left.
    bool count (int& value, int max) noexcept
    {
        return compressedInt (value) && value >= 0 && value <= max && (std::size_t) value <= left();
    }

    bool var (int depth) noexcept
    {
        int numBytes = 0;
        if (! compressedInt (numBytes) || numBytes < 0 || (std::size_t) numBytes > left())
            return false;
        if (numBytes == 0)
            return true; // an empty var

        const auto marker = *at++;
        switch (marker)
        {
            case intMarker:
                return skip (4);
            case int64Marker:
                return skip (8);
            case doubleMarker:
                return finiteDouble();
            case stringMarker:
                return isUtf8 (at, (std::size_t) numBytes - 1) && skip ((std::size_t) numBytes - 1);
            case boolTrueMarker:
            case boolFalseMarker:
                return true;
            case arrayMarker:
                return array (depth + 1);
            default:
                return skip ((std::size_t) numBytes - 1); // binary data, unknown kinds
        }
    }

    bool array (int depth) noexcept
    {
        int elements = 0;
        if (depth > JucePrivateData::maxDepth || ! count (elements, JucePrivateData::maxArrayElements))
            return false;

        for (int i = 0; i < elements; ++i)
            if (! var (depth))
                return false;

        return true;
    }

    const std::uint8_t* at;
    const std::uint8_t* const end;
    int numNames = 0;
};
} // namespace

bool JucePrivateData::isReadable (const void* data, std::size_t size) noexcept
{
    if (data == nullptr || size == 0 || size > maxBytes)
        return false;

    return Walk (static_cast<const std::uint8_t*> (data), size).wrapperTree();
}
