#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor window's own look: four diagonal strokes in the resize corner, and a scale button
// that shows only its text.
class MyResizerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
