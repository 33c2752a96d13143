/*
 * Renders an 18 px lock toggle with MyLookAndFeelLock at four times size. It checks the inner
 * disc, ring and letter colours in the unlocked and locked states, and that the corner outside the
 * round shape stays clear.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/lookandfeel/MyLookAndFeelLock.h"
#include "support/ComponentHarness.h"
#include "support/EditorWidgets.h"

namespace
{
constexpr float scale = 4.0f;

// The brightest opaque pixel in the middle of the toggle: the letter's colour where a stroke
// covers a pixel whole.
juce::Colour letterColour (const juce::Image& image)
{
    // A default colour is transparent black with brightness 0, so if no opaque pixel is found the
    // result stays transparent black.
    juce::Colour brightest;
    // The scan covers logical 5 to 13 in both axes, the middle of the toggle, converted to device
    // pixels.
    for (int y = 5 * (int) scale; y < 13 * (int) scale; ++y)
        for (int x = 5 * (int) scale; x < 13 * (int) scale; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Only opaque pixels count, so partly covered edge pixels cannot stand in for the
            // letter's colour.
            if (pixel.isOpaque() && pixel.getBrightness() > brightest.getBrightness())
                brightest = pixel;
        }
    return brightest;
}
} // namespace

TEST (MyLookAndFeelLock, RingAndLetterLightUpWhenLocked)
{
    const struct
    {
        bool ticked;
        juce::Colour disc, ring, letter;
    } cases[] = {
        { false, juce::Colours::transparentBlack, EditorColours::dim, EditorColours::lockLetterOff },
        { true, EditorColours::dim, EditorColours::lit, EditorColours::lit },
    };

    MyLookAndFeelLock lookAndFeel;
    for (const auto& c : cases)
    {
        juce::ToggleButton lock ("DW Lock");
        lock.setLookAndFeel (&lookAndFeel);
        EditorWidgets::setUpButton (lock, 18, 18, c.ticked);
        const auto image = ComponentHarness::render (lock, scale);

        EXPECT_EQ (ComponentHarness::argbAt (image, 3.5f, 9.0f, scale), c.disc.toString()) << c.ticked;
        // Samples 0.5 px in from the left and top edges fall on the ring.
        EXPECT_EQ (ComponentHarness::argbAt (image, 0.5f, 9.0f, scale), c.ring.toString()) << c.ticked;
        EXPECT_EQ (ComponentHarness::argbAt (image, 9.0f, 0.5f, scale), c.ring.toString()) << c.ticked;
        EXPECT_EQ (letterColour (image).toString(), c.letter.toString()) << c.ticked;
        // Outside the ring, in the corner, nothing.
        EXPECT_EQ (ComponentHarness::pixelAt (image, 1.0f, 1.0f, scale).getAlpha(), 0);
        lock.setLookAndFeel (nullptr);
    }
}
