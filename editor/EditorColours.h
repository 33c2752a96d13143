#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette: greys, black outlines and one blue accent pair.
namespace EditorColours
{
inline const juce::Colour background { 0xff191919 };
inline const juce::Colour dim { 0xff3f3f3f };
inline const juce::Colour mid { 0xff7f7f7f };
inline const juce::Colour lit { 0xffe5e5e5 };
inline const juce::Colour outline { 0xff000000 };
inline const juce::Colour accentLit { 0xff2f34ff };
inline const juce::Colour accentDim { 0xff313159 };

// The lock toggle's letter while the lock is off.
inline const juce::Colour lockLetterOff { 0xffa3a3a3 };

// Laid over a pressed small button, a pressed menu button and the highlighted menu item.
inline const juce::Colour pressedOverlay { 0x3fffffff };

// Level lamps: the disc above full scale, and the ring around every lamp.
inline const juce::Colour ledOver { 0xffff0000 };
inline const juce::Colour ledRing { 0xff1a1a1a };

// The window's corner resizer and its scale button.
inline const juce::Colour resizer { 0xff555555 };

// The description field's text: as first built, while it shows a help text, while it shows
// the program description.
inline const juce::Colour descriptionInitial { 0x80ffffff };
inline const juce::Colour descriptionHelp { 0x60ffffff };
inline const juce::Colour descriptionText { 0x90ffffff };

// The "More settings" button's sign and the credit line.
inline const juce::Colour moreSettingsSign { 0xff808080 };
inline const juce::Colour creditLine { 0xffababab };

// The program name in the menu bar.
inline const juce::Colour programName { 0xff808080 };

// Menu-bar buttons: fully transparent, so that only the pressed overlay ever shows.
inline const juce::Colour menuButton { 0x00a45c94 };
} // namespace EditorColours
