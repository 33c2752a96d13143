/*
 * Renders widgets drawn by MyLookAndFeelExtra at four times size and reads pixels back at logical
 * positions. The panel knob shows its value as a grey pie inside a grey ring, the tick box is a
 * ring with an inner dot when ticked, and the value box takes the same colours and 12 px font that
 * MyLookAndFeel's value box uses.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/lookandfeel/KnobGeometry.h"
#include "editor/lookandfeel/MyLookAndFeelExtra.h"
#include "editor/widgets/MySlider.h"
#include "support/ComponentHarness.h"
#include "support/EditorWidgets.h"

using ComponentHarness::argbAt;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// At 4x several device pixels fall inside each logical pixel, so samples near thin edges land
// inside strokes.
constexpr float scale = 4.0f;
const juce::String grey = EditorColours::mid.toString();
} // namespace

// The panel's knobs turn a full circle from the bottom; the pie grows clockwise from there.
TEST (MyLookAndFeelExtra, KnobShowsItsValueAsAPie)
{
    MyLookAndFeelExtra lookAndFeel;
    MySlider knob ("Knee");
    knob.setLookAndFeel (&lookAndFeel);
    EditorWidgets::setUpKnob (knob, 74, 17, 2.0f, 1.0);
    // For 74 by 17 the knob sits at the left, with centre (7.25, 8.5) and radius 6.
    const auto geometry = KnobGeometry::forArea (74.0f, 17.0f);

    const struct
    {
        double value;
        bool left, top, right;
    } cases[] = {
        { 0.0, false, false, false },
        { 0.3, true, false, false },
        { 0.6, true, true, false },
        { 1.0, true, true, true },
    };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        const auto image = ComponentHarness::render (knob, scale);
        const auto at = [&] (float angle) {
            // Samples sit halfway out along the radius, inside the pie and clear of the ring.
            const auto point = geometry.pointAt (angle, geometry.radius * 0.5f);
            return ComponentHarness::pixelAt (image, point.x, point.y, scale);
        };

        EXPECT_EQ (at (1.5f * pi).getAlpha() == 0xff, c.left) << c.value;
        EXPECT_EQ (at (2.0f * pi).getAlpha() == 0xff, c.top) << c.value;
        EXPECT_EQ (at (2.5f * pi).getAlpha() == 0xff, c.right) << c.value;
        if (c.left)
        {
            EXPECT_EQ (at (1.5f * pi).toString(), grey);
        }

        // The ring always shows; the rest of the widened knob stays clear.
        EXPECT_EQ (argbAt (image, geometry.centre.x + geometry.radius, geometry.centre.y, scale), grey);
        // x = 40 lies past the knob's right edge at 13.25, in the part of the widened area that
        // must stay transparent.
        EXPECT_EQ (ComponentHarness::pixelAt (image, 40.0f, 8.5f, scale).getAlpha(), 0);
    }
    knob.setLookAndFeel (nullptr);
}

TEST (MyLookAndFeelExtra, TickBoxIsARingWithADotWhenTicked)
{
    MyLookAndFeelExtra lookAndFeel;
    for (const bool ticked : { false, true })
    {
        juce::ToggleButton toggle ("Mono input");
        toggle.setLookAndFeel (&lookAndFeel);
        EditorWidgets::setUpButton (toggle, 14, 14, ticked);
        const auto image = ComponentHarness::render (toggle, scale);

        // Ring (0.75, 0.75, 12.5, 12.5) 1.5 thick; dot (2.25, 2.25, 9.5, 9.5).
        EXPECT_EQ (argbAt (image, 0.75f, 7.0f, scale), grey);
        EXPECT_EQ (argbAt (image, 7.0f, 13.25f, scale), grey);
        // At x = 1.75 the sample lies between the ring's inner edge at 1.5 and the dot's edge at
        // 2.25, so it is clear whether or not the box is ticked.
        EXPECT_EQ (ComponentHarness::pixelAt (image, 1.75f, 7.0f, scale).getAlpha(), 0) << "gap between ring and dot";
        EXPECT_EQ (ComponentHarness::pixelAt (image, 7.0f, 7.0f, scale).getAlpha(), ticked ? 0xff : 0);
        EXPECT_EQ (ComponentHarness::pixelAt (image, 2.75f, 7.0f, scale).getAlpha(), ticked ? 0xff : 0);
        toggle.setLookAndFeel (nullptr);
    }
}

TEST (MyLookAndFeelExtra, ValueBoxLooksLikeTheMainOnes)
{
    MyLookAndFeelExtra lookAndFeel;
    MySlider knob ("Knee");
    knob.setLookAndFeel (&lookAndFeel);
    knob.setSize (74, 17);
    knob.showValueBox (true);

    auto* box = knob.findValueBox();
    ASSERT_NE (box, nullptr);
    // The outline and background colours and the 12 px height match the main look and feel's value
    // box.
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId), EditorColours::mid);
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), EditorColours::outline);
    EXPECT_EQ (box->getFont().getHeight(), 12.0f);
    knob.setLookAndFeel (nullptr);
}
