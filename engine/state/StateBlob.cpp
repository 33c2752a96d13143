/*
 * Converts between the processor's parameter tree and the XML state document. Writing strips the
 * tree's root attributes and stores the program name and description there before serialising.
 * Reading rebuilds a complete tree with one entry per parameter, in the current tree order, so a
 * partial document still yields every parameter. The other helpers read a value in its own units
 * or set one as a host gesture.
 */
#include "engine/state/StateBlob.h"

#include <cmath>

namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// Linear search over every child, whatever its tag. The first child with the id wins, and later
// duplicates are ignored.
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

    // Parameters of the processor missing from the tree are appended after the tree's own ids. The
    // identity check skips a parameter whose id this tree maps to a different object.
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
    // The value is clamped in real units, then passed through 0..1 so that the parameter's
    // convertFrom0to1 snaps it to a legal value. Example: with range 0 to 10 and interval 1, a
    // stored "13.6" gives 10 and a stored "3.4" gives 3.
    const auto clamped = (float) juce::jlimit ((double) range.start, (double) range.end, value);
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (clamped));
}
} // namespace

void StateBlob::write (const juce::ValueTree& parameterState, const juce::String& programName,
                       const juce::String& programDescription, juce::MemoryBlock& destination)
{
    auto xml = parameterState.createXml();
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (parameterStateType());

    // Whatever attributes the tree's root carried are dropped, so the root holds only the name and
    // the description.
    xml->removeAllAttributes();
    xml->setAttribute (programNameAttribute, programName);
    xml->setAttribute (programDescriptionAttribute, programDescription);
    juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

juce::ValueTree StateBlob::buildParameterState (const juce::XmlElement& document,
                                                juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree state (parameterStateType());

    for (const auto& id : parameterIDsInTreeOrder (parameters))
    {
        juce::ValueTree entry (paramType);
        entry.setProperty (idProperty, id, nullptr);
        // Dereferenced unchecked: parameterIDsInTreeOrder returns only ids that getParameter
        // finds.
        entry.setProperty (valueProperty, loadedValue (*parameters.getParameter (id), findEntry (document, id)),
                           nullptr);
        state.appendChild (entry, nullptr);
    }

    return state;
}

void StateBlob::applyParameters (const juce::XmlElement& document, juce::AudioProcessorValueTreeState& parameters)
{
    // The whole tree is replaced, so a parameter absent from the document returns to its default
    // rather than keeping its current value.
    parameters.replaceState (buildParameterState (document, parameters));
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
        // setValueNotifyingHost takes a normalised value. On a linear range of 20 to 20000, 10010
        // becomes 0.5.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}
