#include "editor/lookandfeel/KnobLookAndFeel.h"

#include "editor/EditorColours.h"

namespace
{
constexpr float valueBoxFontHeight = 12.0f;

// JUCE's text field selects the word under a double click: of "0.250" only "250", and "0.3" typed
// over it left "0.0.3". A value box holds one value, so a double click selects all of it.
struct WholeTextOnDoubleClick final : juce::MouseListener
{
    void mouseDoubleClick (const juce::MouseEvent& event) override
    {
        if (auto* text = dynamic_cast<juce::TextEditor*> (event.eventComponent))
            text->selectAll();
    }
};

// Called after the field's own handler; it holds nothing, so one serves every field.
void selectWholeTextOnDoubleClick (juce::TextEditor& text)
{
    static WholeTextOnDoubleClick listener;
    text.addMouseListener (&listener, false);
}
} // namespace

juce::Label* KnobLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    styleValueBox (*label);
    label->onEditorShow = [label] {
        if (auto* text = label->getCurrentTextEditor())
            selectWholeTextOnDoubleClick (*text);
    };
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
