#pragma once

#include "editor/lookandfeel/KnobLookAndFeel.h"

// The main editor's look: flat round knobs drawn lit or dim, square tick boxes, flat buttons and
// the shared dark value boxes.
class MyLookAndFeel : public KnobLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Grey or blue, lit or dim.
    static juce::Colour knobFaceColour (bool lit, bool accent) noexcept;

    // A knob that is not one of ours has no lit/dim state of its own and is drawn lit.
    static bool isKnobLit (const juce::Slider&) noexcept;
    static bool isKnobAccent (const juce::Slider&) noexcept;

    // Buttons narrower than this are the small round "More settings" kind.
    static constexpr int smallButtonWidth = 22;
};
