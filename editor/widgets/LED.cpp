#include "editor/widgets/LED.h"

#include "editor/EditorColours.h"
#include "engine/modulation/Probe.h"

namespace
{
constexpr float inset = 0.625f;
constexpr float ringThickness = 1.25f;
} // namespace

juce::Colour LED::colourFor (float value) noexcept
{
    if (value > 1.0f)
        return EditorColours::ledOver;

    // Written so that a value that is not a number lands on black.
    const auto level = value > 0.0f ? value : 0.0f;
    const auto grey = (juce::uint8) (level >= 1.0f ? 255 : juce::roundToInt (level * 255.0f));
    return juce::Colour (grey, grey, grey);
}

std::optional<juce::Colour> LED::discColour() const
{
    if (auto* probe = getSource())
        return colourFor ((float) probe->getValue());
    return std::nullopt;
}

bool LED::pictureChanged() const
{
    return ! drawn || discColour() != drawnDisc;
}

void LED::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    drawnDisc = discColour();
    drawn = true;

    if (drawnDisc.has_value())
    {
        g.setColour (*drawnDisc);
        // Reaches the right and bottom edges: the ring covers the rest.
        g.fillEllipse (inset, inset, width - inset, height - inset);
    }

    g.setColour (EditorColours::ledRing);
    g.drawEllipse (inset, inset, width - 2.0f * inset, height - 2.0f * inset, ringThickness);
}
