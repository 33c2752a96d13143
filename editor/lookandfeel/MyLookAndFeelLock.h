#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dry/wet lock toggle: a small ring with the letter "L", filled and bright while locked.
class MyLookAndFeelLock : public juce::LookAndFeel_V4
{
public:
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
