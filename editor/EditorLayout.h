#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <optional>
#include <vector>

#include "engine/TimeUnits.h"

class Probe;
class VandrelAudioProcessor;

// The main editor's fixed design as data: what it holds, where, bound to what, with which help
// text, and how its knobs depend on each other. The editor builds itself from these tables in one
// loop each, and tests read the same tables. Every bound is in pixels of the 1060 x 525 design.
namespace EditorLayout
{
    inline constexpr int designWidth = 1060;
    inline constexpr int designHeight = 525;

    enum class ChildKind
    {
        gauge,              // GaugeDrawing
        infoBox,            // InfoBox
        knob,               // MySlider, set up from the knob table
        toggle,             // juce::ToggleButton
        button,             // juce::TextButton without text
        led,                // LED
        menuBar,            // MenuBar
        advancedPanel,      // ExtraParametersEditor
        moreSettingsButton, // juce::TextButton showing ">" or "<"
        meter,              // RMeter
        lockToggle,         // juce::ToggleButton drawn by MyLookAndFeelLock
        descriptionField    // DescriptionField
    };

    struct ChildSpec
    {
        const char* name;
        ChildKind kind;
        juce::Rectangle<int> bounds;             // knobs: see KnobSpec::placedAt
        const juce::String* parameterID = nullptr; // toggles bound to a parameter
        bool editorListens = false;                // buttons whose clicks the editor handles
    };

    // In creation order: later children lie above earlier ones.
    inline constexpr size_t numChildren = 53;
    const std::array<ChildSpec, numChildren>& children();

    struct KnobSpec
    {
        const char* name;
        juce::Rectangle<int> placedAt; // before the knob is enlarged for its value box
        const juce::String* parameterID;
        float arc;            // rotary travel as a multiple of pi, centred on twelve o'clock
        const char* suffix;   // appended to the value text; null for none
        bool shownAtStart;
        float sensitivity;    // velocity-mode drag sensitivity
        bool accent;          // blue instead of grey
        float reference;      // the value at which the knob counts as not modified
        int highlightMode;    // MySlider::HighlightMode
        bool editorListens;   // the editor reacts to its value changes
    };

    // In creation order (the knobs' places in the children table follow this order).
    inline constexpr size_t numKnobs = 32;
    const std::array<KnobSpec, numKnobs>& knobs();

    // The knob's final bounds: room below the dial for the value box shown on hover.
    juce::Rectangle<int> enlargedKnobBounds (juce::Rectangle<int> placedAt) noexcept;

    const KnobSpec* findKnob (const juce::String& name) noexcept;
    const ChildSpec* findChild (const juce::String& name) noexcept;

    // The parameters bound to controls, in the order their attachments are created.
    inline constexpr size_t numAttachments = 36;
    const std::array<const juce::String*, numAttachments>& attachmentOrder();

    struct HelpText
    {
        const char* control;
        const char* text;
    };

    // In the order they are set.
    const std::array<HelpText, 40>& helpTexts();

    // The editor's six knob groups, by their place among its members.
    enum GroupId
    {
        timeGroup,
        modulationGroup,
        shapeGroup,
        duckingGroup,
        filterGroup,
        feedbackGroup,
        numGroups
    };

    struct GroupSpec
    {
        GroupId group;
        std::vector<const char*> members;
        std::vector<const char*> dependents;
    };

    // In the order the groups are filled.
    const std::vector<GroupSpec>& groups();

    struct GaugeSpec
    {
        const char* name;
        int type;
        juce::Point<float> centre;
    };

    // In the order they are set up; the time gauge's type then follows the time unit.
    const std::array<GaugeSpec, 3>& gauges();

    struct ProbeSpec
    {
        const char* display;
        Probe* (*probeOf) (VandrelAudioProcessor&);
    };

    // The lamps and meters with the processor's probes they show, in the order they connect.
    const std::array<ProbeSpec, 6>& probes();

    // What the editor shows for a "timeUnit" index: the one time knob, the time gauge's dial and
    // the suffix of "Time delta" and "Mod amount". None for an index outside the seven units.
    struct TimeUnitView
    {
        const char* knob;
        int gaugeType;
        juce::String suffix;
    };

    // The time knobs by unit index (the knob bound to each unit's knob parameter), which is also
    // the order their visibility is set in.
    const std::array<const char*, TimeUnits::numUnits>& timeKnobsByUnit();
    std::optional<TimeUnitView> timeUnitView (int unit);

    inline const juce::String moreSettingsClosedText { ">" };
    inline const juce::String moreSettingsOpenText { "<" };
    inline const juce::String undefinedUnitText { "(undefined)" };

    // What paint draws behind the children: the background drawing within its area, and the
    // credit line.
    inline const juce::Rectangle<float> backgroundArea { -1.0f, 47.0f, 1062.0f, 456.0f };
    inline const juce::String creditText { "By Ostrand :: V1.0" };
    inline const juce::Rectangle<float> creditArea { 280.0f, 93.0f, 240.0f, 11.0f };
    inline constexpr float creditFontHeight = 15.0f;

    // The hover help's period, which also paces the sample-rate check and the host notice.
    inline constexpr int helpPeriodMs = 200;
} // namespace EditorLayout
