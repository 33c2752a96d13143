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
//
// A host's window can also take the window system's focus back just after the click (Ardour's
// plug-in window does under a window manager: its own activation races JUCE's grab of the focus),
// and the keys meant for the field go to the host's shortcuts. So for a short while after a click
// into a text field, a window that has lost the focus while the pointer stays on that field takes
// the focus back, once, and gives it to the field.
class WindowFocusMemory : private juce::MouseListener, private juce::Timer
{
public:
    // Follows every click inside the root.
    explicit WindowFocusMemory (juce::Component& root);
    ~WindowFocusMemory() override;

    WindowFocusMemory (const WindowFocusMemory&) = delete;
    WindowFocusMemory& operator= (const WindowFocusMemory&) = delete;

    // For the root's focusOfChildComponentChanged, and after each click.
    void update();

    // How long after a click into a text field the window may take the focus back. A host takes
    // it within milliseconds of the click; a user turns to another window by keyboard later.
    static constexpr int takeBackPeriodMs = 500;

private:
    // A text editor takes the focus as the button goes down, a value box opens its text field
    // as it goes up.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;
    void stopWatching();

    juce::Component* textFieldAround (juce::Component* component) const;
    void takeFocusBack (juce::Component& field);

    juce::Component& root;
    juce::Component::SafePointer<juce::Component> clickedField;
    juce::uint32 clickedAtMs = 0;
};
