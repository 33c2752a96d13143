#include <gtest/gtest.h>

#include "BundleController.h"
#include "HostParameterTable.h"
#include "support/JucePrinters.h"
#include "support/TypedTexts.h"

#include <vector>

// A value typed into a host's own control for a parameter: the host asks the plug-in's controller
// to read the text (getParamValueByString). The texts the plug-in shows read back as the values
// that show them; a text that is no value is refused, and a host then leaves the parameter alone.
//
// JUCE's own hosting, asked through AudioProcessorParameter::getValueForText, reads a refused text
// itself (the digits, signs and points in it as a normalised value): a host built on it moves the
// parameter whatever the plug-in says, so these tests ask the controller directly.

namespace
{
// A few values across the range, the default among them; every choice of a choice, both states of a
// switch.
std::vector<double> sampledValues (const HostParameter& parameter)
{
    switch (parameter.kind)
    {
        case HostParameterKind::choice:
        {
            std::vector<double> all;
            const auto last = parameter.choices.size() - 1;
            for (int i = 0; i <= last; ++i)
                all.push_back ((double) i / (double) last);
            return all;
        }
        case HostParameterKind::boolean:
            return { 0.0, 1.0 };
        case HostParameterKind::floating:
        case HostParameterKind::integer:
            break;
    }
    return { 0.0, 0.25, 0.5, 0.75, 1.0, (double) normalise (parameter, parameter.defaultValue) };
}

class HostTextEntry : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (controller.isReady()) << controller.error(); }

    unsigned int idOf (const juce::String& name)
    {
        const auto id = controller.idOf (name);
        EXPECT_TRUE (id.has_value()) << name;
        return id.value_or (0);
    }

    BundleController controller;
};
} // namespace

TEST_F (HostTextEntry, TheShownTextsReadBackAsTheValuesThatShowThem)
{
    for (const auto& parameter : hostParameterTable())
    {
        const auto id = idOf (parameter.name);
        for (const auto value : sampledValues (parameter))
        {
            const auto shown = controller.textFor (id, value);
            auto ways = TypedTexts::waysToType (shown);
            ways.addArray ({ shown.toLowerCase(), shown.toUpperCase() });

            for (const auto& typed : ways)
            {
                const auto read = controller.valueForText (id, typed);
                ASSERT_TRUE (read.has_value()) << parameter.id << ": \"" << typed << "\" refused";
                EXPECT_EQ (controller.textFor (id, *read), shown) << parameter.id << ": \"" << typed << "\"";
            }
        }
    }
}

TEST_F (HostTextEntry, ATextThatIsNoValueIsRefused)
{
    juce::StringArray names;
    for (const auto& parameter : hostParameterTable())
        names.add (parameter.name);
    names.add ("Bypass"); // the wrapper's own switch

    for (const auto& name : names)
    {
        const auto id = idOf (name);
        for (const auto& typed : TypedTexts::malformed())
        {
            const auto read = controller.valueForText (id, typed);
            EXPECT_FALSE (read.has_value()) << name << ": \"" << typed << "\" read as " << read.value_or (-1.0);
        }
    }
}
