#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace Steinberg::Vst
{
class IComponent;
class IEditController;
} // namespace Steinberg::Vst

// The bundle's edit controller as a DAW makes it: a component and its controller from the bundle's
// factory, initialised and connected to each other, with nothing of JUCE's hosting between the
// test and the controller's answers. JUCE's hosted parameters answer getValueForText with a
// reading of their own when the controller refuses a text, so what a host that is not built on
// JUCE sees is asked here.
class BundleController
{
public:
    BundleController();
    ~BundleController();

    BundleController (const BundleController&) = delete;
    BundleController& operator= (const BundleController&) = delete;

    bool isReady() const noexcept { return controller != nullptr; }
    const juce::String& error() const noexcept { return problem; }

    // The VST3 ID of the parameter with that title (its name), if there is one.
    std::optional<unsigned int> idOf (const juce::String& title) const;

    // getParamValueByString: the normalised value the controller reads in the text, or none
    // when it says the text is none.
    std::optional<double> valueForText (unsigned int id, const juce::String& text) const;

    // getParamStringByValue.
    juce::String textFor (unsigned int id, double normalisedValue) const;

private:
    bool load (const juce::File& library);
    bool create();

    juce::DynamicLibrary module;
    bool entered = false;
    juce::String problem;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    bool connected = false;
};
