#include "editor/widgets/DescriptionField.h"

DescriptionField::DescriptionField (const juce::String& name) : juce::TextEditor (name)
{
}

void DescriptionField::focusGained (FocusChangeType cause)
{
    if (onFocusGained != nullptr)
        onFocusGained();

    juce::TextEditor::focusGained (cause);
}
