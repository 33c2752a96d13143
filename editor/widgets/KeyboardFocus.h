#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

// In a DAW the keys belong to the host (Space is its transport key) unless the user types into a
// text field. A button, switch or knob that took the keyboard focus on a click would turn Return
// into a click of its own, and JUCE hands the focus to the first control that takes it whenever
// nothing in particular is to have it (a click on a spot that takes none, a value box closing, the
// window activated). So only text fields take the focus, and only where the user clicks or tabs.
namespace KeyboardFocus
{
// A text editor, or a label the user can edit (a knob's value box).
bool takesText (const juce::Component& component);

// The component and everything inside it that takes no text neither take the keyboard focus
// nor move it when clicked. Text fields keep JUCE's behaviour, and so does what lies inside them.
void leaveToTextFields (juce::Component& root);

// For an editor that is a keyboard focus container: Tab moves between its text fields as usual,
// but JUCE finds no component in it to focus on its own.
std::unique_ptr<juce::ComponentTraverser> traverserWithoutDefault();
} // namespace KeyboardFocus
