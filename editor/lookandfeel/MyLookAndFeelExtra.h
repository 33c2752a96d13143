#pragma once

#include "editor/lookandfeel/KnobLookAndFeel.h"

// The advanced panel's look: outline knobs with a value pie and round tick boxes, all mid grey,
// and the shared dark value boxes.
class MyLookAndFeelExtra : public KnobLookAndFeel
{
public:
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    float outlineWidth = 1.5f; // the knob's ring and the tick box's ring
    float dotInset = 1.5f; // gap between the tick box's ring and its dot
};
