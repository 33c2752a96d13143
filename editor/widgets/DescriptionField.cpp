#include "editor/widgets/DescriptionField.h"

#include "engine/state/StateBlob.h"

DescriptionField::DescriptionField (const juce::String& name) : juce::TextEditor (name)
{
    // No more than a state keeps: typing and pasting stop there.
    setInputRestrictions (StateBlob::maxDescriptionLength);
}

void DescriptionField::focusGained (FocusChangeType cause)
{
    // JUCE hands the focus back to the field that has it when the window is told late that it
    // has the focus: nothing starts there, and the caret stays where the click put it.
    if (holdsFocus)
        return;
    holdsFocus = true;

    if (onFocusGained != nullptr)
        onFocusGained();

    juce::TextEditor::focusGained (cause);
}

void DescriptionField::focusLost (FocusChangeType cause)
{
    holdsFocus = false;
    juce::TextEditor::focusLost (cause);
}
