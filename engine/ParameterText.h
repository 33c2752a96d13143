#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Reads a text a user typed for a parameter, in a knob's value box or in a host's own control,
// as a value of that parameter, or as none: a text that is none must change nothing. JUCE's
// parameters read any text, from its start and mostly as 0 ("0.0.3", "abc") or as the first choice.
//
// What reads as a value, blanks around it aside:
// - a float: a number, with or without the unit the value box shows after it; outside the range it
//   is held at the range's ends, as JUCE holds it;
// - an int: the same, rounded to the nearest whole number ("12.6" is 13), as the knob snaps it;
// - a choice: one of its names, with or without a trailing blank some names carry, in any case;
// - a switch: what JUCE's bool parameter takes (on, yes, true, off, no, false in any case, the
//   switch's own texts, or a number, which is off when its whole part is 0).
// A number is written as in C, without a hexadecimal form, infinities or not-a-number, and must fit
// a double: "1,5", "3 4", "0x10", "--1", "nan" and "1e999" are none.
namespace ParameterText
{
// The parameter's normalised value that the text names. The unit is what a value box shows after
// the number (e.g. " ms"); empty where there is none, as in a host.
std::optional<float> normalisedValue (const juce::AudioProcessorParameter& parameter, const juce::String& text,
                                      const juce::String& unit = {});

// A number as written above; blanks around it are allowed.
std::optional<double> number (const juce::String& text);
} // namespace ParameterText
