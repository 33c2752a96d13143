// Every parameter has its control in the editor, on the main panel or behind ">", bound to it both
// ways. A parameter added to the layout without its row in the editor's tables would pass every
// other test and be reachable only through a host's generic view.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ParameterIDs.h"
#include "support/EditorFixture.h"

namespace
{
using ParameterControls = EditorFixture;

struct WithoutControl
{
    const juce::String& id;
    const char* reason;
};

// The parameters that by design have no control of their own.
const WithoutControl withoutControl[] {
    { ParamIDs::voicesteal, "the note priority is set in the host only; the manual calls it a host parameter" },
};

const WithoutControl* findWithoutControl (const juce::String& id)
{
    const auto found = std::find_if (std::begin (withoutControl), std::end (withoutControl),
                                     [&id] (const WithoutControl& entry) { return entry.id == id; });
    return found != std::end (withoutControl) ? found : nullptr;
}

// The knobs, toggles and buttons anywhere in the editor, the advanced panel's included.
std::vector<juce::Component*> controlsIn (juce::Component& parent)
{
    std::vector<juce::Component*> found;
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr)
            found.push_back (child);
        const auto below = controlsIn (*child);
        found.insert (found.end(), below.begin(), below.end());
    }
    return found;
}

// Where a control stands as a proportion of its range; a button is 0 off and 1 on.
double positionOf (juce::Component& control)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        return slider->valueToProportionOfLength (slider->getValue());
    return dynamic_cast<juce::Button&> (control).getToggleState() ? 1.0 : 0.0;
}

// Moves a control as the user does, telling its listeners.
void moveTo (juce::Component& control, double proportion)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        slider->setValue (slider->proportionOfLengthToValue (proportion), juce::sendNotificationSync);
    else
        dynamic_cast<juce::Button&> (control).setToggleState (proportion >= 0.5, juce::sendNotificationSync);
}

// The controls that stand at each end of the parameter's range when a host sets it there. A
// control of another parameter stays where it is.
std::vector<juce::Component*> followersOf (juce::RangedAudioParameter& parameter,
                                           const std::vector<juce::Component*>& controls)
{
    auto followers = controls;
    for (const auto end : { 0.0f, 1.0f })
    {
        parameter.setValueNotifyingHost (end);
        const auto elsewhere = [end] (juce::Component* control) {
            return std::abs (positionOf (*control) - end) > 1.0e-4;
        };
        followers.erase (std::remove_if (followers.begin(), followers.end(), elsewhere), followers.end());
    }
    parameter.setValueNotifyingHost (parameter.getDefaultValue());
    return followers;
}
} // namespace

TEST_F (ParameterControls, EveryParameterHasAControlThatFollowsAndSetsIt)
{
    open();
    const auto controls = controlsIn (*editor);

    for (auto* each : harness.processor.getParameters())
    {
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*each);
        SCOPED_TRACE (parameter.getParameterID().toStdString());
        const auto followers = followersOf (parameter, controls);

        if (const auto* exempt = findWithoutControl (parameter.getParameterID()))
        {
            EXPECT_TRUE (followers.empty()) << "it has a control now; it was listed because " << exempt->reason;
            continue;
        }

        ASSERT_FALSE (followers.empty()) << "no control in the editor follows \"" << parameter.getName (64) << "\"";
        auto& control = *followers.front();
        for (const auto end : { 0.0, 1.0 })
        {
            moveTo (control, end);
            EXPECT_NEAR (parameter.getValue(), end, 1.0e-4) << control.getName();
        }
        parameter.setValueNotifyingHost (parameter.getDefaultValue());
    }
}

TEST_F (ParameterControls, TheParametersWithoutAControlAreInTheLayout)
{
    for (const auto& entry : withoutControl)
        EXPECT_NE (harness.processor.parameters.getParameter (entry.id), nullptr) << entry.id;
}
