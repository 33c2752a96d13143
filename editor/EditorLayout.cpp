/*
 * Holds the editor's fixed design as data and answers lookups on it. Each control is written as
 * one chained Row expression in the static children table, and the Row converts into a ChildSpec.
 * The other tables are built lazily from that table or checked against it, by name or by bound
 * parameter ID: the knob list, the help texts, the per-unit time knobs, the groups, the gauges and
 * the probe links. Every table is a function-local static, built on first call and never changed.
 * Pointers into it therefore stay valid for the program's life. The editor relies on this when it
 * keeps row pointers and maps a row's index to its child.
 */
#include "editor/EditorLayout.h"

#include "editor/gauges/GaugeDials.h"
#include "engine/PluginConstants.h"
#include "engine/VandrelAudioProcessor.h"

namespace EditorLayout
{
namespace
{
// One row of the children table, read as what it places:
//     knob ("Glide").at (40, 330, 40, 40).bound (ParamIDs::timeSmoothing).suffix (" s")
class Row
{
public:
    // Only name and kind are set here; every other field keeps the ChildSpec and KnobSpec defaults
    // until a chained call overrides it.
    Row (const char* name, ChildKind kind)
    {
        spec.name = name;
        spec.kind = kind;
    }

    Row& at (int x, int y, int width, int height)
    {
        spec.bounds = { x, y, width, height };
        return *this;
    }

    Row& bound (const juce::String& parameterID)
    {
        // Only the address is kept, so the string passed in must outlive the table; every row here
        // passes a ParamIDs name.
        spec.parameterID = &parameterID;
        return *this;
    }

    Row& listened()
    {
        spec.editorListens = true;
        return *this;
    }

    Row& as (Role roleOfRow)
    {
        spec.role = roleOfRow;
        return *this;
    }

    Row& help (const char* text)
    {
        spec.helpText = text;
        return *this;
    }

    // Knobs only: what differs from a plain knob.
    Row& arc (float multipleOfPi)
    {
        // configureSlider centres this sweep on twelve o'clock: 0.8 becomes ±0.4π, while the
        // default 1.5 becomes ±0.75π.
        spec.knob.arc = multipleOfPi;
        return *this;
    }

    Row& suffix (const char* text)
    {
        spec.knob.suffix = text;
        return *this;
    }

    Row& hidden()
    {
        spec.knob.shownAtStart = false;
        return *this;
    }

    Row& sensitivity (float velocitySensitivity)
    {
        spec.knob.sensitivity = velocitySensitivity;
        return *this;
    }

    Row& accent()
    {
        spec.knob.accent = true;
        return *this;
    }

    Row& reference (float unmodifiedValue)
    {
        spec.knob.reference = unmodifiedValue;
        return *this;
    }

    Row& lit (MySlider::HighlightMode mode)
    {
        spec.knob.highlightMode = mode;
        return *this;
    }

