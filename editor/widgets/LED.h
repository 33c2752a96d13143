#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/ProbeLink.h"

class Probe;

// A round lamp: black at 0, white at 1, red above 1, refreshed from its probe every 50 ms.
class LED : public juce::Component, public juce::Timer
{
public:
    static constexpr int refreshPeriodMs = 50;

    LED();
    ~LED() override;

    // Switches the probe on and shows it; a null probe is ignored.
    void setSource (Probe* probe);
    // Switches the probe off and shows none.
    void releaseSource();
    Probe* getSource() const noexcept { return source.get(); }

    static juce::Colour colourFor (float value) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;

private:
    ProbeLink<Probe> source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LED)
};
