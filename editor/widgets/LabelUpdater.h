#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/ProbeLink.h"

class PitchProbe;

// Writes the pitch change of the delayed audio into a label about twelve times a second.
class LabelUpdater : public juce::Timer
{
public:
    static constexpr int refreshPeriodMs = 83;

    LabelUpdater();
    ~LabelUpdater() override;

    // Switches the probe on and starts showing it in the label; changes nothing unless both are given.
    void setSource (juce::Label* label, PitchProbe* probe);
    // Switches the probe off and forgets both.
    void releaseSource();
    PitchProbe* getProbe() const noexcept { return probe.get(); }

    // The pitch text for a probe value (the delay time's rate of change, seconds per second):
    // semitones with sign, three integer digits and two decimals, then ">" forwards or "<" backwards.
    static juce::String pitchText (double probeValue);

    void timerCallback() override;

private:
    juce::Label* label = nullptr;
    ProbeLink<PitchProbe> probe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelUpdater)
};
