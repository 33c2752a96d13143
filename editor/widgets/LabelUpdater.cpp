#include "editor/widgets/LabelUpdater.h"

#include <cmath>

#include "engine/modulation/PitchProbe.h"

LabelUpdater::LabelUpdater()
{
    startTimer (refreshPeriodMs);
}

LabelUpdater::~LabelUpdater()
{
    stopTimer();
}

void LabelUpdater::setSource (juce::Label* newLabel, PitchProbe* newProbe)
{
    if (newLabel == nullptr || newProbe == nullptr)
        return;

    label = newLabel;
    probe.attach (newProbe);
}

void LabelUpdater::releaseSource()
{
    probe.release();
    label = nullptr;
}

juce::String LabelUpdater::pitchText (double probeValue)
{
    // The delayed audio plays at 1 - (rate of change of the delay time); at 0 or below it runs backwards.
    const double ratio = 1.0 - probeValue;
    const bool forward = ratio > 0.0;
    const auto semitones = (float) (12.0 * std::log2 (std::abs (ratio)));
    const auto magnitude = std::abs (semitones);

    // The zeros go by the unrounded value: 9.996 gets "00" and then prints as 10.00.
    const char* zeros = magnitude < 10.0f ? "00" : (magnitude < 100.0f ? "0" : "");

    return juce::String (semitones >= 0.0f ? "+" : "-") + zeros + juce::String ((double) magnitude, 2) + " st "
           + (forward ? ">" : "<");
}

void LabelUpdater::timerCallback()
{
    if (label != nullptr && probe.get() != nullptr)
        label->setText (pitchText (probe.get()->getValue()), juce::sendNotification);
}
