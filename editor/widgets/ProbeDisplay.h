#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/ProbeLink.h"

class Probe;

// What the lamp and the arc meter share: a borrowed probe and a 50 ms look at it. The timer runs
// from construction to destruction and repaints only when the picture would change, so a display
// whose value rests costs nothing.
class ProbeDisplay : public juce::Component, public juce::Timer
{
public:
    static constexpr int refreshPeriodMs = 50;

    ProbeDisplay();
    ~ProbeDisplay() override;

    // Switches the probe on and shows it; a null probe is ignored.
    void setSource (Probe* probe);
    // Switches the probe off and shows none.
    void releaseSource();
    Probe* getSource() const noexcept { return source.get(); }

    void resized() override {}
    void timerCallback() override;

protected:
    // Whether what the display would draw now differs from what it drew last.
    virtual bool pictureChanged() const = 0;

private:
    ProbeLink<Probe> source;

    JUCE_DECLARE_NON_COPYABLE (ProbeDisplay)
};