    // Lets a chained Row stand directly as an element of the std::vector<ChildSpec> initialiser;
    // the copy is what the table keeps.
    operator ChildSpec() const { return spec; }

private:
    ChildSpec spec;
};

Row gauge (const char* name)
{
    // Brace-initialises the Row through its two-argument constructor, so each helper is just the
    // kind filled in.
    return { name, ChildKind::gauge };
}

Row knob (const char* name)
{
    return { name, ChildKind::knob };
}

Row toggle (const char* name)
{
    return { name, ChildKind::toggle };
}

Row button (const char* name)
{
    return { name, ChildKind::button };
}

Row led (const char* name)
{
    return { name, ChildKind::led };
}

Row meter (const char* name)
{
    return { name, ChildKind::meter };
}

// The stepped choice knobs: a shorter sweep and slower dragging.
constexpr float choiceArc = 0.8f;
// Compared with the KnobSpec defaults of 1.5 and 0.8, these give a sweep about half as wide and
// five times the drag sensitivity value.
constexpr float choiceSensitivity = 4.0f;
} // namespace

const std::vector<ChildSpec>& children()
{
    using namespace ParamIDs;
    // Row order is creation order, so it sets stacking and the index each child gets in the
    // editor's children vector. Several time-unit knobs share the bounds (80, 131, 120, 120), and
    // "LFO speed" shares the bounds of "LFO freq.". The editor keeps only one of each set visible.
    // The details panel and the advanced panel overlap in the same way.
    static const std::vector<ChildSpec> table {
        gauge ("DryWet gauge").at (804, 72, 232, 208),
        gauge ("Feedback gauge").at (544, 72, 232, 208),
        gauge ("Time gauge").at (24, 72, 232, 208).as (Role::timeGauge),
        Row ("Details panel", ChildKind::infoBox).at (280, 110, 240, 80).as (Role::infoBox),
        knob ("Time (ms)")
            .at (80, 131, 120, 120)
            .bound (timeMS)
            .suffix (" ms")
            .listened()
            .help ("Delay Time in milliseconds"),
        knob ("Feedback")
            .at (600, 131, 120, 120)
            .bound (feedback)
            .help ("Feedback amount (beware of absolute values > 1, especially when using saturation in the feedback "
                   "loop!)"),
        knob ("Dry Wet").at (860, 131, 120, 120).bound (drywet).help ("Dry/Wet ratio"),
        knob ("Glide")
            .at (40, 330, 40, 40)
            .bound (timeSmoothing)
            .suffix (" s")
            .lit (MySlider::whenGroupAndModified)
            .as (Role::glideKnob)
            .help ("Delay Time change speed in seconds (non-zero values enable legato mode for the MIDI-Test feature)"),
        knob ("Time unit")
            .at (120, 330, 40, 40)
            .bound (timeUnit)
            .arc (choiceArc)
            .sensitivity (choiceSensitivity)
            .reference (6.0f)
            .lit (MySlider::whenGroupOrUnmodified)
            .listened()
            .as (Role::timeUnitKnob)
            .help ("Delay Time Unit of Measure (also affects units of Modulation Amount and Time Delta)"),
        knob ("Level delta")
            .at (40, 420, 40, 40)
            .bound (levelDelta)
            .accent()
            .help ("Level difference between channels (aka \"pan\"; absolute values > 1 bring back the channel with "
                   "inverted polarity; dry signal is unaffected)"),
        knob ("Time delta")
            .at (120, 420, 40, 40)
            .bound (timeDelta)
            .suffix (" ms")
            .accent()
            .as (Role::timeDeltaKnob)
            .help ("Delay Time difference between left and right channels (same unit of the Delay Time)"),
        knob ("Mod amount")
            .at (300, 330, 40, 40)
            .bound (timeModAmt)
            .suffix (" ms")
            .as (Role::modAmountKnob)
            .help ("Modulation Amount (same unit of the Delay Time)"),
        knob ("LFO freq.")
            .at (380, 330, 40, 40)
            .bound (speedHz)
            .suffix (" Hz")
            .reference (-1.0f)
            .lit (MySlider::whenGroup)
            .as (Role::lfoFreqKnob)
            .help ("Modulation Frequency in Hz (controls the frequency of a lowpass filter when using Sidechain "
                   "Waveform)"),
        knob ("Phase delta")
            .at (300, 420, 40, 40)
            .bound (phaseDelta)
            .accent()
            .lit (MySlider::whenGroupAndModified)
            .help ("Modulation phase difference between channels as % of cycle length (at +/-1 channels are aligned "
                   "with a 50% shift in respect of the 0 position)"),
        knob ("Input gain")
            .at (480, 210, 40, 40)
            .bound (inputGain)
            .suffix (" dB")
            .help ("Input gain in dB (dry signal is unaffected)"),
        knob ("LFO shape")
            .at (460, 330, 40, 40)
            .bound (shape)
            .sensitivity (1.5f)
            .reference (-1.0f)
            .lit (MySlider::whenGroup)
            .help ("Modulation Waveform (internal or external side-chain can be selected in the Advanced Settings)"),
        knob ("AM amount")
            .at (460, 420, 40, 40)
            .bound (amAmount)
            .help ("Amplitude modulation (fixed raised cosine shape; applied after the delay; dry signal is "
                   "unaffected)"),
        knob ("HPF freq.")
            .at (560, 330, 40, 40)
            .bound (HPF)
            .suffix (" Hz")
            .reference (20.0f)
            .lit (MySlider::whenGroupAndModified)
            .as (Role::hpfKnob)
            .help ("Hipass frequency in Hz (filters are applied in series after saturation; if HPF > LPF filters "
                   "routing switch to parallel)"),
        knob ("Saturation")
            .at (640, 330, 40, 40)
            .bound (Saturation)
            .lit (MySlider::whenGroupAndModified)
            .as (Role::saturationKnob)
            .help ("Saturation Amount (beware of high Saturation Amounts when the saturation is in the feedback "
                   "loop!)"),
        knob ("X-Talk")
            .at (560, 420, 40, 40)
            .bound (xtalk)
            .accent()
            .lit (MySlider::whenGroupAndModified)
            .help ("Feedback Crosstalk between channels (mono feedback when = 0.5; swaps channels when = 1)"),
        knob ("Saturation type")
            .at (640, 420, 40, 40)
            .bound (FxType)
            .arc (choiceArc)
            .sensitivity (choiceSensitivity)
            .reference (-1.0f)
            .lit (MySlider::whenGroup)
            .as (Role::saturationTypeKnob)
            .help ("Saturation type. Realistic effects are achieved by setting a Saturation Amount <= 0.5 and "
                   "Routing = \"fbk+out\"."),
        knob ("LPF freq.")
            .at (720, 330, 40, 40)
            .bound (LPF)
            .suffix (" Hz")
            .reference (20000.0f)
            .lit (MySlider::whenGroupAndModified)
            .as (Role::lpfKnob)
            .help ("Lowpass frequency in Hz (filters are applied in series after saturation; if LPF < HPF filters "
                   "routing switch to parallel)"),
        knob ("FX topology")
            .at (720, 420, 40, 40)
            .bound (FxRouting)
            .arc (choiceArc)
            .sensitivity (choiceSensitivity)
            .reference (1.0f)
            .lit (MySlider::whenGroup)
            .as (Role::fxTopologyKnob)
            .help ("Filters and saturation routing (beware of high Saturation Amounts when the saturation is in the "
                   "feedback loop!)"),
        knob ("Stereo width")
            .at (820, 420, 40, 40)
            .bound (width)
            .accent()
            .reference (1.0f)
            .help ("Stereo width (negative values swap channels; dry signal is unaffected)"),
        knob ("Channels polarity")
            .at (900, 420, 40, 40)
            .bound (polarity)
            .arc (choiceArc)
            .sensitivity (choiceSensitivity)
            .accent()
            .help ("Polarity switch (dry signal is unaffected)"),
        knob ("Ducking release")
            .at (980, 330, 40, 40)
            .bound (duckRel)
            .suffix (" s")
            .lit (MySlider::whenGroup)
            .help ("Ducking release time in seconds"),
        knob ("Output gain")
            .at (980, 420, 40, 40)
            .bound (outputGain)
            .suffix (" dB")
            .help ("Output gain in dB (applied after Dry/Wet mix)"),
        toggle ("MIDI to Test")
            .at (359, 219, 22, 22)
            .bound (midiImp)
            .help ("Generate an impulse for every MIDI \"note-on\" received (legato or retrigger modes based on Glide "
                   "parameter)"),
        toggle ("MIDI to Tap").at (209, 429, 22, 22).bound (midiTap).help ("Tap Tempo via MIDI note-on"),
        toggle ("Mute")
            .at (419, 219, 22, 22)
            .bound (mute)
            .help ("Mute the plugin (more useful than bypass when the plugin is used as a send-fx)"),
        toggle ("LFO sync")
            .at (389, 429, 22, 22)
            .bound (lfoSync)
            .listened()
            .as (Role::lfoSyncButton)
            .help ("Set Modulation Frequency units to musical time"),
        button ("Test")
            .at (279, 209, 42, 42)
            .listened()
            .as (Role::testButton)
            .help ("Generate an impulse to test the current settings"),
        button ("Tap tempo")
            .at (199, 329, 42, 42)
            .listened()
            .as (Role::tapButton)
            .help ("Tap Tempo (switches to milliseconds Delay Time Unit of Measure)"),
        led ("LFO left led").at (485, 295, 10, 10),
        led ("LFO right led").at (501, 295, 10, 10),
        led ("Output left led").at (1005, 55, 10, 10),
        led ("Output right led").at (1021, 55, 10, 10),
        knob ("LFO speed")
            .at (380, 330, 40, 40)
            .bound (speedSync)
            .hidden()
            .sensitivity (1.5f)
            .lit (MySlider::whenGroup)
            .as (Role::lfoSpeedKnob)
            .help ("Modulation Speed in musical time (controls the frequency of a lowpass filter when using Sidechain "
                   "Waveform)"),
        knob ("Time (Hz)")
            .at (80, 131, 120, 120)
            .bound (timeHZ)
            .suffix (" Hz")
            .hidden()
            .reference (-1.0f)
            .lit (MySlider::always)
            .listened()
            .help ("Delay Time as the period of a chosen frequency (1/Hz)"),
        knob ("Time (tempo)")
            .at (80, 131, 120, 120)
            .bound (timeBPM)
            .hidden()
            .sensitivity (1.5f)
            .reference (-1.0f)
            .lit (MySlider::always)
            .listened()
            .help ("Delay Time in music timescale"),
        knob ("Time (NN)")
            .at (80, 131, 120, 120)
            .bound (timeNN)
            .suffix (" NN")
            .hidden()
            .reference (-1.0f)
            .lit (MySlider::always)
            .listened()
            .help ("Delay Time as the period of a given note number expressed in semitones (NN 69 = 440Hz)"),
        Row ("Menu bar", ChildKind::menuBar).at (0, 0, 1060, 30),
        knob ("Fine tune")
            .at (80, 131, 120, 120)
            .bound (timeTune)
            .suffix (" St")
            .hidden()
            .listened()
            .help ("Modify the Delay Time (as the period of played MIDI notes) by a transposition value in "
                   "semitones"),
        knob ("Time (samples)")
            .at (80, 131, 120, 120)
            .bound (timeSmpName)
            .suffix (" smp")
            .hidden()
            .listened()
            .help ("Delay Time as audio samples"),
        knob ("Distance (meters)")
            .at (80, 131, 120, 120)
            .bound (timeMTName)
            .suffix (" m")
            .hidden()
            .listened()
            .help ("Delay Time as distance (at 20 degrees Celsius)"),
        Row ("Additional params", ChildKind::advancedPanel).at (280, 110, 256, 80).as (Role::extraEditor),
        Row ("More settings", ChildKind::moreSettingsButton)
            .at (500, 113, 17, 17)
            .listened()
            .as (Role::moreSettingsButton)
            .help ("Show/Hide Advanced Settings"),
        meter ("Gain reduction meter").at (808, 316, 64, 64).as (Role::gainReductionMeter),
        meter ("Side chain meter").at (888, 316, 64, 64).as (Role::sideChainMeter),
        knob ("Ducking threshold")
            .at (900, 330, 40, 40)
            .bound (threshold)
            .suffix (" dB")
            .lit (MySlider::whenGroup)
            .help ("Ducking threshold in dB (internal or external side-chain can be selected in the Advanced "
                   "Settings)"),
        knob ("Ducking amount")
            .at (820, 330, 40, 40)
            .bound (duckAmt)
            .listened()
            .as (Role::duckingAmountKnob)
            .help ("Ducking Amount (Knee control accessible in the Advanced Settings)"),
        Row ("DW Lock", ChildKind::lockToggle)
            .at (999, 244, 18, 18)
            .listened()
            .as (Role::lockButton)
            .help ("Dry/Wet Lock (useful when browsing presets)"),
        Row ("Program description", ChildKind::descriptionField).at (16, 500, 968, 25).as (Role::descriptionEditor),
    };
    // The static is built once, thread-safely under C++11 rules, so every caller gets the same
    // vector and row addresses never move.
    return table;
}

const std::vector<const ChildSpec*>& knobs()
{
    // Holds pointers into the children table rather than copies, so childFor can turn each one
    // back into a row index by pointer arithmetic.
    static const auto table = [] {
        std::vector<const ChildSpec*> rows;
        for (const auto& spec : children())
            if (spec.kind == ChildKind::knob)
                rows.push_back (&spec);
        return rows;
    }();
    return table;
}

juce::Rectangle<int> enlargedKnobBounds (juce::Rectangle<int> placedAt) noexcept
{
    // Widens by 3 px on each side, lifts by 2 px and adds 40 px below. For example, (80, 131, 120,
    // 120) becomes (77, 129, 126, 160), and a 40 × 40 knob at (40, 330) becomes (37, 328, 46, 80).
    return { placedAt.getX() - 3, placedAt.getY() - 2, placedAt.getWidth() + 6, placedAt.getHeight() + 40 };
}

const ChildSpec* findChild (const juce::String& name) noexcept
{
    // Linear search that returns the first row with that name. A name no row uses gives null, so
    // the callers' dynamic_casts see null.
    for (const auto& child : children())
        if (name == child.name)
            return &child;
    return nullptr;
}

size_t indexOf (Role role) noexcept
{
    const auto& table = children();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].role == role)
            return i;
    // The table's size serves as "not found"; callers must check the index against it before
    // indexing.
    return table.size();
}

