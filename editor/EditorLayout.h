#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <optional>
#include <vector>

#include "editor/widgets/MySlider.h"
#include "engine/TimeUnits.h"

class Probe;
class VandrelAudioProcessor;

// The main editor's fixed design as data: what it holds, where, bound to what, with which help
// text, and how its knobs depend on each other. Each control is one row of the children table;
// the few orders that differ from the rows' are lists checked against them. The editor builds
// itself from these tables in one loop each. Every bound is in pixels of the 1060 x 525 design.
namespace EditorLayout
{
inline constexpr int designWidth = 1060;
inline constexpr int designHeight = 525;

enum class ChildKind
{
    gauge, // GaugeDrawing
    infoBox, // InfoBox
    knob, // MySlider
    toggle, // juce::ToggleButton
    button, // juce::TextButton without text
    led, // LED
    menuBar, // MenuBar
    advancedPanel, // ExtraParametersEditor
    moreSettingsButton, // juce::TextButton showing ">" or "<"
    meter, // RMeter
    lockToggle, // juce::ToggleButton drawn by MyLookAndFeelLock
    descriptionField // DescriptionField
};

// The children the editor's behaviour reaches, under the names of the editor's members that
// hold them. Each is the role of exactly one row.
enum class Role
{
    timeUnitKnob,
    timeDeltaKnob,
    modAmountKnob,
    glideKnob,
    lfoFreqKnob,
    lfoSpeedKnob,
    duckingAmountKnob,
    fxTopologyKnob,
    hpfKnob,
    lpfKnob,
    saturationKnob,
    saturationTypeKnob,
    timeGauge,
    infoBox,
    extraEditor,
    lfoSyncButton,
    testButton,
    tapButton,
    moreSettingsButton,
    lockButton,
    sideChainMeter,
    gainReductionMeter,
    descriptionEditor,
    numRoles
};

// How a knob is set up (what the editor passes to configureSlider); the defaults make a plain
// knob.
struct KnobSpec
{
    float arc = 1.5f; // rotary travel as a multiple of pi, centred on twelve o'clock
    const char* suffix = nullptr; // appended to the value text; null for none
    bool shownAtStart = true;
    float sensitivity = 0.8f; // velocity-mode drag sensitivity
    bool accent = false; // blue instead of grey
    float reference = 0.0f; // the value at which the knob counts as not modified
    MySlider::HighlightMode highlightMode = MySlider::whenModified;
};

struct ChildSpec
{
    const char* name = nullptr;
    ChildKind kind = ChildKind::knob;
    juce::Rectangle<int> bounds; // a knob's before it is enlarged for its value box
    const juce::String* parameterID = nullptr; // the parameter its attachment binds it to
    bool editorListens = false; // the editor reacts to its value changes or clicks
    std::optional<Role> role;
    const char* helpText = nullptr;
    KnobSpec knob; // knobs only
};

// In creation order: later children lie above earlier ones.
const std::vector<ChildSpec>& children();

// The knob rows in creation order, which is also the order the knobs are set up in.
const std::vector<const ChildSpec*>& knobs();

// The knob's final bounds: room below the dial for the value box shown on hover.
juce::Rectangle<int> enlargedKnobBounds (juce::Rectangle<int> placedAt) noexcept;

const ChildSpec* findChild (const juce::String& name) noexcept;

// The place in the children table of the row with the role; the table's size when there is none.
size_t indexOf (Role role) noexcept;

// The row bound to the parameter, or null.
const ChildSpec* findBoundTo (const juce::String& parameterID) noexcept;

// The parameters bound to controls, in the order their attachments are created (not the
// order of the rows: the ducking amount and threshold come right after the routing).
const std::vector<const juce::String*>& attachmentOrder();

struct HelpText
{
    const char* control;
    const char* text;
};

// The rows' help texts in the order they are set, which is not the order of the rows.
const std::vector<HelpText>& helpTexts();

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
const std::vector<GaugeSpec>& gauges();

struct ProbeSpec
{
    const char* display;
    Probe* (*probeOf) (VandrelAudioProcessor&);
};

// The lamps and meters with the processor's probes they show, in the order they connect.
const std::vector<ProbeSpec>& probes();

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
