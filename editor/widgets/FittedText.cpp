#include "editor/widgets/FittedText.h"

#include <cmath>

namespace FittedText
{
juce::String cutToWidth (const juce::String& text, const juce::Font& font, float width)
{
    // No character that shows is narrower than a pixel: more characters than pixels never all show.
    const auto limit = (int) std::ceil (juce::jmax (0.0f, width)) + 1;
    auto end = text.getCharPointer();
    int count = 0;
    while (count < limit && ! end.isEmpty())
    {
        ++end;
        ++count;
    }

    const juce::String head (text.getCharPointer(), end);
    if (end.isEmpty() && font.getStringWidthFloat (head) <= width)
        return text;

    // The longest start that fits with the ellipsis (a wider start never fits when a narrower one does not).
    int fitting = 0;
    int tooLong = count + 1;
    while (tooLong - fitting > 1)
    {
        const auto middle = (fitting + tooLong) / 2;
        if (font.getStringWidthFloat (head.substring (0, middle) + ellipsis) <= width)
            fitting = middle;
        else
            tooLong = middle;
    }
    return head.substring (0, fitting).trimEnd() + ellipsis;
}
} // namespace FittedText