const ChildSpec* findBoundTo (const juce::String& parameterID) noexcept
{
    for (const auto& child : children())
        if (child.parameterID != nullptr && *child.parameterID == parameterID)
            return &child;
    return nullptr;
}

const std::vector<const juce::String*>& attachmentOrder()
{
    using namespace ParamIDs;
    // Holds the addresses of the ParamIDs strings themselves; createAttachments dereferences each
    // one and looks up its row with findBoundTo.
    static const std::vector<const juce::String*> order {
        &timeMS,     &feedback,   &drywet,      &timeSmoothing, &timeUnit,  &levelDelta, &timeDelta,  &timeModAmt,
        &speedHz,    &phaseDelta, &inputGain,   &shape,         &amAmount,  &HPF,        &Saturation, &xtalk,
        &FxType,     &LPF,        &FxRouting,   &duckAmt,       &threshold, &width,      &polarity,   &duckRel,
        &outputGain, &midiImp,    &midiTap,     &mute,          &lfoSync,   &speedSync,  &timeHZ,     &timeBPM,
        &timeNN,     &timeTune,   &timeSmpName, &timeMTName
    };
    return order;
}

const std::vector<HelpText>& helpTexts()
{
    // The controls in the order their texts are set.
    static const std::vector<const char*> order {
        "Time (ms)",
        "Time (Hz)",
        "Time (tempo)",
        "Time (NN)",
        "Fine tune",
        "Time (samples)",
        "Distance (meters)",
        "Feedback",
        "Dry Wet",
        "Glide",
        "Time unit",
        "Level delta",
        "Time delta",
        "Mod amount",
        "LFO freq.",
        "Phase delta",
        "Input gain",
        "LFO shape",
        "AM amount",
        "HPF freq.",
        "LPF freq.",
        "Saturation",
        "X-Talk",
        "Saturation type",
        "FX topology",
        "Ducking amount",
        "Ducking threshold",
        "Stereo width",
        "Channels polarity",
        "Ducking release",
        "Output gain",
        "LFO speed",
        "MIDI to Test",
        "MIDI to Tap",
        "Mute",
        "LFO sync",
        "Test",
        "Tap tempo",
        "More settings",
        "DW Lock",
    };

    // A name that matches no row still gets an entry, with a null text, so the list keeps one
    // entry per name in this order.
    static const auto table = [] {
        std::vector<HelpText> texts;
        for (const auto* name : order)
        {
            const auto* spec = findChild (name);
            // The row's own helpText is reused, so a text is written once in the children table
            // and only its position is set here.
            texts.push_back ({ name, spec != nullptr ? spec->helpText : nullptr });
        }
        return texts;
    }();
    return table;
}

