#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <optional>

#include "editor/PluginEditor.h"
#include "editor/lookandfeel/MyResizerLookAndFeel.h"

class VandrelAudioProcessor;

// The editor the host gets: the fixed 1060 x 525 main editor scaled as a whole to the window,
// which keeps the design's aspect ratio between 75 % and 200 %. A button in the lower right shows
// the scale and resets it to 100 %. The scale is remembered for the next opening, in the user's
// settings ("sizeRatio"), but only the user's choice: a size reached by dragging the corner, or
// 100 % from the reset button whether or not the host lets the window shrink. Sizes the host
// sets are shown and never stored.
class ResizableEditorWrapper : public juce::AudioProcessorEditor, public juce::Button::Listener
{
public:
    static constexpr double minRatio = 0.75;
    static constexpr double maxRatio = 2.0;
    static constexpr int minWidth = 795;
    static constexpr int minHeight = 393;
    static constexpr int maxWidth = 2120;
    static constexpr int maxHeight = 1050;
    static constexpr int settingsSaveDelayMs = 3000;
    inline static const juce::String sizeRatioKey { "sizeRatio" };
    inline static const juce::String resetTooltip { "Reset plugin window size to 100%" };

    ResizableEditorWrapper (VandrelAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters);
    ~ResizableEditorWrapper() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // The scale a stored value opens at: 1 for anything that is not a positive number, and
    // within the limits otherwise.
    static double openingRatio (double stored) noexcept;
    // The window size for a scale, rounded to whole pixels.
    static juce::Rectangle<int> sizeFor (double ratio) noexcept;
    // Only a size the user can drag to is remembered: not a host's empty or sliver view, nor a
    // window larger than the editor can be.
    static bool isRememberedSize (int width, int height) noexcept;
    static juce::Rectangle<int> resetButtonBounds (int windowWidth, int windowHeight) noexcept;
    static juce::String resetButtonText (float ratio);

    // Where "sizeRatio" lives: a per-user file, never a system-wide one. The file goes through the
    // bounded walk before JUCE first opens it: a damaged one is moved aside, and when it cannot be,
    // there are no settings (null).
    static juce::PropertiesFile::Options settingsOptions();
    juce::PropertiesFile* sizeSettings();

    PluginEditor& getEditor() noexcept { return editor; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }

private:
    // JUCE's limits, and when the user starts and stops dragging the corner.
    struct CornerLimits : juce::ComponentBoundsConstrainer
    {
        std::function<void()> onDragStart;
        std::function<void()> onDragEnd;
        void resizeStart() override { onDragStart(); }
        void resizeEnd() override { onDragEnd(); }
    };

    void storeRatio (double ratio);

    CornerLimits limits; // the base class's resizer points to it
    PluginEditor editor;
    juce::TextButton resetButton;
    MyResizerLookAndFeel resizerLookAndFeel;
    std::optional<bool> settingsReadable; // whether JUCE may open appProperties' files, once first wanted
    juce::ApplicationProperties appProperties;
    bool userDragsCorner = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableEditorWrapper)
};
