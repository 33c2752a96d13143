/*
 * Checks MyLookAndFeelMenu: pop-up menus get the outline colour with a pressed-overlay highlight.
 * A text button with a transparent colour stays clear until pressed and then shows the pressed
 * overlay, while a button with a set colour paints that colour as it is.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/lookandfeel/MyLookAndFeelMenu.h"
#include "support/ComponentHarness.h"
#include "support/EditorWidgets.h"

TEST (MyLookAndFeelMenu, PopUpMenuIsBlackWithAFaintHighlight)
{
    MyLookAndFeelMenu lookAndFeel;
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), EditorColours::outline);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), EditorColours::pressedOverlay);
}

// The menu bar makes its buttons' colour transparent: the face shows only while pressed.
TEST (MyLookAndFeelMenu, ButtonShowsItsOwnColourUntilPressed)
{
    const struct
    {
        juce::Colour buttonColour;
        juce::Button::ButtonState state;
        juce::Colour face;
    } cases[] = {
        { juce::Colours::transparentBlack, juce::Button::buttonNormal, juce::Colours::transparentBlack },
        { juce::Colours::transparentBlack, juce::Button::buttonOver, juce::Colours::transparentBlack },
        { juce::Colours::transparentBlack, juce::Button::buttonDown, EditorColours::pressedOverlay },
        { juce::Colour (0xff203040), juce::Button::buttonNormal, juce::Colour (0xff203040) },
    };

    MyLookAndFeelMenu lookAndFeel;
    for (const auto& c : cases)
    {
        juce::TextButton button ("Undo");
        button.setLookAndFeel (&lookAndFeel);
        button.setColour (juce::TextButton::buttonColourId, c.buttonColour);
        EditorWidgets::setUpButton (button, 40, 30, false);
        button.setState (c.state);
        // Rendering without a scale makes device pixels match logical ones.
        const auto image = ComponentHarness::render (button);

        // Both corners and the middle are sampled, so the face must reach the corners of the 40 by
        // 30 button.
        for (const auto& point : { juce::Point<float> (0, 0), { 20, 15 }, { 39, 29 } })
        {
            const auto pixel = ComponentHarness::pixelAt (image, point.x, point.y);
            EXPECT_EQ (pixel.getAlpha(), c.face.getAlpha()) << (int) c.state;
            // Clear faces are checked by alpha alone; visible ones compare brightness within 0.02
            // rather than the exact colour, leaving room for blending.
            if (c.face.getAlpha() > 0)
            {
                EXPECT_NEAR (pixel.getBrightness(), c.face.getBrightness(), 0.02f);
            }
        }
        button.setLookAndFeel (nullptr);
    }
}