const std::vector<GroupSpec>& groups()
{
    // Members decide whether a group counts as modified, and dependents are only lit by it (see
    // the editor's groups). "Mod amount" is a member of both the modulation and the shape group.
    // Entries carry their GroupId, so listing feedback before filter does not depend on the enum's
    // order.
    static const std::vector<GroupSpec> table {
        { timeGroup,
          { "Time (ms)", "Time (Hz)", "Time (tempo)", "Time (NN)", "Time (samples)", "Distance (meters)",
            "Time delta" },
          {} },
        { modulationGroup, { "Mod amount", "AM amount" }, { "LFO speed", "LFO freq.", "Phase delta" } },
        { shapeGroup, { "Mod amount" }, { "LFO shape" } },
        { duckingGroup, { "Ducking amount" }, { "Ducking release", "Ducking threshold" } },
        { feedbackGroup, { "Feedback" }, { "X-Talk" } },
        { filterGroup, { "LPF freq.", "HPF freq.", "Saturation" }, {} },
    };
    return table;
}

const std::vector<GaugeSpec>& gauges()
{
    // The centres are in each gauge's own coordinates. The time gauge's type here is only its
    // start value; the editor resets it whenever the time unit changes.
    static const std::vector<GaugeSpec> table {
        { "Time gauge", GaugeTypes::milliseconds, { 116.0f, 118.5f } },
        { "Feedback gauge", GaugeTypes::feedback, { 116.0f, 118.5f } },
        { "DryWet gauge", GaugeTypes::dryWet, { 116.0f, 119.0f } },
    };
    return table;
}

