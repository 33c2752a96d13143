/*
 * Checks that InfoBox, built on a VandrelAudioProcessor, lays out two read-only monospaced labels,
 * shows delay text handed to it from outside, and ties its pitch label to the processor's pitch
 * probe, switching the probe on while the box exists and off when it is destroyed.
 */
#include <gtest/gtest.h>

#include "editor/widgets/InfoBox.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/ComponentHarness.h"

TEST (InfoBox, BuildsTheTwoLines)
{
    VandrelAudioProcessor processor;
    InfoBox box (processor);

    EXPECT_EQ (box.getName(), "Info box");
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 240, 80));

    // Each row pins one label's name, initial text, font height, bounds inside the 240 x 80 box
    // and tooltip. Both rows also share the font family, justification, non-editability, parent
    // and visibility checks.
    const struct
    {
        juce::Label* label;
        const char* name;
        const char* text;
        float fontHeight;
        juce::Rectangle<int> bounds;
        const char* tooltip;
    } lines[] = {
        { box.getDelayLabel(),
          "Delay time",
          "500 ms",
          40.0f,
          { 8, 6, 224, 40 },
          "Delay time as set by the Base Time knob" },
        { box.getPitchLabel(),
          "Pitch label",
          "+00.0 st >",
          18.0f,
          { 8, 48, 184, 26 },
          "Pitch changes and playback direction as a consequence of delay time manual changes or LFO modulation" },
    };

    for (const auto& line : lines)
    {
        // ASSERT ends this row before a null label would be dereferenced below.
        ASSERT_NE (line.label, nullptr);
        EXPECT_EQ (line.label->getName(), line.name);
        EXPECT_EQ (line.label->getText(), line.text);
        EXPECT_EQ (line.label->getFont().getHeight(), line.fontHeight);
        EXPECT_EQ (line.label->getFont().getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
        EXPECT_FALSE (line.label->getFont().isBold());
        EXPECT_EQ (line.label->getJustificationType(), juce::Justification::centredLeft);
        EXPECT_FALSE (line.label->isEditable());
        EXPECT_EQ (line.label->getBounds(), line.bounds);
        EXPECT_EQ (line.label->getTooltip(), line.tooltip);
        EXPECT_EQ (line.label->getParentComponent(), &box);
        EXPECT_TRUE (line.label->isVisible());
    }
}

TEST (InfoBox, DelayTextComesFromOutside)
{
    VandrelAudioProcessor processor;
    InfoBox box (processor);

    juce::String heard;
    // The callback records the text when it fires, so a match in heard shows that setDelayText
    // notifies the label's listeners and does not change the text silently.
    box.getDelayLabel()->onTextChange = [&] { heard = box.getDelayLabel()->getText(); };
    box.setDelayText ("500.0 ms");
    EXPECT_EQ (box.getDelayLabel()->getText(), "500.0 ms");
    EXPECT_EQ (heard, "500.0 ms");
}

TEST (InfoBox, PitchLineFollowsTheProcessorsProbe)
{
    VandrelAudioProcessor processor;
    // The probe is prepared first but stays inactive until a box attaches to it.
    processor.pitchProbe.prepare (48000.0);
    EXPECT_FALSE (processor.pitchProbe.isActive());
    {
        InfoBox box (processor);
        EXPECT_TRUE (processor.pitchProbe.isActive());
        EXPECT_EQ (box.getLabelUpdater().getProbe(), &processor.pitchProbe);
        // The label starts as "+00.0 st >", so reaching "+000.00 st >" within 1000 ms shows that
        // the box's LabelUpdater has written the probe's value into it on its timer.
        EXPECT_TRUE (
            ComponentHarness::pumpUntil ([&] { return box.getPitchLabel()->getText() == "+000.00 st >"; }, 1000));
    }
    EXPECT_FALSE (processor.pitchProbe.isActive()) << "closing the editor switches the probe off";

    // A second box switches the probe on again, so being released by one box does not stop a later
    // box from using it.
    InfoBox reopened (processor);
    EXPECT_TRUE (processor.pitchProbe.isActive());
}
