#include "engine/ParameterText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isSign (char c) noexcept
{
    return c == '+' || c == '-';
}

// The number of digits from `at` on, which `at` moves past.
size_t skipDigits (const std::string& text, size_t& at)
{
    const auto start = at;
    while (at < text.size() && isDigit (text[at]))
        ++at;
    return at - start;
}

// A sign, digits with at most one point among or around them, and an exponent: in ASCII only, so
// that neither another script's digits nor a reader's own extras (hexadecimal, "inf") get in.
bool isWrittenNumber (const std::string& text)
{
    size_t at = 0;
    if (at < text.size() && isSign (text[at]))
        ++at;

    auto digits = skipDigits (text, at);
    if (at < text.size() && text[at] == '.')
        digits += skipDigits (text, ++at);
    if (digits == 0)
        return false;

    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        if (++at < text.size() && isSign (text[at]))
            ++at;
        if (skipDigits (text, at) == 0)
            return false;
    }
    return at == text.size();
}

std::optional<float> choiceValue (const juce::AudioParameterChoice& choice, const juce::String& text)
{
    // Case matters only between names that differ in nothing else.
    for (const auto ignoringCase : { false, true })
        for (int i = 0; i < choice.choices.size(); ++i)
            if (const auto name = choice.choices[i].trim(); ignoringCase ? name.equalsIgnoreCase (text) : name == text)
                return choice.convertTo0to1 ((float) i);

    return std::nullopt;
}

std::optional<float> switchValue (const juce::AudioProcessorParameter& toggle, const juce::String& text)
{
    static const juce::StringArray onWords { "on", "yes", "true" };
    static const juce::StringArray offWords { "off", "no", "false" };

    if (onWords.contains (text, true) || text.equalsIgnoreCase (toggle.getText (1.0f, 0).trim()))
        return 1.0f;
    if (offWords.contains (text, true) || text.equalsIgnoreCase (toggle.getText (0.0f, 0).trim()))
        return 0.0f;
    if (const auto number = ParameterText::number (text))
        return std::trunc (*number) != 0.0 ? 1.0f : 0.0f;

    return std::nullopt;
}

// Floats and ints: the parameter snaps the number to its steps (an int to the nearest whole number).
std::optional<float> rangedValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const auto number = ParameterText::number (text);
    if (! number.has_value())
        return std::nullopt;

    // Held in double first: a float cannot hold every number a double can.
    const auto& range = parameter.getNormalisableRange();
    return parameter.convertTo0to1 ((float) juce::jlimit ((double) range.start, (double) range.end, *number));
}

std::optional<float> valueOf (const juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return choiceValue (*choice, text);
    if (const auto* toggle = dynamic_cast<const juce::AudioParameterBool*> (&parameter))
        return switchValue (*toggle, text);
    if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter))
        return rangedValue (*ranged, text);

    return std::nullopt; // a kind whose values are unknown here
}
} // namespace

std::optional<float> ParameterText::normalisedValue (const juce::AudioProcessorParameter& parameter,
                                                     const juce::String& text, const juce::String& unit)
{
    const auto typed = text.trim();
    if (const auto value = valueOf (parameter, typed))
        return value;

    const auto unitName = unit.trim();
    if (unitName.isEmpty() || ! typed.endsWithIgnoreCase (unitName))
        return std::nullopt;

    return valueOf (parameter, typed.dropLastCharacters (unitName.length()).trimEnd());
}

std::optional<double> ParameterText::number (const juce::String& text)
{
    const auto written = text.trim().toStdString();
    if (! isWrittenNumber (written))
        return std::nullopt;

    // from_chars reads no "+" in front, and reads as the C locale does whatever the host's locale.
    const auto* first = written.data() + (written.front() == '+' ? 1 : 0);
    const auto* last = written.data() + written.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);
    if (error != std::errc() || end != last || ! std::isfinite (value))
        return std::nullopt;

    return value;
}
