#include "engine/platform/SettingsShape.h"

#include <cmath>
#include <limits>
#include <set>

namespace
{
// What PropertiesFile names its elements and attributes.
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

// The standalone holder's keys for the device manager's element and the last state file, and that
// element's names.
constexpr const char* audioSetupKey = "audioSetup";
constexpr const char* lastStateFileKey = "lastStateFile";
constexpr const char* deviceSetupTag = "DEVICESETUP";
constexpr const char* midiInputTag = "MIDIINPUT";

enum class Kind
{
    text,
    name,
    sampleRate,
    bufferSize,
    channelMask
};

struct AttributeShape
{
    const char* name;
    Kind kind;
};

// A VALUE element's (PropertiesFile::saveAsXml).
constexpr AttributeShape valueAttributes[] = {
    { nameAttribute, Kind::text },
    { valueAttribute, Kind::text },
};

// The attributes AudioDeviceManager writes (updateXml) and reads (initialiseFromXML).
constexpr AttributeShape deviceSetupAttributes[] = {
    { "deviceType", Kind::name },
    { "audioOutputDeviceName", Kind::name },
    { "audioInputDeviceName", Kind::name },
    { "audioDeviceName", Kind::name },
    { "audioDeviceRate", Kind::sampleRate },
    { "audioDeviceBufferSize", Kind::bufferSize },
    { "audioDeviceInChans", Kind::channelMask },
    { "audioDeviceOutChans", Kind::channelMask },
    { "defaultMidiOutput", Kind::name },
    { "defaultMidiOutputDevice", Kind::name },
};

constexpr AttributeShape midiInputAttributes[] = {
    { "name", Kind::name },
    { "identifier", Kind::name },
};

bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

// Moves past a run of digits; false when there is none.
bool skipDigits (juce::String::CharPointerType& p) noexcept
{
    if (! isDigit (*p))
        return false;
    while (isDigit (*p))
        ++p;
    return true;
}

// A double as JUCE writes one ("48000.0", "1.0e6", "2.5e-6"): finite and not negative, as a device's
// rate is.
bool isSampleRate (const juce::String& text) noexcept
{
    if (text.length() > SettingsShape::maxNumberLength)
        return false;

    auto p = text.getCharPointer();
    if (! skipDigits (p))
        return false;
    if (*p == '.')
        if (! skipDigits (++p))
            return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        if (! skipDigits (p))
            return false;
    }
    return p.isEmpty() && std::isfinite (text.getDoubleValue());
}

// An int as JUCE writes one, read by String::getIntValue without overflow.
bool isBufferSize (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    return text.length() <= 10 && skipDigits (p) && p.isEmpty()
           && text.getLargeIntValue() <= std::numeric_limits<int>::max();
}

// BigInteger::toString (2): at least one digit.
bool isChannelMask (const juce::String& text) noexcept
{
    return text.isNotEmpty() && text.length() <= SettingsShape::maxChannelDigits && text.containsOnly ("01");
}

bool hasShape (const juce::String& value, Kind kind) noexcept
{
    switch (kind)
    {
        case Kind::text:
            return true;
        case Kind::name:
            return value.length() <= SettingsShape::maxNameLength;
        case Kind::sampleRate:
            return isSampleRate (value);
        case Kind::bufferSize:
            return isBufferSize (value);
        case Kind::channelMask:
            return isChannelMask (value);
    }
    return false;
}

// Each attribute one of the shapes, given once, with a value of its kind.
template <size_t numShapes>
bool hasAttributesOf (const juce::XmlElement& element, const AttributeShape (&shapes)[numShapes])
{
    bool given[numShapes] = {};
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& name = element.getAttributeName (i);
        size_t k = 0;
        while (k < numShapes && name != shapes[k].name)
            ++k;
        if (k == numShapes || given[k] || ! hasShape (element.getAttributeValue (i), shapes[k].kind))
            return false;
        given[k] = true;
    }
    return true;
}

