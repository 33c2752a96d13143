#include "editor/lookandfeel/KnobLookAndFeel.h"

#include "editor/EditorColours.h"

namespace
{
constexpr float valueBoxFontHeight = 12.0f;
} // namespace

juce::Label* KnobLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    styleValueBox (*label);
    return label;
}

void KnobLookAndFeel::styleValueBox (juce::Label& label)
{
    label.setColour (juce::Label::outlineColourId, EditorColours::mid);
    label.setColour (juce::Label::outlineWhenEditingColourId, EditorColours::mid);
    label.setColour (juce::Label::backgroundColourId, EditorColours::outline);
    label.setColour (juce::Label::backgroundWhenEditingColourId, EditorColours::outline);
    label.setFont (juce::Font (valueBoxFontHeight, juce::Font::plain));
}
