#pragma once

#include "editor/widgets/ProbeDisplay.h"

// A round lamp: black at 0, white at 1, red above 1. Without a probe only its ring shows.
class LED : public ProbeDisplay
{
public:
    static juce::Colour colourFor (float value) noexcept;

    void paint (juce::Graphics&) override;

private:
    JUCE_LEAK_DETECTOR (LED)
};
