/*
 * Draws diagonal strokes in the resize corner and leaves button backgrounds empty.
 */
#include "editor/lookandfeel/MyResizerLookAndFeel.h"

#include "editor/EditorColours.h"

namespace
{
constexpr float strokeThicknessRatio = 0.075f;
constexpr float strokeStep = 0.3f;
} // namespace

void MyResizerLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    const auto width = (float) w;
    const auto height = (float) h;

    g.setColour (EditorColours::resizer);
    // The thickness is 7.5% of the shorter side, so a 16 px corner gives 1.2 px.
    const auto thickness = juce::jmin (width, height) * strokeThicknessRatio;

    // 0, 0.3, 0.6 and 0.9 (in float): one stroke across the corner, three shorter ones below it.
    for (float c = 0.0f; c < 1.0f; c += strokeStep)
        g.drawLine (width * c, height + 1.0f, width + 1.0f, height * c, thickness);
}

// The body is empty, so a button drawn with this look shows no background.
void MyResizerLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}
