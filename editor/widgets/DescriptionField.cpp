#include "editor/widgets/DescriptionField.h"

#include "engine/state/StateBlob.h"

DescriptionField::DescriptionField (const juce::String& name) : juce::TextEditor (name)
{
    // No more than a state keeps: typing and pasting stop there.
    setInputRestrictions (StateBlob::maxDescriptionLength);
}

void DescriptionField::focusGained (FocusChangeType cause)
{
    if (onFocusGained != nullptr)
        onFocusGained();

    juce::TextEditor::focusGained (cause);
}
