#pragma once

#include "editor/widgets/ProbeDisplay.h"

#include <optional>

// A round lamp: black at 0, white at 1, red above 1. Without a probe only its ring shows.
class LED : public ProbeDisplay
{
public:
    static juce::Colour colourFor (float value) noexcept;

    void paint (juce::Graphics&) override;

protected:
    bool pictureChanged() const override;

private:
    // The disc's colour for the probe's value now; none without a probe.
    std::optional<juce::Colour> discColour() const;

    std::optional<juce::Colour> drawnDisc;
    bool drawn = false;

    JUCE_LEAK_DETECTOR (LED)
};
