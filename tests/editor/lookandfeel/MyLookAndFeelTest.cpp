/*
 * Renders knobs, sliders, tick boxes, value boxes and text buttons drawn by MyLookAndFeel and
 * reads colours back at points placed by KnobGeometry. A knob face depends on MySlider's
 * highlightMode, accent flag and current value; the pointer is a black bar over the outer half of
 * the radius, and the rim is black. Each test detaches the look and feel before its widget goes
 * out of scope.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/lookandfeel/KnobGeometry.h"
#include "editor/lookandfeel/MyLookAndFeel.h"
#include "editor/widgets/MySlider.h"
#include "support/ComponentHarness.h"
#include "support/EditorWidgets.h"

using ComponentHarness::argbAt;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float scale = 4.0f; // fine enough to sample inside 3 px strokes

const juce::String lit = EditorColours::lit.toString();
const juce::String dim = EditorColours::dim.toString();
const juce::String black = EditorColours::outline.toString();

// Attaches the look and feel before EditorWidgets sizes and sets up the knob; arc defaults to 1.5,
// the sweep of the big and small knobs below.
void setUpKnob (juce::Slider& knob, juce::LookAndFeel& lookAndFeel, int width, int height, float arc = 1.5f)
{
    knob.setLookAndFeel (&lookAndFeel);
    EditorWidgets::setUpKnob (knob, width, height, arc);
}

juce::String faceAtCentre (juce::Slider& knob)
{
    // The geometry is rebuilt from the knob's own size so the sample lands on the face centre for
    // any area; a 1x render is enough for a flat fill.
    const auto geometry = KnobGeometry::forArea ((float) knob.getWidth(), (float) knob.getHeight());
    return argbAt (ComponentHarness::render (knob), geometry.centre.x, geometry.centre.y);
}
} // namespace

TEST (MyLookAndFeel, KnobFaceIsLitDimOrAccent)
{
    const struct
    {
        int mode;
        bool accent;
        juce::Colour face;
    } cases[] = {
        { MySlider::always, false, EditorColours::lit },
        { MySlider::never, false, EditorColours::dim },
        { MySlider::always, true, EditorColours::accentLit },
        { MySlider::never, true, EditorColours::accentDim },
    };

    MyLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        // Each case runs on a big 126 by 160 knob and a small 46 by 80 one.
        for (const auto& size : { juce::Point<int> (126, 160), juce::Point<int> (46, 80) })
        {
            MySlider knob ("Knob");
            setUpKnob (knob, lookAndFeel, size.x, size.y);
            knob.highlightMode = c.mode;
            knob.accent = c.accent;
            // The value is nonzero, so a dim face here comes from the mode, not from a resting
            // value.
            knob.setValue (5.0);
            EXPECT_EQ (faceAtCentre (knob), c.face.toString()) << "mode " << c.mode << ", accent " << c.accent;
            knob.setLookAndFeel (nullptr);
        }
    }
}

TEST (MyLookAndFeel, KnobTurnsDimAtItsNextPaintOnceNoLongerActive)
{
    MyLookAndFeel lookAndFeel;
    MySlider knob ("Knob");
    // The highlight mode stays at MySlider's default, so the face follows the value: lit at 3.0,
    // dim again on the next render after 0.0.
    setUpKnob (knob, lookAndFeel, 46, 80);
    knob.setVisible (true);
    knob.setValue (3.0);
    EXPECT_EQ (faceAtCentre (knob), lit);

    knob.setValue (0.0);
    EXPECT_EQ (faceAtCentre (knob), dim);
    knob.setLookAndFeel (nullptr);
}

TEST (MyLookAndFeel, SliderOfAnotherKindIsDrawnLit)
{
    MyLookAndFeel lookAndFeel;
    juce::Slider slider;
    // A plain juce::Slider has no highlight mode or accent and is drawn with the lit face.
    setUpKnob (slider, lookAndFeel, 46, 80);
    EXPECT_EQ (faceAtCentre (slider), lit);
    slider.setLookAndFeel (nullptr);
}

// The pointer covers the outer half of the radius at the knob's angle, and nothing elsewhere.
TEST (MyLookAndFeel, PointerMarksBothEndsOfTheSweep)
{
    const struct
    {
        int width, height;
        float arc;
    } cases[] = {
        { 126, 160, 1.5f }, { 46, 80, 1.5f }, { 46, 80, 0.8f }, // the stepped knobs
    };

    MyLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        MySlider knob ("Knob");
        setUpKnob (knob, lookAndFeel, c.width, c.height, c.arc);
        knob.highlightMode = MySlider::always;
        const auto geometry = KnobGeometry::forArea ((float) c.width, (float) c.height);
        // The sweep spans arc times π, centred on straight up: arc 1.5 runs from 1.25π to 2.75π,
        // and arc 0.8 from 1.6π to 2.4π.
        const auto start = (2.0f - c.arc / 2.0f) * pi;
        const auto end = (2.0f + c.arc / 2.0f) * pi;

        // Values 0 and 10 turn the pointer to the start and the end of the sweep.
        for (const double value : { 0.0, 10.0 })
        {
            knob.setValue (value);
            const auto image = ComponentHarness::render (knob, scale);
            const auto at = [&] (float angle, float fraction) {
                const auto point = geometry.pointAt (angle, fraction * geometry.radius);
                return argbAt (image, point.x, point.y, scale);
            };
            const auto pointed = value == 0.0 ? start : end;
            const auto other = value == 0.0 ? end : start;
            const auto where = juce::String (c.width) + "x" + juce::String (c.height) + " at " + juce::String (value);

            // The pointer is black at 0.6 and 0.8 of the radius and absent at 0.35, which lies
            // inside the inner half.
            EXPECT_EQ (at (pointed, 0.8f), black) << where;
            EXPECT_EQ (at (pointed, 0.6f), black) << where;
            EXPECT_EQ (at (pointed, 0.35f), lit) << where << ": the pointer stops at half the radius";
            // The opposite end and the top show lit face at 0.7 of the radius, so no second
            // pointer is drawn.
            EXPECT_EQ (at (other, 0.7f), lit) << where;
            EXPECT_EQ (at (2.0f * pi, 0.7f), lit) << where;
        }
        knob.setLookAndFeel (nullptr);
    }
}

TEST (MyLookAndFeel, RimIsBlack)
{
    MyLookAndFeel lookAndFeel;
    MySlider knob ("Knob");
    setUpKnob (knob, lookAndFeel, 126, 160);
    knob.highlightMode = MySlider::always;
    const auto geometry = KnobGeometry::forArea (126.0f, 160.0f);
    const auto image = ComponentHarness::render (knob, scale);

    // 0.5π points right; the sample sits exactly on the radius, and 2 px beyond it nothing is
    // drawn.
    const auto onRim = geometry.pointAt (0.5f * pi, geometry.radius);
    EXPECT_EQ (argbAt (image, onRim.x, onRim.y, scale), black);
    const auto outside = geometry.pointAt (0.5f * pi, geometry.radius + 2.0f);
    EXPECT_EQ (ComponentHarness::pixelAt (image, outside.x, outside.y, scale).getAlpha(), 0);
    knob.setLookAndFeel (nullptr);
}

TEST (MyLookAndFeel, ValueBoxIsGreyOnBlackInSmallType)
{
    MyLookAndFeel lookAndFeel;
    MySlider knob ("Knob");
    setUpKnob (knob, lookAndFeel, 46, 80);
    knob.showValueBox (true);

    auto* box = knob.findValueBox();
    ASSERT_NE (box, nullptr);

    // Outline and background stay the same while editing, so the box keeps its look when typed in.
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId), EditorColours::mid);
    EXPECT_EQ (box->findColour (juce::Label::outlineWhenEditingColourId), EditorColours::mid);
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), EditorColours::outline);
    EXPECT_EQ (box->findColour (juce::Label::backgroundWhenEditingColourId), EditorColours::outline);
    EXPECT_EQ (box->getFont().getHeight(), 12.0f);
    EXPECT_EQ (box->getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FALSE (box->getFont().isBold());

    const auto image = ComponentHarness::render (*box);
    // Pixel (0, 9) on the left edge is the grey outline, and (2, 2) inside is the black
    // background.
    EXPECT_EQ (argbAt (image, 0, 9), EditorColours::mid.toString());
    EXPECT_EQ (argbAt (image, 2, 2), black);
    knob.setLookAndFeel (nullptr);
}

TEST (MyLookAndFeel, TickBoxFillsTheWholeToggle)
{
    MyLookAndFeel lookAndFeel;
    for (const bool ticked : { false, true })
    {
        juce::ToggleButton toggle ("Mute");
        toggle.setLookAndFeel (&lookAndFeel);
        EditorWidgets::setUpButton (toggle, 22, 22, ticked);
        const auto image = ComponentHarness::render (toggle, scale);

        // The centre and (3, 3) both take the face colour, so the fill reaches near the corner;
        // each edge midpoint 0.5 px in is the black border.
        EXPECT_EQ (argbAt (image, 11, 11, scale), ticked ? lit : dim);
        EXPECT_EQ (argbAt (image, 3, 3, scale), ticked ? lit : dim);
        for (const auto& edge : { juce::Point<float> (0.5f, 11), { 21.5f, 11 }, { 11, 0.5f }, { 11, 21.5f } })
            EXPECT_EQ (argbAt (image, edge.x, edge.y, scale), black);
        toggle.setLookAndFeel (nullptr);
    }
}

TEST (MyLookAndFeel, ButtonLooksChangeOnlyWhenPressed)
{
    const struct
    {
        int size;
        juce::Button::ButtonState state;
        juce::Colour centre;
    } cases[] = {
        { 42, juce::Button::buttonNormal, EditorColours::mid },
        { 42, juce::Button::buttonOver, EditorColours::mid },
        { 42, juce::Button::buttonDown, EditorColours::lit },
        { 17, juce::Button::buttonNormal, juce::Colours::transparentBlack },
        { 17, juce::Button::buttonOver, juce::Colours::transparentBlack },
        { 17, juce::Button::buttonDown, EditorColours::pressedOverlay },
    };

    MyLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        juce::TextButton button ("Test");
        button.setLookAndFeel (&lookAndFeel);
        EditorWidgets::setUpButton (button, c.size, c.size, false);
        button.setState (c.state);
        const auto image = ComponentHarness::render (button, scale);
        const auto centre = ComponentHarness::pixelAt (image, c.size / 2.0f, c.size / 2.0f, scale);

        // Alpha is compared first. Opaque faces must match exactly, while a translucent face is
        // only checked for a brightness of at least 0.98.
        EXPECT_EQ (centre.getAlpha(), c.centre.getAlpha()) << c.size << " state " << (int) c.state;
        if (c.centre.getAlpha() == 0xff)
        {
            EXPECT_EQ (centre.toString(), c.centre.toString()) << c.size << " state " << (int) c.state;
        }
        else if (c.centre.getAlpha() > 0)
        {
            EXPECT_GE (centre.getBrightness(), 0.98f);
        }

        // smallButtonWidth separates the two styles: at or above it the left edge 0.5 px in is
        // black, and below it the round shape leaves (1, 1) clear.
        if (c.size >= MyLookAndFeel::smallButtonWidth)
        {
            EXPECT_EQ (argbAt (image, 0.5f, c.size / 2.0f, scale), black);
        }
        else
        {
            // Round: the corners stay clear.
            EXPECT_EQ (ComponentHarness::pixelAt (image, 1.0f, 1.0f, scale).getAlpha(), 0);
        }
        button.setLookAndFeel (nullptr);
    }
}