// AudioDeviceManager::createStateXml's element: no text anywhere (after text, JUCE's one-line writer
// crashes), MIDI inputs its only children.
bool isDeviceSetup (const juce::XmlElement& setup)
{
    if (setup.getTagName() != deviceSetupTag || ! hasAttributesOf (setup, deviceSetupAttributes))
        return false;

    for (const auto* input : setup.getChildIterator())
        if (input->getTagName() != midiInputTag || input->getFirstChildElement() != nullptr
            || ! hasAttributesOf (*input, midiInputAttributes))
            return false;
    return true;
}

// Whether JUCE's parser may skip the character as white space (iswspace, in whatever locale).
bool mayBeWhiteSpace (juce::juce_wchar c) noexcept
{
    return c <= 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200b) || c == 0x2028
           || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// Whether JUCE's parser would start an element (or a comment or instruction) in the text: JUCE keeps
// such a value as XML.
bool mayBeParsedAsXml (const juce::String& text) noexcept
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (! mayBeWhiteSpace (*p))
            return *p == '<';
    return false;
}

// A VALUE element holding nothing: how JUCE writes the audio set-up when there is none.
bool isEmptyValue (const juce::XmlElement& value)
{
    return value.getFirstChildElement() == nullptr && value.getStringAttribute (valueAttribute).isEmpty();
}

// The device set-up of a VALUE element as PropertiesFile reads it: its one element, or its text
// parsed. Null for any other shape.
std::unique_ptr<juce::XmlElement> deviceSetupOf (const juce::XmlElement& value, const BoundedXml::Limits& limits)
{
    std::unique_ptr<juce::XmlElement> setup;
    if (const auto* element = value.getFirstChildElement())
    {
        setup = std::make_unique<juce::XmlElement> (*element);
    }
    else
    {
        // A value is parsed from a string, in one pass.
        auto valueLimits = limits;
        valueLimits.rootStartTagWithin = 0;
        const auto& text = value.getStringAttribute (valueAttribute);
        setup = BoundedXml::parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), valueLimits);
    }
    return setup != nullptr && isDeviceSetup (*setup) ? std::move (setup) : nullptr;
}

// A VALUE element as PropertiesFile writes one: a name, and either its text or one element.
bool isValueElement (const juce::XmlElement& value)
{
    if (value.getTagName() != valueTag || value.getStringAttribute (nameAttribute).isEmpty()
        || ! hasAttributesOf (value, valueAttributes))
        return false;

    const auto* child = value.getFirstChildElement();
    if (child == nullptr)
        return true;
    return ! child->isTextElement() && child->getNextElement() == nullptr && ! value.hasAttribute (valueAttribute);
}
} // namespace

std::unique_ptr<juce::XmlElement> SettingsShape::asJuceSavesIt (const juce::XmlElement& document,
                                                                const BoundedXml::Limits& limits)
{
    if (document.getTagName() != fileTag || document.getNumAttributes() != 0)
        return {};

    auto saved = std::make_unique<juce::XmlElement> (fileTag);
    std::set<juce::String> names;
    for (const auto* value : document.getChildIterator())
    {
        if (! isValueElement (*value))
            return {};

        const auto& name = value->getStringAttribute (nameAttribute);
        if (! names.insert (name).second)
            return {};

        auto* written = saved->createNewChildElement (valueTag);
        written->setAttribute (nameAttribute, name);

        // PropertiesFile::saveAsXml writes a value that parses as XML as its element, any other as text.
        if (name == audioSetupKey)
        {
            if (isEmptyValue (*value))
                written->setAttribute (valueAttribute, juce::String());
            else if (auto setup = deviceSetupOf (*value, limits))
                written->addChildElement (setup.release());
            else
                return {};
        }
        else
        {
            const auto& text = value->getStringAttribute (valueAttribute);
            if (value->getFirstChildElement() != nullptr || mayBeParsedAsXml (text)
                || (name == lastStateFileKey && text.length() > maxPathLength))
                return {};
            written->setAttribute (valueAttribute, text);
        }
    }
    return saved;
}
