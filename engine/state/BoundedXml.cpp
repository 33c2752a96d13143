#include "engine/state/BoundedXml.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace
{
// Room after the text: JUCE's parser looks a few characters ahead, and inside a malformed character
// reference it steps over the terminating zero.
constexpr size_t roomAfterText = 16;

// The characters JUCE takes in tag and attribute names (ASCII only: a document of ours never has more).
bool isNameCharacter (unsigned char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == ':' || c == '.';
}

bool isSpace (unsigned char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit (unsigned char c) noexcept
{
    return c >= '0' && c <= '9';
}

int hexValue (unsigned char c) noexcept
{
    if (isDigit (c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase (const unsigned char* bytes, const char* lowerCase, size_t length) noexcept
{
    for (size_t i = 0; i < length; ++i)
        if ((bytes[i] >= 'A' && bytes[i] <= 'Z' ? bytes[i] + ('a' - 'A') : bytes[i]) != (unsigned char) lowerCase[i])
            return false;
    return true;
}

// What JUCE's writer may put in a reference: whatever its UTF-8 decoder makes of a String's bytes, which
// for bytes that are not UTF-8 (a Linux file name, text pasted from some programs) includes surrogates
// and values up to 22 bits. JUCE reads each back as the bytes it came from.
bool isCharacterAllowed (juce::uint32 codePoint) noexcept
{
    return codePoint >= 1 && codePoint <= 0x3fffff;
}

// One pass over the text; on success `prepared` holds what JUCE may parse.
class Walk
{
public:
    Walk (const char* textToWalk, size_t numBytes, const BoundedXml::Limits& walkLimits)
        : text (reinterpret_cast<const unsigned char*> (textToWalk)),
          size (numBytes),
          limits (walkLimits)
    {
    }

    std::optional<std::string> run()
    {
        if (text == nullptr || size > limits.maxBytes)
            return {};

        if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
            pos = copiedUpTo = 3;

        if (! skipProlog() || ! readElements())
            return {};

        prepared.reserve (pos - copiedUpTo + roomAfterText);
        prepared.append (reinterpret_cast<const char*> (text) + copiedUpTo, pos - copiedUpTo);
        prepared.append (roomAfterText, ' ');
        return std::move (prepared);
    }

private:
    bool at (const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        return size - pos >= length && std::memcmp (text + pos, literal, length) == 0;
    }

    bool skipSpaces() noexcept
    {
        const auto start = pos;
        while (pos < size && isSpace (text[pos]))
            ++pos;
        return pos > start;
    }

    // Moves past the next `terminator`; false when there is none, or the text before it is not UTF-8
    // (JUCE trusts lead bytes, and would step over the end).
    bool skipPast (const char* terminator) noexcept
    {
        while (! at (terminator))
            if (pos >= size || ! readCharacter())
                return false;
        pos += std::strlen (terminator);
        return true;
    }

    // Comments, which JUCE skips wherever white space may stand. "<!" of any other kind is a DTD or
    // worse, and "<?" a processing instruction, which JUCE skips as white space and then may rewind to.
    enum class Skipped
    {
        nothing,
        skipped,
        refused
    };

    Skipped skipComment() noexcept
    {
        if (at ("<!--"))
        {
            pos += 4;
            return skipPast ("-->") ? Skipped::skipped : Skipped::refused;
        }
        return at ("<!") || at ("<?") ? Skipped::refused : Skipped::nothing;
    }

    // JUCE writes its XML declaration first, and nothing else before the root but white space.
    bool skipProlog() noexcept
    {
        if (at ("<?xml") && size - pos > 5 && isSpace (text[pos + 5]) && ! skipPast ("?>"))
            return false;

        for (;;)
        {
            skipSpaces();
            const auto skipped = skipComment();
            if (skipped == Skipped::refused)
                return false;
            if (skipped == Skipped::nothing)
                return pos < size && text[pos] == '<';
        }
    }

    std::string_view readName() noexcept
    {
        const auto start = pos;
        while (pos < size && isNameCharacter (text[pos]))
            ++pos;
        return { reinterpret_cast<const char*> (text) + start, pos - start };
    }

    bool readCharacter() noexcept
    {
        const auto length = BoundedXml::validSequenceLength (text + pos, size - pos);
        if (length == 0 || text[pos] == 0)
            return false;
        pos += (size_t) length;
        return true;
    }

    // At '&': one of the five predefined entities (in any case, as JUCE compares them) or a
    // character reference.
    bool readReference() noexcept
    {
        if (++references > limits.maxReferences)
            return false;

        ++pos;
        if (pos < size && text[pos] == '#')
            return readCharacterReference();

        for (const auto* known : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            const auto length = std::strlen (known);
            if (size - pos >= length && equalsIgnoringCase (text + pos, known, length))
            {
                pos += length;
                return true;
            }
        }
        return false;
    }

    bool readCharacterReference() noexcept
    {
        ++pos;
        const bool hex = pos < size && (text[pos] == 'x' || text[pos] == 'X');
        if (hex)
            ++pos;

        juce::uint32 codePoint = 0;
        int digits = 0;
        for (; pos < size && text[pos] != ';'; ++pos)
        {
            const auto digit = hex ? hexValue (text[pos]) : (isDigit (text[pos]) ? text[pos] - '0' : -1);
            if (digit < 0 || ++digits > (hex ? 6 : 7))
                return false;
            codePoint = codePoint * (hex ? 16u : 10u) + (juce::uint32) digit;
        }

        if (pos >= size || digits == 0 || ! isCharacterAllowed (codePoint))
            return false;
        ++pos;
        return true;
    }

    // A name JUCE will keep in its pool: within the length, and one of few.
    bool countName (std::vector<std::string_view>& names, std::string_view name, int maxNames)
    {
        if ((int) name.size() > limits.maxNameLength)
            return false;
        for (const auto& known : names)
            if (known == name)
                return true;
        if ((int) names.size() >= maxNames)
            return false;
        names.push_back (name);
        return true;
    }

    bool countAttribute (std::string_view name)
    {
        return ++attributes <= limits.maxAttributes && countName (attributeNames, name, limits.maxAttributeNames);
    }

    // After the opening quote. A value longer than the limit loses its rest, up to the closing quote.
    bool readValue (unsigned char quote)
    {
        bool hasReference = false;
        for (int characters = 0;; ++characters)
        {
            if (hasReference && limits.maxReferencedValueLength > 0 && characters > limits.maxReferencedValueLength)
                return false;
            if (pos >= size)
                return false;
            if (text[pos] == quote)
            {
                ++pos;
                return true;
            }

            if (limits.maxValueLength > 0 && characters == limits.maxValueLength)
                return cutValue (quote);

            hasReference = hasReference || text[pos] == '&';
            if (! (text[pos] == '&' ? readReference() : readCharacter()))
                return false;
        }
    }

    bool cutValue (unsigned char quote)
    {
        const auto* closing = static_cast<const unsigned char*> (std::memchr (text + pos, quote, size - pos));
        if (closing == nullptr || std::memchr (text + pos, 0, (size_t) (closing - (text + pos))) != nullptr)
            return false;

        prepared.append (reinterpret_cast<const char*> (text) + copiedUpTo, pos - copiedUpTo);
        pos = copiedUpTo = (size_t) (closing - text);
        ++pos;
        return true;
    }

    // At '<' followed by a name: the tag and its attributes. Returns whether the element stays open.
    enum class Tag
    {
        open,
        empty,
        refused
    };

    Tag readStartTag()
    {
        ++pos;
        const auto name = readName();
        if (name.empty() || ++elements > limits.maxElements || (int) openElements.size() >= limits.maxDepth
            || ! countName (elementNames, name, limits.maxElementNames))
            return Tag::refused;

        for (;;)
        {
            skipSpaces();
            if (at ("/>"))
            {
                pos += 2;
                return Tag::empty;
            }
            if (at (">"))
            {
                ++pos;
                openElements.push_back (name);
                return Tag::open;
            }

            const auto attribute = readName();
            if (attribute.empty() || ! countAttribute (attribute))
                return Tag::refused;
            skipSpaces();
            if (! at ("="))
                return Tag::refused;
            ++pos;
            skipSpaces();
            if (pos >= size || (text[pos] != '"' && text[pos] != '\''))
                return Tag::refused;
            const auto quote = text[pos++];
            if (! readValue (quote))
                return Tag::refused;
        }
    }

    bool readEndTag()
    {
        pos += 2;
        const auto name = readName();
        skipSpaces();
        if (openElements.empty() || name != openElements.back() || ! at (">"))
            return false;
        ++pos;
        openElements.pop_back();
        return true;
    }

    // From the root's '<' to the end of the root element.
    bool readElements()
    {
        if (readStartTag() == Tag::refused || (limits.rootStartTagWithin > 0 && pos > limits.rootStartTagWithin))
            return false;

        while (! openElements.empty())
        {
            if (pos >= size)
                return false;

            if (text[pos] != '<')
            {
                if (! (text[pos] == '&' ? readReference() : readCharacter()))
                    return false;
            }
            else if (at ("</"))
            {
                if (! readEndTag())
                    return false;
            }
            else if (at ("<![CDATA["))
            {
                // JUCE makes an element of each section.
                pos += 9;
                if (++elements > limits.maxElements || ! skipPast ("]]>"))
                    return false;
            }
            else if (const auto skipped = skipComment(); skipped != Skipped::nothing)
            {
                if (skipped == Skipped::refused)
                    return false;
            }
            else if (readStartTag() == Tag::refused)
            {
                return false;
            }
        }

        return true;
    }

    const unsigned char* text;
    size_t size;
    const BoundedXml::Limits& limits;

    size_t pos = 0;
    size_t copiedUpTo = 0;
    std::string prepared;
    std::vector<std::string_view> openElements;
    std::vector<std::string_view> attributeNames;
    std::vector<std::string_view> elementNames;
    int elements = 0;
    int attributes = 0;
    int references = 0;
};
} // namespace

std::optional<std::string> BoundedXml::prepare (const char* text, size_t numBytes, const Limits& limits)
{
    return Walk (text, numBytes, limits).run();
}

std::unique_ptr<juce::XmlElement> BoundedXml::parse (const char* text, size_t numBytes, const Limits& limits)
{
    const auto prepared = prepare (text, numBytes, limits);
    if (! prepared)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (prepared->data(), (int) prepared->size()));
}

int BoundedXml::validSequenceLength (const juce::uint8* bytes, size_t available) noexcept
{
    if (available == 0)
        return 0;

    const auto lead = bytes[0];
    const int length = lead < 0x80 ? 1 : lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
    if (length == 0 || (size_t) length > available)
        return 0;

    juce::uint32 codePoint = length == 1 ? lead : (juce::uint32) (lead & (0x7f >> length));
    for (int k = 1; k < length; ++k)
    {
        if ((bytes[k] & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (juce::uint32) (bytes[k] & 0x3f);
    }

    if (length == 3 && (codePoint < 0x800 || (codePoint >= 0xd800 && codePoint <= 0xdfff)))
        return 0;
    if (length == 4 && (codePoint < 0x10000 || codePoint > 0x10ffff))
        return 0;

    return length;
}
