#include "engine/state/JucePrivateData.h"

#include <cstdint>
#include <cstring>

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

// Walks the bytes as juce::ValueTree::readFromStream and juce::var::readFromStream read them,
// refusing wherever they would trust a count, a size or a depth beyond the limits.
class Walk
{
public:
    Walk (const std::uint8_t* bytes, std::size_t size) noexcept : at (bytes), end (bytes + size) {}

    bool tree (int depth) noexcept
    {
        if (depth > JucePrivateData::maxDepth || ++trees > JucePrivateData::maxTrees)
            return false;

        // Neither an empty type nor an empty property name is ever written; JUCE's reader would
        // stop or lose its place at either.
        std::size_t typeLength = 0;
        int properties = 0;
        if (! string (typeLength) || typeLength == 0 || ! count (properties))
            return false;

        for (int i = 0; i < properties; ++i)
        {
            std::size_t nameLength = 0;
            if (! string (nameLength) || nameLength == 0 || ! var (depth))
                return false;
        }

        int children = 0;
        if (! count (children))
            return false;

        for (int i = 0; i < children; ++i)
            if (! tree (depth + 1))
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

    // A zero-terminated string; length without the zero.
    bool string (std::size_t& length) noexcept
    {
        const auto* zero = static_cast<const std::uint8_t*> (std::memchr (at, 0, left()));
        if (zero == nullptr)
            return false;
        length = (std::size_t) (zero - at);
        at = zero + 1;
        return true;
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
    bool count (int& value) noexcept
    {
        return compressedInt (value) && value >= 0 && value <= JucePrivateData::maxEntries
               && (std::size_t) value <= left();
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
            case doubleMarker:
                return skip (8);
            case boolTrueMarker:
            case boolFalseMarker:
                return true;
            case arrayMarker:
                return array (depth + 1);
            default:
                return skip ((std::size_t) numBytes - 1); // strings, binary data, unknown kinds
        }
    }

    bool array (int depth) noexcept
    {
        int elements = 0;
        if (depth > JucePrivateData::maxDepth || ! count (elements))
            return false;

        for (int i = 0; i < elements; ++i)
            if (! var (depth))
                return false;

        return true;
    }

    const std::uint8_t* at;
    const std::uint8_t* const end;
    int trees = 0;
};
} // namespace

bool JucePrivateData::isReadable (const void* data, std::size_t size) noexcept
{
    if (data == nullptr || size == 0 || size > maxBytes)
        return false;

    return Walk (static_cast<const std::uint8_t*> (data), size).tree (1);
}
