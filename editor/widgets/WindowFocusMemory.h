#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the keyboard focus where the user put it when the window is told late that it has the
// focus. JUCE then gives the focus back to the component that had it when the window last lost
// it (ComponentPeer::handleFocusGain). Under a window manager, the focus-in of a click that
// activates the window arrives after the click has put the focus into a text field, and JUCE
// moved it back: to the description, while a knob's value box, modal as it is edited, dropped
// every key. This points JUCE's memory at the component inside the root that has the focus after
// each click and each change of focus, and at nothing when the focus left while the window kept
// it; it leaves the memory alone when the window itself lost the focus.
class WindowFocusMemory : private juce::MouseListener
{
public:
    // Follows every click inside the root.
    explicit WindowFocusMemory (juce::Component& root);
    ~WindowFocusMemory() override;

    WindowFocusMemory (const WindowFocusMemory&) = delete;
    WindowFocusMemory& operator= (const WindowFocusMemory&) = delete;

    // For the root's focusOfChildComponentChanged, and after each click.
    void update();

private:
    // A text editor takes the focus as the button goes down, a value box opens its text field
    // as it goes up.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Component& root;
};
