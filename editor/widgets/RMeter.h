#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/ProbeLink.h"

class Probe;

// A 270-degree arc showing its probe in decibels between minDb and 0 dB: it grows clockwise from
// the lower left, or, inverted, anticlockwise from the lower right. Refreshed every 50 ms.
class RMeter : public juce::Component, public juce::Timer
{
public:
    static constexpr int refreshPeriodMs = 50;
    static constexpr float floorDb = -100.0f;
    static constexpr float scaleStart = juce::MathConstants<float>::pi * 1.25f;
    static constexpr float scaleEnd = juce::MathConstants<float>::pi * 2.75f;

    RMeter();
    ~RMeter() override;

    // Switches the probe on and shows it; a null probe is ignored.
    void setSource (Probe* probe);
    // Switches the probe off and shows nothing.
    void releaseSource();
    Probe* getSource() const noexcept { return source.get(); }

    void setInverted (bool shouldBeInverted) noexcept { inverted = shouldBeInverted; }
    void setMinDb (float newMinDb) noexcept { minDb = newMinDb; }

    // How far along the scale a probe value lies, 0..1; values that are not numbers lie at 0.
    static float levelFor (double value, float minDb) noexcept;

    // The lit part of the scale for a probe value (start and end angles, clockwise from twelve).
    static juce::Range<float> arcAngles (double value, float minDb, bool inverted) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;

private:
    ProbeLink<Probe> source;
    bool inverted = false;
    float minDb = -60.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RMeter)
};
