#include <gtest/gtest.h>

#include "engine/ParameterText.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/JucePrinters.h"
#include "support/TypedTexts.h"

#include <vector>

// A typed text reads as a value of the parameter (what the value box and a host's controller are
// given) or as none, which changes nothing.

namespace
{
class ParameterTextTest : public ::testing::Test
{
protected:
    juce::AudioProcessorParameter& parameter (const juce::String& id)
    {
        return *processor.parameters.getParameter (id);
    }

    // The text the parameter shows for what the typed text reads as; empty for none.
    juce::String readBack (const juce::String& id, const juce::String& typed, const juce::String& unit = {})
    {
        const auto value = ParameterText::normalisedValue (parameter (id), typed, unit);
        return value.has_value() ? parameter (id).getText (*value, 0) : juce::String();
    }

    VandrelAudioProcessor processor;
};
} // namespace

TEST (ParameterTextNumber, ReadsNumbersWrittenAsInC)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        { "0", 0.0 },       { "-2", -2.0 }, { "+3", 3.0 },   { " 0.25 ", 0.25 }, { "\t7\n", 7.0 },
        { ".5", 0.5 },      { "5.", 5.0 },  { "-.5", -0.5 }, { "1e3", 1000.0 },  { "1E-2", 0.01 },
        { "2.5e+1", 25.0 }, { "007", 7.0 }, { "-0", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParameterText::number (c.text), c.value) << "\"" << c.text << "\"";
}

TEST (ParameterTextNumber, ReadsNoOtherText)
{
    for (const auto& text : TypedTexts::malformed())
        EXPECT_EQ (ParameterText::number (text), std::nullopt) << "\"" << text << "\"";
}

TEST_F (ParameterTextTest, EveryShownTextReadsBackAsTheValueThatShowsIt)
{
    for (auto* p : processor.getParameters())
    {
        for (const auto value : TypedTexts::sampledValues (*p))
        {
            const auto shown = p->getText (value, 0);
            auto ways = TypedTexts::waysToType (shown);
            ways.addArray ({ shown.toLowerCase(), shown.toUpperCase() });

            for (const auto& typed : ways)
            {
                const auto read = ParameterText::normalisedValue (*p, typed);
                ASSERT_TRUE (read.has_value()) << p->getName (64) << ": \"" << typed << "\"";
                EXPECT_EQ (p->getText (*read, 0), shown) << p->getName (64) << ": \"" << typed << "\"";
            }
        }
    }
}

TEST_F (ParameterTextTest, ATextThatIsNoValueReadsAsNone)
{
    for (auto* p : processor.getParameters())
        for (const auto& typed : TypedTexts::malformed())
            EXPECT_EQ (ParameterText::normalisedValue (*p, typed), std::nullopt)
                << p->getName (64) << ": \"" << typed << "\"";
}

TEST_F (ParameterTextTest, ReadsEachKindAsItsValueBoxShowsIt)
{
    const struct
    {
        const char* id;
        const char* typed;
        const char* unit;
        const char* shown; // empty: none
    } cases[] = {
        // A float: outside the range, held at its ends.
        { "feedback", "0.25", "", "0.250" },
        { "feedback", "+1e-1", "", "0.100" },
        { "feedback", "7", "", "2.000" },
        { "feedback", "-1e30", "", "-2.000" },
        // An int: rounded to the nearest whole number.
        { "timeSmpName", "12.6", "", "13" },
        { "timeSmpName", "12.4", "", "12" },
        { "timeSmpName", "99999", "", "16384" },
        { "timeSmpName", "-3", "", "0" },
        // The unit the box shows after the number, in any case, with or without its blank.
        { "timeMS", "120 ms", " ms", "120.0" },
        { "timeMS", "120ms", " ms", "120.0" },
        { "timeMS", "120 MS ", " ms", "120.0" },
        { "timeMS", "ms", " ms", "" },
        { "timeMS", "120 ms ms", " ms", "" },
        { "timeMS", "120 Hz", " ms", "" },
        { "timeMS", "120 ms", "", "" },
        // A choice: its names only, never its place in the list.
        { "timeBPM", "1/8d", "", "1/8d " },
        { "timeBPM", "1/8D ", "", "1/8d " },
        { "timeBPM", "4", "", "4" },
        { "timeBPM", "11", "", "" },
        { "FxType", "tape", "", "Tape" },
        { "FxType", "0", "", "" },
        { "timeUnit", "MS", "", "ms" },
        // A switch: JUCE's words, its own texts, and numbers by their whole part.
        { "mute", "On", "", "On" },
        { "mute", " off ", "", "Off" },
        { "mute", "YES", "", "On" },
        { "mute", "no", "", "Off" },
        { "mute", "true", "", "On" },
        { "mute", "False", "", "Off" },
        { "mute", "1", "", "On" },
        { "mute", "0", "", "Off" },
        { "mute", "-1", "", "On" },
        { "mute", "2", "", "On" },
        { "mute", "0.7", "", "Off" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readBack (c.id, c.typed, c.unit), c.shown) << c.id << ": \"" << c.typed << "\"";
}
