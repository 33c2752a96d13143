#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
class RangedAudioParameter;
}

// The editor's knob. Its value box shows only while the pointer is over the knob or the box, or
// while the user types a value; and it carries what decides whether it is drawn lit or dim.
class MySlider : public juce::Slider, public juce::Timer
{
public:
    // Values of highlightMode; any other value acts as whenModified.
    enum HighlightMode
    {
        whenModified = 0,
        always = 1,
        never = 2,
        whenGroup = 3,
        whenGroupAndModified = 4,
        whenGroupOrUnmodified = 5
    };

    static constexpr int hoverPeriodMs = 200;
    static constexpr int minValueBoxWidth = 50;
    static constexpr int maxValueBoxWidth = 90;
    static constexpr int valueBoxHeight = 18;

    explicit MySlider (const juce::String& name);
    ~MySlider() override;

    // A knob is modified when it is visible and its value differs from its reference; a value
    // that is not a number never equals the reference.
    static bool isModified (double value, float reference, bool visible) noexcept;
    bool isModified() const noexcept;

    // Lit or dim, by highlightMode.
    bool isActive() const noexcept;

    // The value box sits below the knob, or to its right when the knob is wider than tall.
    static juce::Slider::TextEntryBoxPosition valueBoxPositionFor (int width, int height) noexcept;
    static int valueBoxWidthFor (int width) noexcept;
    void showValueBox (bool shouldShow);

    // The value label JUCE built for the box, or null while none is shown.
    juce::Label* findValueBox() const noexcept;

    // What the user types into the box is read as a value of the parameter the knob is attached
    // to, with or without the box's suffix; a text that is none leaves the knob as it is, and the
    // box shows its value again. Without a parameter, JUCE reads the text.
    void readTypedTextsAs (const juce::RangedAudioParameter& parameter) noexcept;
    double getValueFromText (const juce::String& text) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    bool hovered = false; // set by the knob itself; read only
    bool accent = false; // blue instead of grey
    bool groupFlag = false; // set by the main editor's dimming rules
    float reference = 0.0f; // the value at which the knob counts as not modified
    int highlightMode = whenModified;

private:
    const juce::RangedAudioParameter* typedTextsParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySlider)
};
