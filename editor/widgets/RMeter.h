#pragma once

#include "editor/widgets/ProbeDisplay.h"

#include <optional>

// A 270-degree arc showing its probe in decibels between minDb and 0 dB: it grows clockwise from
// the lower left, or, inverted, anticlockwise from the lower right. Without a probe it shows nothing.
class RMeter : public ProbeDisplay
{
public:
    static constexpr float floorDb = -100.0f;
    static constexpr float scaleStart = juce::MathConstants<float>::pi * 1.25f;
    static constexpr float scaleEnd = juce::MathConstants<float>::pi * 2.75f;

    void setInverted (bool shouldBeInverted) noexcept { inverted = shouldBeInverted; }
    void setMinDb (float newMinDb) noexcept { minDb = newMinDb; }

    // How far along the scale a probe value lies, 0..1; values that are not numbers lie at 0.
    static float levelFor (double value, float minDb) noexcept;

    // The lit part of the scale for a probe value (start and end angles, clockwise from twelve).
    static juce::Range<float> arcAngles (double value, float minDb, bool inverted) noexcept;

    void paint (juce::Graphics&) override;

protected:
    bool pictureChanged() const override;

private:
    // The lit arc for the probe's value now; none without a probe.
    std::optional<juce::Range<float>> litArc() const;

    std::optional<juce::Range<float>> drawnArc;
    bool drawn = false;

    bool inverted = false;
    float minDb = -60.0f;

    JUCE_LEAK_DETECTOR (RMeter)
};
