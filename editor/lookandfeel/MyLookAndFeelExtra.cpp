/*
 * Draws the advanced panel's round tick boxes and outline knobs, all in the one mid grey set
 * before drawing. Both rings take their stroke from outlineWidth. The knob's pie grows from the
 * start angle to the angle of the value.
 */
#include "editor/lookandfeel/MyLookAndFeelExtra.h"

#include "editor/EditorColours.h"
#include "editor/lookandfeel/KnobGeometry.h"

void MyLookAndFeelExtra::drawTickBox (juce::Graphics& g, juce::Component& component, float, float, float, float,
                                      bool ticked, bool, bool, bool)
{
    const auto width = (float) component.getWidth();
    const auto height = (float) component.getHeight();
    // The ring is shrunk by half the stroke so that the stroke stays inside the component; a 16 px
    // box gives a 14.5 px ring.
    const auto ring = juce::Rectangle<float> (width, height).reduced (outlineWidth / 2.0f);

    g.setColour (EditorColours::mid);

    if (ticked)
        g.fillEllipse (ring.reduced (dotInset));

    g.drawEllipse (ring, outlineWidth);
}

void MyLookAndFeelExtra::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                           juce::Slider&)
{
    const auto knob = KnobGeometry::forArea ((float) width, (float) height);
    const auto angle = KnobGeometry::angleFor (sliderPosProportional, rotaryStartAngle, rotaryEndAngle);

    g.setColour (EditorColours::mid);
    g.drawEllipse (knob.square(), outlineWidth);

    juce::Path pie;
    // At position 0 both angles coincide and the pie is empty; an inner radius of 0 makes a solid
    // wedge.
    pie.addPieSegment (knob.square(), rotaryStartAngle, angle, 0.0f);
    g.fillPath (pie);
}
