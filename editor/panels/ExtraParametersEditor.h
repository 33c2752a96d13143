#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <memory>
#include <vector>

#include "editor/lookandfeel/MyLookAndFeelExtra.h"
#include "editor/widgets/MySlider.h"

class VandrelAudioProcessor;

// The advanced settings: five knobs and four toggles in three captioned columns (delay, LFO,
// miscellaneous), each bound to its parameter. The captions belong to the panel's drawing;
// transparent labels over the toggles' captions carry the toggles' help texts.
class ExtraParametersEditor : public juce::Component
{
public:
    // One control, in the order they are built: component name, knob or toggle, bounds as
    // placed, parameter ID, knob sensitivity, help text.
    struct ControlSpec
    {
        const char* name;
        bool isKnob;
        juce::Rectangle<int> bounds;
        const char* parameterID;
        float sensitivity;
        const char* tooltip;
    };

    // A label over a toggle's caption, carrying that toggle's help text.
    struct CaptionSpec
    {
        const char* name;
        juce::Rectangle<int> bounds;
        const char* toggleName;
    };

    static const std::array<ControlSpec, 9>& controlTable();
    static const std::array<CaptionSpec, 4>& captionTable();

    static constexpr int width = 256;
    static constexpr int height = 80;

    // The drawing's captions lie within this area, at their own size.
    static inline const juce::Rectangle<float> drawingArea { 10.0f, 5.0f, 218.0f, 65.0f };

    ExtraParametersEditor (VandrelAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters);
    ~ExtraParametersEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // A full turn from the bottom, velocity-sensitive dragging, and bounds widened over the caption.
    static void configureExtraSlider (MySlider& knob, float sensitivity);

private:
    VandrelAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    MyLookAndFeelExtra extraLookAndFeel;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> toggleAttachments;
    std::array<std::unique_ptr<juce::Label>, 4> labels;
    std::vector<std::unique_ptr<MySlider>> knobs;
    std::vector<std::unique_ptr<juce::ToggleButton>> toggles;
    std::unique_ptr<juce::Drawable> background;

    JUCE_DECLARE_NON_COPYABLE (ExtraParametersEditor)
};
