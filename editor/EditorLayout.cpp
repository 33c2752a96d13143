#include "editor/EditorLayout.h"

#include "editor/gauges/GaugeDials.h"
#include "engine/PluginConstants.h"
#include "engine/VandrelAudioProcessor.h"

namespace EditorLayout
{
namespace
{
using Kind = ChildKind;
using Mode = int;
constexpr Mode modified = 0, always = 1, group = 3, groupAndModified = 4, groupOrUnmodified = 5;
constexpr bool yes = true, no = false;
const char* const none = nullptr;
} // namespace

const std::array<ChildSpec, numChildren>& children()
{
    static const std::array<ChildSpec, numChildren> table { {
        { "DryWet gauge", Kind::gauge, { 804, 72, 232, 208 } },
        { "Feedback gauge", Kind::gauge, { 544, 72, 232, 208 } },
        { "Time gauge", Kind::gauge, { 24, 72, 232, 208 } },
        { "Details panel", Kind::infoBox, { 280, 110, 240, 80 } },
        { "Time (ms)", Kind::knob, {} },
        { "Feedback", Kind::knob, {} },
        { "Dry Wet", Kind::knob, {} },
        { "Glide", Kind::knob, {} },
        { "Time unit", Kind::knob, {} },
        { "Level delta", Kind::knob, {} },
        { "Time delta", Kind::knob, {} },
        { "Mod amount", Kind::knob, {} },
        { "LFO freq.", Kind::knob, {} },
        { "Phase delta", Kind::knob, {} },
        { "Input gain", Kind::knob, {} },
        { "LFO shape", Kind::knob, {} },
        { "AM amount", Kind::knob, {} },
        { "HPF freq.", Kind::knob, {} },
        { "Saturation", Kind::knob, {} },
        { "X-Talk", Kind::knob, {} },
        { "Saturation type", Kind::knob, {} },
        { "LPF freq.", Kind::knob, {} },
        { "FX topology", Kind::knob, {} },
        { "Stereo width", Kind::knob, {} },
        { "Channels polarity", Kind::knob, {} },
        { "Ducking release", Kind::knob, {} },
        { "Output gain", Kind::knob, {} },
        { "MIDI to Test", Kind::toggle, { 359, 219, 22, 22 }, &ParamIDs::midiImp },
        { "MIDI to Tap", Kind::toggle, { 209, 429, 22, 22 }, &ParamIDs::midiTap },
        { "Mute", Kind::toggle, { 419, 219, 22, 22 }, &ParamIDs::mute },
        { "LFO sync", Kind::toggle, { 389, 429, 22, 22 }, &ParamIDs::lfoSync, yes },
        { "Test", Kind::button, { 279, 209, 42, 42 }, nullptr, yes },
        { "Tap tempo", Kind::button, { 199, 329, 42, 42 }, nullptr, yes },
        { "LFO left led", Kind::led, { 485, 295, 10, 10 } },
        { "LFO right led", Kind::led, { 501, 295, 10, 10 } },
        { "Output left led", Kind::led, { 1005, 55, 10, 10 } },
        { "Output right led", Kind::led, { 1021, 55, 10, 10 } },
        { "LFO speed", Kind::knob, {} },
        { "Time (Hz)", Kind::knob, {} },
        { "Time (tempo)", Kind::knob, {} },
        { "Time (NN)", Kind::knob, {} },
        { "Menu bar", Kind::menuBar, { 0, 0, 1060, 30 } },
        { "Fine tune", Kind::knob, {} },
        { "Time (samples)", Kind::knob, {} },
        { "Distance (meters)", Kind::knob, {} },
        { "Additional params", Kind::advancedPanel, { 280, 110, 256, 80 } },
        { "More settings", Kind::moreSettingsButton, { 500, 113, 17, 17 }, nullptr, yes },
        { "Gain reduction meter", Kind::meter, { 808, 316, 64, 64 } },
        { "Side chain meter", Kind::meter, { 888, 316, 64, 64 } },
        { "Ducking threshold", Kind::knob, {} },
        { "Ducking amount", Kind::knob, {} },
        { "DW Lock", Kind::lockToggle, { 999, 244, 18, 18 }, nullptr, yes },
        { "Program description", Kind::descriptionField, { 16, 500, 968, 25 } },
    } };
    return table;
}

const std::array<KnobSpec, numKnobs>& knobs()
{
    using namespace ParamIDs;
    // name, placed at, parameter, arc, suffix, shown, sensitivity, accent, reference, mode, editor listens
    static const std::array<KnobSpec, numKnobs> table { {
        { "Time (ms)", { 80, 131, 120, 120 }, &timeMS, 1.5f, " ms", yes, 0.8f, no, 0.0f, modified, yes },
        { "Feedback", { 600, 131, 120, 120 }, &feedback, 1.5f, none, yes, 0.8f, no, 0.0f, modified, no },
        { "Dry Wet", { 860, 131, 120, 120 }, &drywet, 1.5f, none, yes, 0.8f, no, 0.0f, modified, no },
        { "Glide", { 40, 330, 40, 40 }, &timeSmoothing, 1.5f, " s", yes, 0.8f, no, 0.0f, groupAndModified, no },
        { "Time unit", { 120, 330, 40, 40 }, &timeUnit, 0.8f, none, yes, 4.0f, no, 6.0f, groupOrUnmodified, yes },
        { "Level delta", { 40, 420, 40, 40 }, &levelDelta, 1.5f, none, yes, 0.8f, yes, 0.0f, modified, no },
        { "Time delta", { 120, 420, 40, 40 }, &timeDelta, 1.5f, " ms", yes, 0.8f, yes, 0.0f, modified, no },
        { "Mod amount", { 300, 330, 40, 40 }, &timeModAmt, 1.5f, " ms", yes, 0.8f, no, 0.0f, modified, no },
        { "LFO freq.", { 380, 330, 40, 40 }, &speedHz, 1.5f, " Hz", yes, 0.8f, no, -1.0f, group, no },
        { "Phase delta", { 300, 420, 40, 40 }, &phaseDelta, 1.5f, none, yes, 0.8f, yes, 0.0f, groupAndModified, no },
        { "Input gain", { 480, 210, 40, 40 }, &inputGain, 1.5f, " dB", yes, 0.8f, no, 0.0f, modified, no },
        { "LFO shape", { 460, 330, 40, 40 }, &shape, 1.5f, none, yes, 1.5f, no, -1.0f, group, no },
        { "AM amount", { 460, 420, 40, 40 }, &amAmount, 1.5f, none, yes, 0.8f, no, 0.0f, modified, no },
        { "HPF freq.", { 560, 330, 40, 40 }, &HPF, 1.5f, " Hz", yes, 0.8f, no, 20.0f, groupAndModified, no },
        { "Saturation", { 640, 330, 40, 40 }, &Saturation, 1.5f, none, yes, 0.8f, no, 0.0f, groupAndModified, no },
        { "X-Talk", { 560, 420, 40, 40 }, &xtalk, 1.5f, none, yes, 0.8f, yes, 0.0f, groupAndModified, no },
        { "Saturation type", { 640, 420, 40, 40 }, &FxType, 0.8f, none, yes, 4.0f, no, -1.0f, group, no },
        { "LPF freq.", { 720, 330, 40, 40 }, &LPF, 1.5f, " Hz", yes, 0.8f, no, 20000.0f, groupAndModified, no },
        { "FX topology", { 720, 420, 40, 40 }, &FxRouting, 0.8f, none, yes, 4.0f, no, 1.0f, group, no },
        { "Stereo width", { 820, 420, 40, 40 }, &width, 1.5f, none, yes, 0.8f, yes, 1.0f, modified, no },
        { "Channels polarity", { 900, 420, 40, 40 }, &polarity, 0.8f, none, yes, 4.0f, yes, 0.0f, modified, no },
        { "Ducking release", { 980, 330, 40, 40 }, &duckRel, 1.5f, " s", yes, 0.8f, no, 0.0f, group, no },
        { "Output gain", { 980, 420, 40, 40 }, &outputGain, 1.5f, " dB", yes, 0.8f, no, 0.0f, modified, no },
        { "LFO speed", { 380, 330, 40, 40 }, &speedSync, 1.5f, none, no, 1.5f, no, 0.0f, group, no },
        { "Time (Hz)", { 80, 131, 120, 120 }, &timeHZ, 1.5f, " Hz", no, 0.8f, no, -1.0f, always, yes },
        { "Time (tempo)", { 80, 131, 120, 120 }, &timeBPM, 1.5f, none, no, 1.5f, no, -1.0f, always, yes },
        { "Time (NN)", { 80, 131, 120, 120 }, &timeNN, 1.5f, " NN", no, 0.8f, no, -1.0f, always, yes },
        { "Fine tune", { 80, 131, 120, 120 }, &timeTune, 1.5f, " St", no, 0.8f, no, 0.0f, modified, yes },
        { "Time (samples)", { 80, 131, 120, 120 }, &timeSmpName, 1.5f, " smp", no, 0.8f, no, 0.0f, modified, yes },
        { "Distance (meters)", { 80, 131, 120, 120 }, &timeMTName, 1.5f, " m", no, 0.8f, no, 0.0f, modified, yes },
        { "Ducking threshold", { 900, 330, 40, 40 }, &threshold, 1.5f, " dB", yes, 0.8f, no, 0.0f, group, no },
        { "Ducking amount", { 820, 330, 40, 40 }, &duckAmt, 1.5f, none, yes, 0.8f, no, 0.0f, modified, yes },
    } };
    return table;
}

juce::Rectangle<int> enlargedKnobBounds (juce::Rectangle<int> placedAt) noexcept
{
    return { placedAt.getX() - 3, placedAt.getY() - 2, placedAt.getWidth() + 6, placedAt.getHeight() + 40 };
}

const KnobSpec* findKnob (const juce::String& name) noexcept
{
    for (const auto& knob : knobs())
        if (name == knob.name)
            return &knob;
    return nullptr;
}

const ChildSpec* findChild (const juce::String& name) noexcept
{
    for (const auto& child : children())
        if (name == child.name)
            return &child;
    return nullptr;
}

const std::array<const juce::String*, numAttachments>& attachmentOrder()
{
    using namespace ParamIDs;
    static const std::array<const juce::String*, numAttachments> order {
        &timeMS, &feedback, &drywet, &timeSmoothing, &timeUnit, &levelDelta, &timeDelta, &timeModAmt, &speedHz,
        &phaseDelta, &inputGain, &shape, &amAmount, &HPF, &Saturation, &xtalk, &FxType, &LPF, &FxRouting, &duckAmt,
        &threshold, &width, &polarity, &duckRel, &outputGain,
        &midiImp, &midiTap, &mute, &lfoSync,
        &speedSync, &timeHZ, &timeBPM, &timeNN, &timeTune, &timeSmpName, &timeMTName
    };
    return order;
}

const std::array<HelpText, 40>& helpTexts()
{
    static const std::array<HelpText, 40> table { {
        { "Time (ms)", "Delay Time in milliseconds" },
        { "Time (Hz)", "Delay Time as the period of a chosen frequency (1/Hz)" },
        { "Time (tempo)", "Delay Time in music timescale" },
        { "Time (NN)", "Delay Time as the period of a given note number expressed in semitones (NN 69 = 440Hz)" },
        { "Fine tune", "Modify the Delay Time (as the period of played MIDI notes) by a transposition value in semitones" },
        { "Time (samples)", "Delay Time as audio samples" },
        { "Distance (meters)", "Delay Time as distance (at 20 degrees Celsius)" },
        { "Feedback", "Feedback amount (beware of absolute values > 1, especially when using saturation in the feedback loop!)" },
        { "Dry Wet", "Dry/Wet ratio" },
        { "Glide", "Delay Time change speed in seconds (non-zero values enable legato mode for the MIDI-Test feature)" },
        { "Time unit", "Delay Time Unit of Measure (also affects units of Modulation Amount and Time Delta)" },
        { "Level delta", "Level difference between channels (aka \"pan\"; absolute values > 1 bring back the channel with "
                         "inverted polarity; dry signal is unaffected)" },
        { "Time delta", "Delay Time difference between left and right channels (same unit of the Delay Time)" },
        { "Mod amount", "Modulation Amount (same unit of the Delay Time)" },
        { "LFO freq.", "Modulation Frequency in Hz (controls the frequency of a lowpass filter when using Sidechain Waveform)" },
        { "Phase delta", "Modulation phase difference between channels as % of cycle length (at +/-1 channels are aligned "
                         "with a 50% shift in respect of the 0 position)" },
        { "Input gain", "Input gain in dB (dry signal is unaffected)" },
        { "LFO shape", "Modulation Waveform (internal or external side-chain can be selected in the Advanced Settings)" },
        { "AM amount", "Amplitude modulation (fixed raised cosine shape; applied after the delay; dry signal is unaffected)" },
        { "HPF freq.", "Hipass frequency in Hz (filters are applied in series after saturation; if HPF > LPF filters "
                       "routing switch to parallel)" },
        { "LPF freq.", "Lowpass frequency in Hz (filters are applied in series after saturation; if LPF < HPF filters "
                       "routing switch to parallel)" },
        { "Saturation", "Saturation Amount (beware of high Saturation Amounts when the saturation is in the feedback loop!)" },
        { "X-Talk", "Feedback Crosstalk between channels (mono feedback when = 0.5; swaps channels when = 1)" },
        { "Saturation type", "Saturation type. Realistic effects are achieved by setting a Saturation Amount <= 0.5 and "
                             "Routing = \"fbk+out\"." },
        { "FX topology", "Filters and saturation routing (beware of high Saturation Amounts when the saturation is in the "
                         "feedback loop!)" },
        { "Ducking amount", "Ducking Amount (Knee control accessible in the Advanced Settings)" },
        { "Ducking threshold", "Ducking threshold in dB (internal or external side-chain can be selected in the Advanced "
                               "Settings)" },
        { "Stereo width", "Stereo width (negative values swap channels; dry signal is unaffected)" },
        { "Channels polarity", "Polarity switch (dry signal is unaffected)" },
        { "Ducking release", "Ducking release time in seconds" },
        { "Output gain", "Output gain in dB (applied after Dry/Wet mix)" },
        { "LFO speed", "Modulation Speed in musical time (controls the frequency of a lowpass filter when using Sidechain "
                       "Waveform)" },
        { "MIDI to Test", "Generate an impulse for every MIDI \"note-on\" received (legato or retrigger modes based on "
                          "Glide parameter)" },
        { "MIDI to Tap", "Tap Tempo via MIDI note-on" },
        { "Mute", "Mute the plugin (more useful than bypass when the plugin is used as a send-fx)" },
        { "LFO sync", "Set Modulation Frequency units to musical time" },
        { "Test", "Generate an impulse to test the current settings" },
        { "Tap tempo", "Tap Tempo (switches to milliseconds Delay Time Unit of Measure)" },
        { "More settings", "Show/Hide Advanced Settings" },
        { "DW Lock", "Dry/Wet Lock (useful when browsing presets)" },
    } };
    return table;
}

const std::vector<GroupSpec>& groups()
{
    static const std::vector<GroupSpec> table {
        { timeGroup,
          { "Time (ms)", "Time (Hz)", "Time (tempo)", "Time (NN)", "Time (samples)", "Distance (meters)", "Time delta" },
          {} },
        { modulationGroup, { "Mod amount", "AM amount" }, { "LFO speed", "LFO freq.", "Phase delta" } },
        { shapeGroup, { "Mod amount" }, { "LFO shape" } },
        { duckingGroup, { "Ducking amount" }, { "Ducking release", "Ducking threshold" } },
        { feedbackGroup, { "Feedback" }, { "X-Talk" } },
        { filterGroup, { "LPF freq.", "HPF freq.", "Saturation" }, {} },
    };
    return table;
}

const std::array<GaugeSpec, 3>& gauges()
{
    static const std::array<GaugeSpec, 3> table { {
        { "Time gauge", GaugeTypes::milliseconds, { 116.0f, 118.5f } },
        { "Feedback gauge", GaugeTypes::feedback, { 116.0f, 118.5f } },
        { "DryWet gauge", GaugeTypes::dryWet, { 116.0f, 119.0f } },
    } };
    return table;
}

const std::array<ProbeSpec, 6>& probes()
{
    static const std::array<ProbeSpec, 6> table { {
        { "Output left led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.outputProbeLeft; } },
        { "Output right led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.outputProbeRight; } },
        { "LFO left led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.lfoProbeLeft; } },
        { "LFO right led", [] (VandrelAudioProcessor& p) -> Probe* { return &p.lfoProbeRight; } },
        { "Side chain meter", [] (VandrelAudioProcessor& p) -> Probe* { return p.getSideChainProbe(); } },
        { "Gain reduction meter", [] (VandrelAudioProcessor& p) -> Probe* { return p.getGainReductionProbe(); } },
    } };
    return table;
}

const std::array<const char*, TimeUnits::numUnits>& timeKnobsByUnit()
{
    static const auto table = [] {
        std::array<const char*, TimeUnits::numUnits> names {};
        for (const auto& unit : TimeUnits::rows())
            for (const auto& knob : knobs())
                if (*knob.parameterID == *unit.knobParameter)
                    names[(size_t) unit.unit] = knob.name;
        return names;
    }();
    return table;
}

std::optional<TimeUnitView> timeUnitView (int unit)
{
    const auto gaugeType = GaugeTypes::forTimeUnit (unit);
    if (unit < 0 || unit >= (int) timeKnobsByUnit().size() || ! gaugeType.has_value())
        return std::nullopt;

    return TimeUnitView { timeKnobsByUnit()[(size_t) unit], *gaugeType, timeUnitSuffixes[unit] };
}
} // namespace EditorLayout
