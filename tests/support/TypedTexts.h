#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

// Texts a user types for a parameter, in a value box or in a host's own controls.
namespace TypedTexts
{
// The value of no parameter: a number typed into a selected word ("0.0.3"), nothing, a word, a
// decimal comma, two numbers, what a C library would also read (not-a-number, infinities,
// hexadecimal, a number too large for a double), signs and points alone, a number with a word
// stuck to it, and digits of other scripts.
inline const juce::StringArray& malformed()
{
    static const juce::StringArray texts = [] {
        juce::StringArray typed { "0.0.3", "",      " ", "abc", "1,5", "3 4", "nan", "inf",  "-inf", "0x10", "--1",
                                  "+-1",   "1e999", ".", "-",   "1e",  "e5",  "1..", "0.3x", "x0.3", "1/8x", "On Off" };
        typed.add (juce::String::fromUTF8 ("\xc2\xbd")); // one half
        typed.add (juce::String::fromUTF8 ("\xd9\xa3")); // an Arabic-Indic three
        return typed;
    }();
    return texts;
}

// The ways a user may type a shown text: as shown, between blanks, without a trailing blank (some
// tempo divisions have one), and, where the text ends with a unit, without it or with it written
// close to the number.
inline juce::StringArray waysToType (const juce::String& shown, const juce::String& unit = {})
{
    juce::StringArray ways { shown, "  " + shown + " ", shown.trim() };
    if (unit.isNotEmpty() && shown.endsWith (unit))
    {
        const auto number = shown.dropLastCharacters (unit.length());
        ways.add (number);
        ways.add (number + unit.trim());
    }
    return ways;
}

// A few normalised values across the parameter's range, its default among them; every step of a
// choice or a switch.
inline std::vector<float> sampledValues (const juce::AudioProcessorParameter& parameter)
{
    if (parameter.isDiscrete())
    {
        std::vector<float> all;
        const auto last = parameter.getNumSteps() - 1;
        for (int i = 0; i <= last; ++i)
            all.push_back ((float) i / (float) last);
        return all;
    }
    return { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, parameter.getDefaultValue() };
}
} // namespace TypedTexts
