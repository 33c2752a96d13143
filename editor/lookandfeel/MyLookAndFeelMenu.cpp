/*
 * Gives the menu bar's buttons a pressed overlay and sets the colours of its pop-up menu.
 */
#include "editor/lookandfeel/MyLookAndFeelMenu.h"

#include "editor/EditorColours.h"

MyLookAndFeelMenu::MyLookAndFeelMenu()
{
    // These colours are set once here, so every pop-up menu drawn with this look takes them.
    setColour (juce::PopupMenu::backgroundColourId, EditorColours::outline);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, EditorColours::pressedOverlay);
}

void MyLookAndFeelMenu::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool, bool shouldDrawButtonAsDown)
{
    // An unpressed button fills with the colour it passes in.
    g.setColour (shouldDrawButtonAsDown ? EditorColours::pressedOverlay : backgroundColour);
    g.fillRect (button.getLocalBounds());
}
