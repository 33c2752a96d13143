#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the looks of the main editor and of the advanced panel share: their knobs' value boxes,
// grey-framed black boxes in small type.
class KnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Label* createSliderTextBox (juce::Slider&) override;

    static void styleValueBox (juce::Label&);
};
