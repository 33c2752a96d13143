#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The menu bar's look: buttons without a face until pressed, and a black pop-up menu.
class MyLookAndFeelMenu : public juce::LookAndFeel_V4
{
public:
    MyLookAndFeelMenu();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
