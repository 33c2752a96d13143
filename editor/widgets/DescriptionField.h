#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's one-line description field. It also shows the help text of whatever is under the
// pointer, so the editor needs to know the moment the user clicks or tabs into it: anything typed
// from then on is a description, never an edit of a help text.
class DescriptionField : public juce::TextEditor
{
public:
    explicit DescriptionField (const juce::String& name);

    // Runs before the field reacts to the focus (and so before any key reaches it), once each
    // time the field gains it.
    std::function<void()> onFocusGained;

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    bool holdsFocus = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptionField)
};
