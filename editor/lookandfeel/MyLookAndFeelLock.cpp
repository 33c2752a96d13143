/*
 * Draws the lock toggle as a ring around a letter. The ticked and unticked states differ only in
 * fill and colours.
 */
#include "editor/lookandfeel/MyLookAndFeelLock.h"

#include "editor/EditorColours.h"

namespace
{
constexpr float ringInset = 0.5f;
constexpr float ringThickness = 1.0f;
constexpr float letterHeight = 10.0f;
} // namespace

void MyLookAndFeelLock::drawTickBox (juce::Graphics& g, juce::Component& component, float, float, float, float,
                                     bool ticked, bool, bool, bool)
{
    const auto width = (float) component.getWidth();
    const auto height = (float) component.getHeight();
    // A 0.5 inset with a 1 px stroke puts the ring's outer edge on the component's edge.
    const juce::Rectangle<float> ring (ringInset, ringInset, width - 2.0f * ringInset, height - 2.0f * ringInset);

    if (ticked)
    {
        // The dim fill goes down first, so that the lit ring and letter are drawn over it.
        g.setColour (EditorColours::dim);
        g.fillEllipse (ring);
    }

    g.setColour (ticked ? EditorColours::lit : EditorColours::dim);
    g.drawEllipse (ring, ringThickness);

    g.setColour (ticked ? EditorColours::lit : EditorColours::lockLetterOff);
    g.setFont (letterHeight);
    // The box is rounded to whole pixels, and the last argument lets JUCE shorten the text with an
    // ellipsis if it does not fit.
    g.drawText ("L", juce::Rectangle<int> (juce::roundToInt (width), juce::roundToInt (height)),
                juce::Justification::centred, true);
}
