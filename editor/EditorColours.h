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
} // namespace EditorColours
