/*
 * Builds two read-only monospaced labels at fixed positions from static specs. It links the pitch
 * label to the processor's pitch probe through a LabelUpdater, and the destructor cuts that link
 * before the labels are destroyed.
 */
#include "editor/widgets/InfoBox.h"

#include "engine/VandrelAudioProcessor.h"

namespace
{
struct LineSpec
{
    const char* name;
    const char* initialText;
    float fontHeight;
    juce::Rectangle<int> bounds;
    const char* tooltip;
};

const LineSpec delayLine {
    "Delay time", "500 ms", 40.0f, { 8, 6, 224, 40 }, "Delay time as set by the Base Time knob"
};

const LineSpec pitchLine { "Pitch label",
                           "+00.0 st >",
                           18.0f,
                           { 8, 48, 184, 26 },
                           "Pitch changes and playback direction as a consequence of delay time manual changes or LFO "
                           "modulation" };

constexpr int boxWidth = 240;
constexpr int boxHeight = 80;

std::unique_ptr<juce::Label> makeLine (juce::Component& parent, const LineSpec& line)
{
    // The label shows this text until setDelayText, or for the pitch line the updater's timer,
    // first writes to it.
    auto label = std::make_unique<juce::Label> (line.name, juce::translate (line.initialText));
    parent.addAndMakeVisible (*label);
    label->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), "Regular", line.fontHeight));
    label->setJustificationType (juce::Justification::centredLeft);
    // Neither a click nor a double click opens an editor, so KeyboardFocus::takesText counts these
    // labels as taking no text.
    label->setEditable (false, false, false);
    label->setBounds (line.bounds);
    return label;
}
} // namespace

InfoBox::InfoBox (VandrelAudioProcessor& processorToShow) : processor (processorToShow)
{
    setName ("Info box");

    delayLabel = makeLine (*this, delayLine);
    pitchLabel = makeLine (*this, pitchLine);

    // Attaching switches the probe on, and from here on each of the updater's timer ticks fills
    // the pitch label.
    labelUpdater.setSource (pitchLabel.get(), &processor.pitchProbe);

    delayLabel->setTooltip (delayLine.tooltip);
    pitchLabel->setTooltip (pitchLine.tooltip);

    setSize (boxWidth, boxHeight);
}

InfoBox::~InfoBox()
{
    // The probe is switched off before the label it writes into goes.
    labelUpdater.releaseSource();
    delayLabel.reset();
    pitchLabel.reset();
}

void InfoBox::setDelayText (juce::String text)
{
    if (delayLabel != nullptr)
        delayLabel->setText (text, juce::sendNotification);
}