const std::vector<ProbeSpec>& probes()
{
    // Capture-less lambdas convert to the plain function pointer ProbeSpec holds. The output and
    // LFO lamps take the address of a processor member, while the two meters ask the processor for
    // their probe.
    static const std::vector<ProbeSpec> table {
        { "Output left led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.outputProbeLeft; } },
        { "Output right led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.outputProbeRight; } },
        { "LFO left led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.lfoProbeLeft; } },
        { "LFO right led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.lfoProbeRight; } },
        { "Side chain meter", [] (VandrelAudioProcessor& p) -> Probe* { return p.getSideChainProbe(); } },
        { "Gain reduction meter", [] (VandrelAudioProcessor& p) -> Probe* { return p.getGainReductionProbe(); } },
    };
    return table;
}

const std::array<const char*, TimeUnits::numUnits>& timeKnobsByUnit()
{
    // Indexed by unit number rather than by row order. A unit whose knob parameter no row binds
    // keeps a null name.
    static const auto table = [] {
        std::array<const char*, TimeUnits::numUnits> names {};
        for (const auto& unit : TimeUnits::rows())
            if (const auto* knob = findBoundTo (*unit.knobParameter))
                names[(size_t) unit.unit] = knob->name;
        return names;
    }();
    return table;
}

std::optional<TimeUnitView> timeUnitView (int unit)
{
    const auto gaugeType = GaugeTypes::forTimeUnit (unit);
    // Both the index range and a gauge type for the unit are required. For example, unit -1 or
    // unit 7 (with seven units) gives nullopt, and the editor then shows "(undefined)".
    if (unit < 0 || unit >= (int) timeKnobsByUnit().size() || ! gaugeType.has_value())
        return std::nullopt;

    // The knob name comes from timeKnobsByUnit; the suffix is looked up in timeUnitSuffixes by the
    // same index.
    return TimeUnitView { timeKnobsByUnit()[(size_t) unit], *gaugeType, timeUnitSuffixes[unit] };
}
} // namespace EditorLayout
