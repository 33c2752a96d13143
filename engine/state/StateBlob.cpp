#include "engine/state/StateBlob.h"

#include <cmath>

namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!"
constexpr int headerBytes = 8;

const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// Length of the well-formed UTF-8 sequence at bytes[0] (shortest form, no surrogate, at most
// U+10FFFF), or 0.
int validSequenceLength (const juce::uint8* bytes, int available)
{
    const auto lead = bytes[0];
    const int length = lead < 0x80 ? 1 : lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
    if (length == 0 || length > available)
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

// Malformed sequences become U+FFFD: JUCE's string iteration trusts lead bytes and would step
// past the end of the text. The text ends at the first zero byte.
juce::String decodeUtf8 (const juce::uint8* bytes, int numBytes)
{
    juce::MemoryOutputStream out ((size_t) numBytes + 1);
    for (int i = 0; i < numBytes && bytes[i] != 0;)
    {
        if (const auto length = validSequenceLength (bytes + i, numBytes - i))
        {
            out.write (bytes + i, (size_t) length);
            i += length;
        }
        else
        {
            out.write ("\xef\xbf\xbd", 3);
            ++i;
        }
    }

    return juce::String::fromUTF8 (static_cast<const char*> (out.getData()), (int) out.getDataSize());
}

bool isSafeToParse (const juce::String& text)
{
    // Our documents never carry a DTD; JUCE would expand its entities without limit.
    if (text.contains ("<!DOCTYPE"))
        return false;

    int openings = 0;
    int equalsSigns = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '<' && ++openings > StateBlob::maxTagOpenings)
            return false;
        if (c == '=' && ++equalsSigns > StateBlob::maxEqualsSigns)
            return false;
    }

    return true;
}

const juce::XmlElement* findEntry (const juce::XmlElement& document, const juce::String& parameterID)
{
    for (auto* child : document.getChildIterator())
        if (child->getStringAttribute (idProperty) == parameterID)
            return child;

    return nullptr;
}

// The order the parameter state keeps its entries in, so a loaded state saves like a fresh one.
juce::StringArray parameterIDsInTreeOrder (juce::AudioProcessorValueTreeState& parameters)
{
    juce::StringArray ids;
    const auto current = parameters.copyState();
    for (const auto& child : current)
    {
        const auto id = child.getProperty (idProperty).toString();
        if (parameters.getParameter (id) != nullptr)
            ids.addIfNotAlreadyThere (id);
    }

    for (auto* p : parameters.processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (parameters.getParameter (parameter->getParameterID()) == parameter)
                ids.addIfNotAlreadyThere (parameter->getParameterID());

    return ids;
}

float loadedValue (const juce::RangedAudioParameter& parameter, const juce::XmlElement* entry)
{
    const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    if (entry == nullptr || ! entry->hasAttribute (valueProperty))
        return defaultValue;

    const auto value = entry->getStringAttribute (valueProperty).getDoubleValue();
    if (! std::isfinite (value))
        return defaultValue;

    const auto& range = parameter.getNormalisableRange();
    const auto clamped = (float) juce::jlimit ((double) range.start, (double) range.end, value);
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (clamped));
}
} // namespace

const juce::Identifier& StateBlob::parameterStateType()
{
    static const juce::Identifier type { "VandrelParameters" };
    return type;
}

void StateBlob::write (const juce::ValueTree& parameterState, const juce::String& programName,
                       const juce::String& programDescription, juce::MemoryBlock& destination)
{
    auto xml = parameterState.createXml();
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (parameterStateType());

    xml->removeAllAttributes();
    xml->setAttribute (programNameAttribute, programName);
    xml->setAttribute (programDescriptionAttribute, programDescription);
    juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

std::unique_ptr<juce::XmlElement> StateBlob::read (const void* data, int sizeInBytes, const juce::Identifier& rootType)
{
    if (data == nullptr || sizeInBytes <= headerBytes || sizeInBytes > maxBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return {};

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    const auto text = decodeUtf8 (reinterpret_cast<const juce::uint8*> (bytes) + headerBytes,
                                  juce::jmin (sizeInBytes - headerBytes, (int) length));
    if (! isSafeToParse (text))
        return {};

    auto xml = juce::parseXML (text);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootType.toString()))
        return {};

    return xml;
}

juce::ValueTree StateBlob::buildParameterState (const juce::XmlElement& document,
                                                juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree state (parameterStateType());

    for (const auto& id : parameterIDsInTreeOrder (parameters))
    {
        juce::ValueTree entry (paramType);
        entry.setProperty (idProperty, id, nullptr);
        entry.setProperty (valueProperty, loadedValue (*parameters.getParameter (id), findEntry (document, id)),
                           nullptr);
        state.appendChild (entry, nullptr);
    }

    return state;
}

void StateBlob::applyParameters (const juce::XmlElement& document, juce::AudioProcessorValueTreeState& parameters)
{
    parameters.replaceState (buildParameterState (document, parameters));
}

juce::String StateBlob::programNameOf (const juce::XmlElement& document)
{
    if (document.hasAttribute (programNameAttribute))
        return document.getStringAttribute (programNameAttribute);

    return unnamedProgramName;
}

juce::String StateBlob::programDescriptionOf (const juce::XmlElement& document, const juce::String& programName)
{
    if (document.hasAttribute (programDescriptionAttribute))
        return document.getStringAttribute (programDescriptionAttribute);

    return "Current settings are based on \"" + programName + "\".Click here to enter a description.";
}

float StateBlob::currentValue (const juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID)
{
    if (auto* value = parameters.getRawParameterValue (parameterID))
        return value->load();

    return 0.0f;
}

void StateBlob::setValueWithGesture (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID,
                                     float value)
{
    if (auto* parameter = parameters.getParameter (parameterID))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}
