/*
 * Draws the main editor's buttons, tick boxes and rotary knobs. Wide buttons and tick boxes share
 * the framed-box helper, while small buttons are a circle that shows an overlay only while
 * pressed. Knobs combine KnobGeometry with a face colour chosen from the slider's lit and accent
 * state. Both states come only from MySlider: any other slider is drawn lit and without accent.
 */
#include "editor/lookandfeel/MyLookAndFeel.h"

#include "editor/EditorColours.h"
#include "editor/lookandfeel/KnobGeometry.h"
#include "editor/widgets/MySlider.h"

namespace
{
constexpr float outlineThickness = 2.5f;

// A face inset by half the outline, then the black outline drawn inside the bounds over its edge.
void drawFramedBox (juce::Graphics& g, float width, float height, juce::Colour face)
{
    // For example, a 40 × 20 box gets its face at (1.25, 1.25) with size 37.5 × 17.5.
    const auto half = outlineThickness / 2.0f;
    g.setColour (face);
    g.fillRect (juce::Rectangle<float> (half, half, width - outlineThickness, height - outlineThickness));
    g.setColour (EditorColours::outline);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, width, height), outlineThickness);
}
} // namespace

void MyLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                          bool shouldDrawButtonAsDown)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    // The width is compared in whole pixels, so a 21 px button is the round kind and a 22 px
    // button is framed.
    if (button.getWidth() < smallButtonWidth)
    {
        // When not pressed, the circle is transparent, so only what lies behind it shows.
        g.setColour (shouldDrawButtonAsDown ? EditorColours::pressedOverlay : juce::Colours::transparentWhite);
        g.fillEllipse (0.0f, 0.0f, width, height);
        return;
    }

    drawFramedBox (g, width, height, shouldDrawButtonAsDown ? EditorColours::lit : EditorColours::mid);
}

void MyLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float, float, float, float, bool ticked,
                                 bool, bool, bool)
{
    drawFramedBox (g, (float) component.getWidth(), (float) component.getHeight(),
                   ticked ? EditorColours::lit : EditorColours::dim);
}

void MyLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPosProportional,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knob = KnobGeometry::forArea ((float) width, (float) height);

    // The face is filled first so that the outline drawn next covers its edge.
    g.setColour (knobFaceColour (isKnobLit (slider), isKnobAccent (slider)));
    g.fillEllipse (knob.square());

    g.setColour (EditorColours::outline);
    g.drawEllipse (knob.square(), outlineThickness);

    const auto angle = KnobGeometry::angleFor (sliderPosProportional, rotaryStartAngle, rotaryEndAngle);
    // The pointer width follows the area's width, not the knob's radius.
    g.fillPath (knob.pointer (angle, KnobGeometry::pointerWidthFor ((float) width)));
}

juce::Colour MyLookAndFeel::knobFaceColour (bool lit, bool accent) noexcept
{
    // Accent takes priority over the grey faces, which gives four face colours in all.
    if (accent)
        return lit ? EditorColours::accentLit : EditorColours::accentDim;
    return lit ? EditorColours::lit : EditorColours::dim;
}

bool MyLookAndFeel::isKnobLit (const juce::Slider& slider) noexcept
{
    const auto* knob = dynamic_cast<const MySlider*> (&slider);
    // A failed cast yields null, which counts as lit.
    return knob == nullptr || knob->isActive();
}

bool MyLookAndFeel::isKnobAccent (const juce::Slider& slider) noexcept
{
    const auto* knob = dynamic_cast<const MySlider*> (&slider);
    // A slider that is not a MySlider is never drawn with the accent colour.
    return knob != nullptr && knob->accent;
}
