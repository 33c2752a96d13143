#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Widgets set up the way the editor sets them up, for tests that draw or drive them.
namespace EditorWidgets
{
// A rotary knob without a value box, range 0..maximum, its arc (a multiple of pi) centred on
// twelve o'clock.
inline void setUpKnob (juce::Slider& knob, int width, int height, float arc = 1.5f, double maximum = 10.0)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    knob.setRange (0.0, maximum, 0.0);
    knob.setRotaryParameters ((2.0f - arc / 2.0f) * pi, (2.0f + arc / 2.0f) * pi, true);
    knob.setSize (width, height);
}

// A toggle or button without text, on or off.
inline void setUpButton (juce::Button& button, int width, int height, bool on)
{
    button.setButtonText ({});
    button.setSize (width, height);
    button.setToggleState (on, juce::dontSendNotification);
}
} // namespace EditorWidgets
