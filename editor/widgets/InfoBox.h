#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/LabelUpdater.h"

class VandrelAudioProcessor;

// The read-out between the time and feedback gauges: the delay time as text (set by the main
// editor) and the live pitch change of the delayed audio.
class InfoBox : public juce::Component
{
public:
    explicit InfoBox (VandrelAudioProcessor& processor);
    ~InfoBox() override;

    void setDelayText (juce::String text);

    void paint (juce::Graphics&) override {}
    void resized() override {}

    // For the main editor's hover help and for tests.
    juce::Label* getDelayLabel() const noexcept { return delayLabel.get(); }
    juce::Label* getPitchLabel() const noexcept { return pitchLabel.get(); }
    LabelUpdater& getLabelUpdater() noexcept { return labelUpdater; }

private:
    VandrelAudioProcessor& processor;
    LabelUpdater labelUpdater;
    std::unique_ptr<juce::Label> delayLabel;
    std::unique_ptr<juce::Label> pitchLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBox)
};
