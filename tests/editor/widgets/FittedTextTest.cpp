#include <gtest/gtest.h>

#include "editor/widgets/FittedText.h"
#include "support/JucePrinters.h"

namespace
{
const juce::Font font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain);
const auto& ellipsis = FittedText::ellipsis;

float widthOf (const juce::String& text)
{
    return font.getStringWidthFloat (text);
}
} // namespace

TEST (FittedText, KeepsWhatFitsAndCutsTheRestBehindAnEllipsis)
{
    const juce::String name ("Warm tape echo, slow");
    const struct
    {
        juce::String text;
        float width;
        juce::String expected;
    } cases[] {
        { {}, 100.0f, {} },
        { name, widthOf (name), name },
        { name, widthOf ("Warm tape ech" + ellipsis), "Warm tape ech" + ellipsis },
        { name, widthOf ("Warm tape ech" + ellipsis) - 0.5f, "Warm tape ec" + ellipsis },
        { name, widthOf ("Warm tape" + ellipsis), "Warm tape" + ellipsis },
        { name, widthOf ("Warm tape " + ellipsis), "Warm tape" + ellipsis }, // no blank before the ellipsis
        { name, 0.0f, ellipsis },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FittedText::cutToWidth (c.text, font, c.width), c.expected) << c.text << " in " << c.width;
}

// Characters that take no room at all (combining marks, zero-width spaces) are never all
// measured: the text is cut after as many characters as the width has pixels.
TEST (FittedText, MeasuresNoMoreCharactersThanTheWidthHasPixels)
{
    const auto invisible = juce::String::repeatedString (juce::String::charToString (0x200b), 1000000);
    const auto cut = FittedText::cutToWidth ("Echo" + invisible, font, 100.0f);
    EXPECT_TRUE (cut.startsWith ("Echo"));
    EXPECT_TRUE (cut.endsWith (ellipsis));
    EXPECT_LE (cut.length(), 102);
}
