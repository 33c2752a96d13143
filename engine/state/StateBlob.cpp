#include "engine/state/StateBlob.h"

#include <cmath>

namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!"
constexpr int headerBytes = 8;

const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// Malformed sequences become U+FFFD: JUCE's string iteration trusts lead bytes and would step
// past the end of the text. The text ends at the first zero byte.
std::string decodeUtf8 (const juce::uint8* bytes, int numBytes)
{
    std::string text;
    text.reserve ((size_t) numBytes);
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
    auto xml = BoundedXml::parse (text.data(), text.size(), documentLimits());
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

juce::String StateBlob::boundedProgramName (const juce::String& name)
{
    const auto marked = name.endsWithChar ('*');
    if (name.length() - (marked ? 1 : 0) <= maxProgramNameLength)
        return name;

    return name.substring (0, maxProgramNameLength) + (marked ? "*" : "");
}

juce::String StateBlob::boundedDescription (const juce::String& text)
{
    return text.length() <= maxDescriptionLength ? text : text.substring (0, maxDescriptionLength);
}

const BoundedXml::Limits& StateBlob::documentLimits()
{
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

juce::String StateBlob::programNameOf (const juce::XmlElement& document)
{
    if (document.hasAttribute (programNameAttribute))
        return boundedProgramName (document.getStringAttribute (programNameAttribute));

    return unnamedProgramName;
}

juce::String StateBlob::programDescriptionOf (const juce::XmlElement& document, const juce::String& programName)
{
    if (document.hasAttribute (programDescriptionAttribute))
        return boundedDescription (document.getStringAttribute (programDescriptionAttribute));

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
