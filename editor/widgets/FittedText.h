#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Text cut to the width it is drawn in. JUCE lays out every character of a text it draws, even
// those that fall outside: a name or description of a million characters would cost each paint
// a quarter of a second.
namespace FittedText
{
inline const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

// The text when it fits the width in that font, else its longest start that fits with an
// ellipsis after it. Only as many characters as the width has pixels are ever measured, so
// the cost does not grow with the text.
juce::String cutToWidth (const juce::String& text, const juce::Font& font, float width);
} // namespace FittedText
