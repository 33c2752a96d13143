#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <memory>
#include <variant>
#include <vector>

#include "editor/EditorLayout.h"
#include "editor/lookandfeel/MyLookAndFeel.h"
#include "editor/lookandfeel/MyLookAndFeelLock.h"
#include "editor/widgets/WindowFocusMemory.h"
#include "editor/widgets/ControlGroup.h"

class DescriptionField;
class GaugeDrawing;
class InfoBox;
class MySlider;
class RMeter;
class VandrelAudioProcessor;

// The main editor: one fixed 1060 x 525 layout of every control, built from the tables of
// EditorLayout. The wrapper scales it as a whole; its own layout never changes.
//
// Behaviour: every 200 ms the help text of whatever is under the pointer shows in the description
// field (the program description shows when there is none); the time unit picks the one time knob,
// dial and suffix shown; ducking shows its meters; and each paint first works out which knobs are
// drawn lit, that is, have an effect with the current settings.
class PluginEditor : public juce::Component,
                     public juce::Timer,
                     public juce::Slider::Listener,
                     public juce::Button::Listener
{
public:
    PluginEditor (VandrelAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // Keys go only to the text field the user clicked or tabbed into.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // Gives each knob's group flag its value for the current settings, repainting only the knobs
    // whose flag changes. Paint runs it first.
    void updateKnobDimming();

    // A child by its component name, or by its role; null for none.
    juce::Component* findChild (const juce::String& name) const noexcept;
    juce::Component* findChild (EditorLayout::Role role) const noexcept;
    MySlider* findKnob (const juce::String& name) const noexcept;

    bool isShowingAdvanced() const noexcept { return showAdvanced; }
    bool isShowingHelpText() const noexcept { return fieldShowsHelp; }

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using Attachment = std::variant<std::unique_ptr<SliderAttachment>, std::unique_ptr<ButtonAttachment>>;

    // Construction steps, in the order the constructor runs them.
    void buildChildren();
    std::unique_ptr<juce::Component> createChild (const EditorLayout::ChildSpec& spec);
    void setUpChild (juce::Component& child, const EditorLayout::ChildSpec& spec);
    void findRoles();
    void connectProbes();
    void setUpGauges();
    void configureKnobs();
    void configureSlider (MySlider* knob, float arc, juce::String suffix, bool shownAtStart, float sensitivity,
                          bool accent, float reference, int highlightMode);
    void finishDescriptionField();
    void setHelpTexts();
    void fillGroups();
    void createAttachments();
    void showPanel();

    // The child built from a row, and the child with a role, which must exist and be a Child.
    juce::Component& childFor (const EditorLayout::ChildSpec& spec) const;
    template <typename Child>
    Child* withRole (EditorLayout::Role role) const;

    // Reactions to the controls.
    void updateDelayLabel (MySlider* knob);
    void switchTimeUnit();
    void showDuckingMeters();

    // The description field: help texts go in and out, and only what the user types is kept.
    void showHoverHelp();
    void showInField (const juce::String& text, bool isHelpText);
    void putInField (const juce::String& text, juce::Colour colour);
    void keepTypedDescription();
    void descriptionFocused();
    void tellHostAboutDescription (bool evenIfRecent);

    void followSampleRate();

    VandrelAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    MyLookAndFeel editorLookAndFeel;
    MyLookAndFeelLock lockLookAndFeel;
    bool showAdvanced = false;
    std::array<ControlGroup, EditorLayout::numGroups> groups;
    std::vector<Attachment> attachments; // created after every control and listener; gone before them
    juce::Component* hoveredComponent = nullptr; // only ever compared
    juce::String shownHelpText;
    std::vector<std::unique_ptr<juce::Component>> children; // in the order of the children table
    std::unique_ptr<juce::Drawable> background;
    WindowFocusMemory windowFocusMemory { *this };

    // The children the behaviour reaches by role (owned above).
    std::array<MySlider*, TimeUnits::numUnits> timeKnobs {}; // by unit
    MySlider* timeUnitKnob = nullptr;
    MySlider* timeDeltaKnob = nullptr;
    MySlider* modAmountKnob = nullptr;
    MySlider* glideKnob = nullptr;
    MySlider* lfoFreqKnob = nullptr;
    MySlider* lfoSpeedKnob = nullptr;
    MySlider* duckingAmountKnob = nullptr;
    MySlider* fxTopologyKnob = nullptr;
    MySlider* hpfKnob = nullptr;
    MySlider* lpfKnob = nullptr;
    MySlider* saturationKnob = nullptr;
    MySlider* saturationTypeKnob = nullptr;
    GaugeDrawing* timeGauge = nullptr;
    InfoBox* infoBox = nullptr;
    juce::Component* extraEditor = nullptr;
    juce::Button* lfoSyncButton = nullptr;
    juce::Button* testButton = nullptr;
    juce::Button* tapButton = nullptr;
    juce::Button* moreSettingsButton = nullptr;
    juce::Button* lockButton = nullptr;
    RMeter* sideChainMeter = nullptr;
    RMeter* gainReductionMeter = nullptr;
    DescriptionField* descriptionEditor = nullptr;

    // What the editor itself last put into the description field, the whole text that stands
    // for (the field shows a long one cut to its width), and whether it is a help text.
    juce::String fieldText;
    juce::String fieldSource;
    bool fieldShowsHelp = false;
    bool fieldHoldsWholeText = false; // the description as it is being edited

    // A typed description is reported to the host once typing pauses.
    bool hostNoticePending = false;
    juce::uint32 lastDescriptionEditMs = 0;

    double shownSampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
