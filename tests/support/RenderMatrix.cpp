/*
 * Builds a fixed list of named render cases and renders each one through a ProcessorHarness. A
 * case is made of parameter settings, timed changes, MIDI notes, host transport, block sizes and a
 * rate. Each render is reduced to a 64-bit digest of its output samples and probe readings.
 * cases() builds the list once, from three sources: the programs at every rate and blocking, the
 * detail cases at one block size per rate, and the modulation-path cases with their own rates and
 * blockings. render feeds a seeded input block by block, with changes applied and the play head
 * moved between blocks, so the same case always yields the same digest.
 */
#include "support/RenderMatrix.h"

#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "engine/TimeUnits.h"
#include "support/ProcessorHarness.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace RenderMatrix
{
namespace
{
using namespace ParamIDs;

// Fixed seeds, one for the processor's generator and one for the input noise, so a case renders
// the same samples on every run.
constexpr juce::int64 generatorSeed = 20240611;
constexpr juce::int64 inputSeed = 1234;

// A name that is also a file name.
std::string fileSafe (const juce::String& text)
{
    // Letters and digits are kept, '+' becomes "plus", '-' becomes "minus", and every other byte
    // becomes "-", so "S&H smth" gives "S-H-smth". The unsigned char cast keeps isalnum defined
    // for bytes above 127.
    std::string name;
    for (auto c : text.toStdString())
    {
        if (std::isalnum ((unsigned char) c))
            name += c;
        else
            name += c == '+' ? "plus" : (c == '-' ? "minus" : "-");
    }
    return name;
}

Settings operator+ (Settings a, const Settings& b)
{
    // b's entries go after a's, and render sets them in order, so a later entry for the same id
    // wins: in "duck-deep", duckAmt ends at 2.0, not 1.0.
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// The programs rendered at every block size and both rates.
struct Program
{
    // The last part of each case name built from this program.
    std::string name;
    Settings settings;
    // Timed changes, applied by applyChange at block starts.
    std::vector<Change> changes;
    std::vector<Note> notes;
};

std::vector<Program> programs()
{
    // At 0.6 s, note 64 of the held pair is released (velocity 0 becomes a note-off in render) and
    // note 60 starts at velocity 90.
    auto heavyNotes = heldNotes();
    heavyNotes.push_back ({ 0.6, 64, 0 });
    heavyNotes.push_back ({ 0.6, 60, 90 });

    // Ids starting with "#" in "changes" are not parameters; applyChange turns them into requests,
    // which here includes a test impulse and a change of time unit near the end.
    return {
        { "default", {}, {}, {} },
        { "heaviest", heaviestProgram(), {}, heavyNotes },
        { "modulated",
          { { timeMS, 120.0f },
            { timeModAmt, 30.0f },
            { speedHz, 3.0f },
            { feedback, 0.5f },
            { phaseDelta, 0.3f },
            { timeLinSmoothing, 1.0f } },
          {},
          {} },
        // Shorter than most blocks: reads see the block's own writes.
        { "short",
          { { timeMS, 3.0f }, { feedback, 0.7f }, { timeModAmt, 1.0f }, { speedHz, 5.0f }, { interpolation, 2.0f } },
          {},
          {} },
        { "loopfx",
          { { FxType, 1.0f },
            { FxRouting, 1.0f },
            { Saturation, 0.6f },
            { feedback, 0.6f },
            { xtalk, 0.3f },
            { levelDelta, 0.4f },
            { LPF, 5000.0f },
            { HPF, 200.0f },
            { timeMS, 80.0f } },
          {},
          {} },
        { "changes",
          {},
          { { 0.1, feedback, 0.6f },
            { 0.2, timeMS, 50.0f },
            { 0.35, xtalk, 0.5f },
            { 0.45, FxType, 0.0f },
            { 0.45, Saturation, 0.5f },
            { 0.45, FxRouting, 1.0f },
            { 0.55, timeModAmt, 20.0f },
            { 0.6, interpolation, 2.0f },
            { 0.7, FxRouting, 2.0f },
            { 0.75, drywet, 0.8f },
            { 0.8, width, 0.3f },
            { 0.85, feedback, 0.0f },
            { 0.9, Saturation, 0.0f },
            { 0.95, timeModAmt, 0.0f },
            { 1.0, timeMS, 400.0f },
            { 1.05, "#impulse", 1.0f },
            { 1.1, timeUnit, 1.0f } },
          {} },
        // Glides from above the longest block to a few samples and back.
        { "glide-across",
          { { timeMS, 40.0f }, { feedback, 0.6f }, { timeSmoothing, 0.3f } },
          { { 0.3, timeMS, 1.0f }, { 0.7, timeMS, 120.0f } },
          {} },
    };
}

// Cases rendered at two settings of rate and block size.
std::vector<Case> detailCases()
{
    std::vector<Case> list;
    // The returned reference points into list and is valid only until the next add, since
    // push_back may reallocate. Each use below is finished before the next add.
    auto add = [&list] (const std::string& name, Settings settings) -> Case& {
        Case c;
        c.name = name;
        c.settings = std::move (settings);
        list.push_back (c);
        return list.back();
    };

    // Time units: plain with a glide, then with a delta, modulation, a linear glide and a new value.
    struct UnitValues
    {
        // valueID points at the parameter holding this unit's own value, which the change at 0.5 s
        // moves to newValue. Rows are indexed by unit number, in timeUnitNames order.
        const juce::String* valueID;
        float delta, modulation, newValue;
    };
    const UnitValues units[] = { { &timeMTName, 20.0f, 30.0f, 5.0f }, { &timeSmpName, 300.0f, 500.0f, 2000.0f },
                                 { &timeMS, 100.0f, 40.0f, 300.0f },  { &timeBPM, 200.0f, 300.0f, 8.0f },
                                 { &timeHZ, -10.0f, 20.0f, 80.0f },   { &timeNN, 700.0f, 500.0f, 60.0f },
                                 { &timeTune, 700.0f, 500.0f, 0.5f } };

    for (int u = 0; u < timeUnitNames.size(); ++u)
    {
        const auto name = "unit-" + fileSafe (timeUnitNames[u]);
        // Unit 6 is the one given held notes, and unit 3 the one given a playing host.
        const bool midi = u == 6;
        const bool tempo = u == 3;

        auto& plain = add (name, { { timeUnit, (float) u }, { timeSmoothing, 0.3f } });
        if (midi)
            plain.notes = heldNotes();
        plain.hostPlaying = tempo;

        auto& moving = add (name + "-delta-mod", { { timeUnit, (float) u },
                                                   { timeDelta, units[u].delta },
                                                   { timeModAmt, units[u].modulation },
                                                   { timeLinSmoothing, 1.0f },
                                                   { timeSmtRatio, 0.5f },
                                                   { feedback, 0.4f } });
        // Halfway through, the unit's value jumps while delta, modulation and the linear glide are
        // in effect.
        moving.changes = { { 0.5, *units[u].valueID, units[u].newValue } };
        if (midi)
            moving.notes = { { 0.0, 57, 100 }, { 0.3, 57, 0 }, { 0.3, 69, 100 }, { 0.8, 50, 100 } };
        moving.hostPlaying = tempo;
    }

    // Note numbers that repeat: an LFO that holds its value for a cycle or a step.
    add ("unit-NN-held-modulation",
         { { timeUnit, 5.0f }, { shape, 11.0f }, { timeModAmt, 300.0f }, { speedHz, 6.0f } });
    auto& stairs =
        add ("unit-MIDI-stairs",
             { { timeUnit, 6.0f }, { shape, 7.0f }, { numSteps, 4.0f }, { timeModAmt, 700.0f }, { feedback, 0.4f } });
    // Both held notes sound from the start and are never released.
    stairs.notes = heldNotes();

    for (int i = 0; i < interpolationNames.size(); ++i)
    {
        const auto name = "interp-" + fileSafe (interpolationNames[i]);
        // Two cases per interpolation: a read moved by the LFO, and a fixed 123.4 ms delay, which
        // is 5441.94 samples at 44.1 kHz and 11846.4 at 96 kHz.
        add (name + "-mod",
             { { interpolation, (float) i }, { timeModAmt, 15.0f }, { speedHz, 2.0f }, { feedback, 0.5f } });
        // A constant delay between two samples.
        add (name + "-still",
             { { interpolation, (float) i }, { timeMS, 123.4f }, { timeSmoothing, 0.0f }, { feedback, 0.5f } });
    }

    // Every FX type crossed with every routing, each case named after both.
    for (int type = 0; type < fxTypeNames.size(); ++type)
        for (int routing = 0; routing < fxRoutingNames.size(); ++routing)
            add ("fx-" + fileSafe (fxTypeNames[type]) + "-" + fileSafe (fxRoutingNames[routing]),
                 { { FxType, (float) type },
                   { FxRouting, (float) routing },
                   { Saturation, 0.7f },
                   { feedback, 0.6f },
                   { timeMS, 150.0f } });

    // An odd number of spring stages (13).
    add ("fx-Spring-odd-Feedback",
         { { FxType, 4.0f }, { FxRouting, 1.0f }, { Saturation, 0.31f }, { feedback, 0.6f } });

    const Settings loop { { FxRouting, 1.0f }, { feedback, 0.6f }, { timeMS, 150.0f } };
    add ("filter-lowpass", loop + Settings { { LPF, 3000.0f } });
    add ("filter-highpass", loop + Settings { { HPF, 500.0f } });
    add ("filter-series", loop + Settings { { LPF, 5000.0f }, { HPF, 300.0f } });
    add ("filter-parallel", loop + Settings { { LPF, 800.0f }, { HPF, 3000.0f } });
    // This last filter case leaves FxRouting at its default, unlike the ones built on loop.
    add ("filter-parallel-before", { { LPF, 800.0f }, { HPF, 3000.0f }, { feedback, 0.6f } });

    const Settings modulated {
        { timeMS, 100.0f }, { timeModAmt, 20.0f }, { speedHz, 4.0f }, { phaseDelta, 0.25f }, { numSteps, 5.0f }
    };
    // With sideChainBursts, makeInput puts noise on the side-chain channels from 0.1 to 0.2 s and
    // from 0.7 to 0.8 s.
    for (int w = 0; w < lfoWaveformNames.size(); ++w)
        add ("lfo-" + fileSafe (lfoWaveformNames[w]), modulated + Settings { { shape, (float) w } }).sideChainBursts =
            true;
    add ("lfo-Sidechain-rectified", modulated + Settings { { shape, 12.0f }, { rectSCinLFO, 1.0f } }).sideChainBursts =
        true;
    add ("lfo-synced", modulated + Settings { { lfoSync, 1.0f }, { speedSync, 12.0f } }).hostPlaying = true;

    add ("window", { { amAmount, 0.8f }, { amLen, 0.3f }, { feedback, 0.5f } });
    add ("window-modulated", modulated + Settings { { amAmount, 1.0f }, { amLen, 0.6f }, { lfoSync, 1.0f } })
        .hostPlaying = true;

    const Settings ducking {
        { duckAmt, 1.0f }, { threshold, -30.0f }, { duckRel, 0.2f }, { duckKnee, 0.3f }, { feedback, 0.5f }
    };
    add ("duck", ducking);
    add ("duck-external", ducking + Settings { { duckSide, 1.0f } }).sideChainBursts = true;
    add ("duck-deep", ducking + Settings { { duckAmt, 2.0f }, { threshold, -60.0f } });

    add ("mix-mono-width", { { width, 0.0f } });
    add ("mix-swapped-left-inverted", { { width, -1.0f }, { polarity, 1.0f } });
    add ("mix-side-both-inverted", { { width, 2.0f }, { polarity, 3.0f } });
    add ("mix-right-inverted", { { polarity, 2.0f }, { feedback, 0.3f } });
    add ("mix-dry", { { drywet, 0.0f } });
    add ("mix-wet-gains", { { drywet, 1.0f }, { inputGain, 6.0f }, { outputGain, -6.0f } });
    // Starts with defaults and mutes halfway.
    add ("mix-mute", {}).changes = { { 0.5, mute, 1.0f } };

    add ("input-mono", { { monoInput, 1.0f }, { feedback, 0.4f } });
    add ("input-levels-crossed", { { levelDelta, -1.5f }, { xtalk, 1.0f }, { feedback, 0.5f } });
    add ("input-levels-half", { { levelDelta, 0.25f }, { xtalk, 0.5f }, { feedback, 0.5f } });

    add ("extreme-runaway", { { feedback, 1.5f }, { timeMS, 40.0f } });
    add ("extreme-negative-feedback", { { feedback, -1.0f }, { timeMS, 25.0f } });
    add ("extreme-zero-time", { { timeMS, 0.0f }, { feedback, 0.8f } });
    add ("extreme-one-sample",
         { { timeUnit, 1.0f }, { timeSmpName, 1.0f }, { feedback, 0.9f }, { timeSmoothing, 0.0f } });
    add ("extreme-longest", { { timeMS, 5000.0f }, { timeDelta, 12000.0f }, { feedback, 0.5f } });
    add ("extreme-deep-mod", { { timeMS, 20.0f }, { timeModAmt, 12000.0f }, { speedHz, 50.0f }, { feedback, 0.5f } });

    add ("change-feedback", {}).changes = { { 0.2, feedback, 0.8f },
                                            { 0.6, feedback, 0.0f },
                                            { 0.9, feedback, -0.5f } };

    // The unit switches at 0.3, 0.6 and 0.9 s under held notes.
    auto& unitSwitch = add ("change-unit", { { feedback, 0.4f } });
    unitSwitch.changes = { { 0.3, timeUnit, 0.0f }, { 0.6, timeUnit, 4.0f }, { 0.9, timeUnit, 6.0f } };
    unitSwitch.notes = heldNotes();

    // Units taking turns while their glides are moving, in either glide mode and switching between
    // them: a unit selected again carries on from where its glide stood.
    for (const float linearGlide : { 0.0f, 1.0f })
    {
        auto& turns = add (linearGlide > 0.0f ? "glide-turns-linear" : "glide-turns-exponential",
                           { { timeSmoothing, 0.8f },
                             { timeSmtRatio, 0.5f },
                             { feedback, 0.4f },
                             { timeLinSmoothing, linearGlide },
                             { timeModAmt, 5.0f } });
        turns.blocks = { 64, 1000, 512 };
        turns.changes = { { 0.1, timeMS, 300.0f },        { 0.2, timeUnit, 4.0f },
                          { 0.25, timeHZ, 80.0f },        { 0.35, timeUnit, 2.0f },
                          { 0.45, timeMS, 50.0f },        { 0.5, timeUnit, 1.0f },
                          { 0.55, timeSmpName, 9000.0f }, { 0.6, timeLinSmoothing, 1.0f - linearGlide },
                          { 0.65, timeUnit, 2.0f },       { 0.7, timeMS, 700.0f },
                          { 0.8, timeUnit, 5.0f },        { 0.85, timeLinSmoothing, linearGlide },
                          { 0.9, timeUnit, 2.0f },        { 1.0, timeUnit, 1.0f } };
    }

    auto& fxSwitch = add ("change-fx", { { feedback, 0.6f }, { FxRouting, 1.0f } });
    fxSwitch.changes.push_back ({ 0.05, Saturation, 0.7f });
    for (int type = 0; type < fxTypeNames.size(); ++type)
        fxSwitch.changes.push_back ({ 0.1 + 0.1 * type, FxType, (float) type });
    fxSwitch.changes.push_back ({ 0.35, FxRouting, 2.0f });
    fxSwitch.changes.push_back ({ 0.65, FxRouting, 0.0f });
    fxSwitch.changes.push_back ({ 0.85, FxRouting, 3.0f });
    fxSwitch.changes.push_back ({ 1.1, Saturation, 0.0f });

    add ("change-interpolation", { { timeModAmt, 10.0f }, { feedback, 0.5f } }).changes = {
        { 0.2, interpolation, 2.0f },
        { 0.4, interpolation, 0.0f },
        { 0.6, interpolation, 1.0f },
        { 0.8, interpolation, 2.0f }
    };

    add ("change-lfo", { { timeModAmt, 20.0f } }).changes = {
        { 0.3, speedHz, 10.0f }, { 0.5, phaseDelta, 0.5f }, { 0.7, lfoSync, 1.0f }, { 0.9, lfoSync, 0.0f }
    };

    add ("change-mod-amount", {}).changes = { { 0.2, timeModAmt, 30.0f },
                                              { 0.5, timeModAmt, 0.0f },
                                              { 0.8, timeModAmt, 60.0f } };

    add ("change-glide", { { feedback, 0.3f } }).changes = { { 0.2, timeSmoothing, 0.0f },    { 0.3, timeMS, 250.0f },
                                                             { 0.5, timeSmoothing, 1.0f },    { 0.55, timeMS, 80.0f },
                                                             { 0.7, timeLinSmoothing, 1.0f }, { 0.75, timeMS, 400.0f },
                                                             { 0.9, timeSmtRatio, 0.0f },     { 0.95, timeMS, 10.0f } };

    // Requests rather than parameters: an impulse, two taps, a panic reset and a state-replaced
    // reset.
    add ("change-requests", { { feedback, 0.7f }, { Saturation, 0.5f }, { FxRouting, 1.0f } }).changes = {
        { 0.1, "#impulse", 1.0f },
        { 0.2, "#tap", 1.0f },
        { 0.5, "#tap", 1.0f },
        { 0.8, "#panic", 1.0f },
        { 1.0, "#stateLoaded", 1.0f }
    };

    add ("change-midi-tap", { { midiTap, 1.0f }, { midiImp, 1.0f }, { feedback, 0.5f } }).notes = {
        { 0.1, 60, 100 }, { 0.15, 60, 0 }, { 0.4, 62, 127 }, { 0.45, 62, 0 }
    };

    // The "#bpm" changes move the play head's tempo while unit 3 runs on a playing host.
    auto& tempo = add ("change-tempo", { { timeUnit, 3.0f }, { feedback, 0.5f }, { timeModAmt, 200.0f } });
    tempo.changes = { { 0.4, "#bpm", 140.0f }, { 0.8, "#bpm", 60.0f } };
    tempo.hostPlaying = true;

    add ("change-mixer", { { feedback, 0.4f } }).changes = { { 0.2, drywet, 1.0f },      { 0.4, width, -2.0f },
                                                             { 0.6, polarity, 3.0f },    { 0.8, inputGain, -12.0f },
                                                             { 1.0, outputGain, 12.0f }, { 1.1, mute, 1.0f } };

    add ("change-filters", loop).changes = {
        { 0.2, LPF, 2000.0f }, { 0.4, HPF, 2500.0f }, { 0.7, LPF, 20000.0f }, { 0.9, HPF, 20.0f }
    };

    add ("change-levels", { { feedback, 0.5f } }).changes = { { 0.3, levelDelta, 1.0f },
                                                              { 0.5, xtalk, 0.7f },
                                                              { 0.7, levelDelta, -0.5f } };

    // Stretches in which nothing reads the phase, the LFO or the probes, between stretches that do.
    const std::vector<Change> toggledModulation { { 0.1, timeModAmt, 10.0f },
                                                  { 0.3, timeModAmt, 0.0f },
                                                  { 0.6, timeModAmt, 10.0f } };
    add ("phase-unread-fast", { { speedHz, 50.0f }, { phaseDelta, 0.4f } }).changes = toggledModulation;
    add ("phase-unread-slow", { { speedHz, 0.01f } }).changes = toggledModulation;
    auto& negative = add ("phase-unread-negative-position", { { lfoSync, 1.0f }, { speedSync, 2.0f } });
    // At 0.0 s the change is due before the first block, so the play head starts at -3.7 beats and
    // advances from there.
    negative.changes = {
        { 0.0, "#ppq", -3.7f }, { 0.2, timeModAmt, 10.0f }, { 0.4, timeModAmt, 0.0f }, { 0.7, timeModAmt, 10.0f }
    };
    negative.hostPlaying = true;
    add ("phase-unread-window", { { feedback, 0.3f } }).changes = { { 0.2, amAmount, 0.7f },
                                                                    { 0.5, amAmount, 0.0f },
                                                                    { 0.8, amAmount, 1.0f } };
    // Probes start on, and the "#probes" changes turn them off and on. readProbes still reads
    // after every block, since probesActive stays true.
    auto& probesToggled = add ("phase-unread-probes", { { shape, 10.0f }, { speedHz, 7.0f } });
    probesToggled.changes = { { 0.2, "#probes", 0.0f }, { 0.5, "#probes", 1.0f }, { 0.9, "#probes", 0.0f } };
    probesToggled.probesActive = true;
    add ("short-loop-tape",
         { { FxType, 0.0f }, { FxRouting, 2.0f }, { Saturation, 0.5f }, { timeMS, 2.0f }, { feedback, 0.5f } });

    // Each program gets two more cases: one with probes on and side-chain bursts, and one on
    // silent input.
    for (const auto& program : programs())
    {
        auto& probed = add ("probes-" + program.name, program.settings);
        probed.changes = program.changes;
        probed.notes = program.notes;
        probed.probesActive = true;
        probed.sideChainBursts = true;

        auto& silent = add ("silence-" + program.name, program.settings);
        silent.changes = program.changes;
        silent.notes = program.notes;
        silent.silentInput = true;
    }

    return list;
}

// The modulated read: every LFO shape moving the time with each interpolation, the channels' LFO
// phases equal and apart, small and deep modulation, with the window, the ducker on its external or
// internal side chain, ramps in flight, at several rates and block sizes.
std::vector<Case> modulationCases()
{
    // Case k takes blocking k % 6 and runs at 96 kHz when k % 5 is 4. Since 5 and 6 share no
    // factor, every rate meets every blocking over 30 cases: k = 4 gives 96 kHz with 4096, and k =
    // 9 gives 96 kHz with the mixed sizes.
    const std::vector<std::vector<int>> blockings { { 16 },   { 64 }, { 512 }, { 1, 17, 512, 64, 1000, 3, 4096, 256 },
                                                    { 4096 }, { 37 } };
    const Settings ducking { { duckAmt, 1.0f }, { threshold, -30.0f }, { duckRel, 0.2f } };
    const std::pair<std::string, Settings> surrounds[] = {
        { "plain", {} },
        { "window", { { amAmount, 0.9f }, { amLen, 0.4f } } },
        { "duck-external", ducking + Settings { { duckSide, 1.0f } } },
        { "duck-internal", ducking },
    };
    const float phaseDeltas[] = { 0.0f, 0.3f };

    std::vector<Case> list;
    int k = 0;

    auto add = [&] (const std::string& name, Settings settings) -> Case& {
        const auto& blocks = blockings[(size_t) k % blockings.size()];
        Case c;
        c.name = "r" + std::to_string (k % 5 == 4 ? 96000 : 44100) + "-modpath-" + name;
        c.sampleRate = k % 5 == 4 ? 96000.0 : 44100.0;
        c.blocks = blocks;
        c.settings = std::move (settings);
        c.sideChainBursts = true;
        ++k;
        list.push_back (c);
        return list.back();
    };

    for (int w = 0; w < lfoWaveformNames.size(); ++w)
        for (int i = 0; i < interpolationNames.size(); ++i)
            for (int d = 0; d < 2; ++d)
            {
                // The surround cycles through the four entries as w + i + d grows. Depth
                // alternates with w + i, and every fourth waveform (w = 3, 7, 11…) syncs to a
                // playing host.
                const auto& [surroundName, surround] = surrounds[(size_t) (w + i + d) % std::size (surrounds)];
                const bool deep = (w + i) % 2 == 1;
                const bool synced = w % 4 == 3;
                auto settings = Settings { { timeMS, 60.0f },
                                           { timeModAmt, deep ? 25.0f : 2.0f },
                                           { speedHz, 3.0f },
                                           { feedback, 0.5f },
                                           { shape, (float) w },
                                           { interpolation, (float) i },
                                           { phaseDelta, phaseDeltas[d] },
                                           { numSteps, 5.0f } }
                                + surround;
                // Odd waveforms also get a 7 ms time delta.
                if (w % 2 == 1)
                    settings.push_back ({ timeDelta, 7.0f });
                if (synced)
                    settings.push_back ({ lfoSync, 1.0f });

                auto& c = add ("lfo-" + fileSafe (lfoWaveformNames[w]) + "-" + fileSafe (interpolationNames[i])
                                   + "-delta" + std::to_string (d) + "-" + surroundName,
                               settings);
                c.hostPlaying = synced;

                // Ramps in flight: feedback, cross-talk, the phases coming together or apart, the depth.
                if ((w + i + d) % 3 == 0)
                    c.changes = { { 0.4, feedback, 0.8f },
                                  { 0.6, xtalk, 0.4f },
                                  { 0.8, phaseDelta, phaseDeltas[1 - d] },
                                  { 1.0, timeModAmt, deep ? 2.0f : 25.0f } };
            }

    // Shorter than most blocks: reads see the block's own writes.
    for (int i = 0; i < interpolationNames.size(); ++i)
        for (int d = 0; d < 2; ++d)
            add ("short-" + fileSafe (interpolationNames[i]) + "-delta" + std::to_string (d),
                 { { timeMS, 3.0f },
                   { timeModAmt, 2.0f },
                   { speedHz, 5.0f },
                   { feedback, 0.7f },
                   { xtalk, 0.3f },
                   { levelDelta, 0.4f },
                   { interpolation, (float) i },
                   { phaseDelta, phaseDeltas[d] } });

    // Note units: the LFO moves the note.
    for (int unit : { TimeUnits::noteNumber, TimeUnits::midiNote })
        for (int d = 0; d < 2; ++d)
            for (int w : { 0, 9 }) // sine, "S&H smth"
            {
                // Two units, two phase offsets and two shapes: eight cases, with the MIDI unit
                // given held notes.
                auto& c = add ("unit-" + fileSafe (timeUnitNames[unit]) + "-" + fileSafe (lfoWaveformNames[w])
                                   + "-delta" + std::to_string (d),
                               { { timeUnit, (float) unit },
                                 { timeNN, 60.0f },
                                 { timeModAmt, 600.0f },
                                 { shape, (float) w },
                                 { interpolation, 2.0f },
                                 { timeSmoothing, 0.3f },
                                 { phaseDelta, phaseDeltas[d] },
                                 { feedback, 0.5f } });
                if (unit == TimeUnits::midiNote)
                    c.notes = heldNotes();
            }

    return list;
}

std::vector<Case> buildCases()
{
    std::vector<Case> all;
    // Names read like "r44100-b64-default": the rate, the blocking, then the program.
    const double rates[] = { 44100.0, 96000.0 };
    const std::vector<std::pair<std::string, std::vector<int>>> blockings {
        { "b1", { 1 } },       { "b64", { 64 } },     { "b512", { 512 } },
        { "b1000", { 1000 } }, { "b4096", { 4096 } }, { "bmixed", { 1, 17, 512, 64, 1000, 3, 4096, 256 } }
    };

    for (auto rate : rates)
    {
        const auto prefix = "r" + std::to_string ((int) rate) + "-";

        for (const auto& program : programs())
            for (const auto& [blockName, blocks] : blockings)
            {
                Case c;
                c.name = prefix + blockName + "-" + program.name;
                c.sampleRate = rate;
                c.blocks = blocks;
                c.settings = program.settings;
                c.changes = program.changes;
                c.notes = program.notes;
                all.push_back (c);
            }

        // The detailed cases: 512-sample blocks at 44.1 kHz, 1000 at 96 kHz.
        const auto block = rate < 48000.0 ? 512 : 1000;
        // detailCases() is rebuilt for each rate, and each copy takes the rate prefix, the rate
        // and a single block size.
        for (auto c : detailCases())
        {
            c.name = prefix + "b" + std::to_string (block) + "-" + c.name;
            c.sampleRate = rate;
            c.blocks = { block };
            all.push_back (c);
        }
    }

    // Modulation cases carry their own rate and blocking in their names, so they are added as they
    // are.
    for (auto& c : modulationCases())
        all.push_back (std::move (c));

    return all;
}

// Noise, silence, an impulse, noise on the left with a sine on the right, then silence: the
// tail lets glides settle and echoes fade out.
juce::AudioBuffer<float> makeInput (const Case& c, int length)
{
    // Channels 0 and 1 are the main input, and 2 and 3 the side chain. All four stay zero for
    // silentInput.
    juce::AudioBuffer<float> input (4, length);
    input.clear();

    if (c.silentInput)
        return input;

    // The same seed in every case gives every case of a rate the same noise.
    juce::Random random (inputSeed);
    // Seconds to the nearest sample: 0.3 s is sample 13230 at 44.1 kHz.
    const auto at = [&c] (double seconds) { return (int) std::lround (seconds * c.sampleRate); };

    for (int i = 0; i < length; ++i)
    {
        // Three draws every sample, used or not, so sample i always takes draws 3i to 3i + 2.
        // Noise lies in [-0.25, 0.25) and side in [-0.4, 0.4).
        const auto noiseL = random.nextFloat() * 0.5f - 0.25f;
        const auto noiseR = random.nextFloat() * 0.5f - 0.25f;
        const auto side = random.nextFloat() * 0.8f - 0.4f;

        if (i < at (0.3))
        {
            input.setSample (0, i, noiseL);
            input.setSample (1, i, noiseR);
        }
        else if (i >= at (0.6) && i < at (0.9))
        {
            input.setSample (0, i, noiseL);
            input.setSample (
                1, i, 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / c.sampleRate));
        }

        const bool burst = (i >= at (0.1) && i < at (0.2)) || (i >= at (0.7) && i < at (0.8));
        if (c.sideChainBursts && burst)
        {
            input.setSample (2, i, side);
            // The right side-chain channel is the left one negated.
            input.setSample (3, i, -side);
        }
    }

    // Set after the loop over the silence between 0.3 and 0.6 s, and only when the render is
    // longer than 0.55 s.
    const auto impulse = at (0.55);
    if (impulse < length)
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, impulse, 0.8f);

    return input;
}

void switchProbes (VandrelAudioProcessor& p, bool on)
{
    // The seven probes, in the same order readProbes uses.
    for (auto* probe :
         std::initializer_list<Probe*> { &p.outputProbeLeft, &p.outputProbeRight, &p.lfoProbeLeft, &p.lfoProbeRight,
                                         &p.pitchProbe, p.getSideChainProbe(), p.getGainReductionProbe() })
        probe->active = on;
}

void readProbes (VandrelAudioProcessor& p, std::vector<double>& out)
{
    // Appends seven values per call, so probes hold seven per block.
    for (const auto* probe : std::initializer_list<const Probe*> { &p.outputProbeLeft, &p.outputProbeRight,
                                                                   &p.lfoProbeLeft, &p.lfoProbeRight, &p.pitchProbe,
                                                                   p.getSideChainProbe(), p.getGainReductionProbe() })
        out.push_back (probe->getValue());
}

// Ids starting with "#" become requests, play-head values or probe switching; any other id is set
// in its own units. bpm and ppq belong to render, which copies them into the play head before each
// block.
void applyChange (ProcessorHarness& h, const Change& change, double& bpm, double& ppq)
{
    auto& p = h.processor;

    if (change.id == "#impulse")
        p.testImpulseRequested = true;
    else if (change.id == "#tap")
        p.tapRequested = true;
    else if (change.id == "#panic")
        p.requestReset (VandrelAudioProcessor::Reset::panic);
    else if (change.id == "#stateLoaded")
        p.requestReset (VandrelAudioProcessor::Reset::stateReplaced);
    else if (change.id == "#bpm")
        bpm = change.value;
    else if (change.id == "#ppq")
        ppq = change.value;
    else if (change.id == "#probes")
        switchProbes (p, change.value > 0.5f);
    else
        h.set (change.id, change.value);
}
} // namespace

Settings heaviestProgram()
{
    return { { FxType, 0.0f },   { FxRouting, 2.0f },     { Saturation, 0.7f },  { interpolation, 2.0f },
             { timeUnit, 6.0f }, { timeSmoothing, 0.5f }, { shape, 9.0f },       { timeModAmt, 1200.0f },
             { feedback, 0.7f }, { duckAmt, 1.0f },       { threshold, -30.0f }, { amAmount, 1.0f },
             { amLen, 0.5f } };
}

// Both notes sound from 0 s at velocity 100.
std::vector<Note> heldNotes()
{
    return { { 0.0, 57, 100 }, { 0.0, 64, 100 } };
}

const std::vector<Case>& cases()
{
    // Built on the first call and kept for the process.
    static const std::vector<Case> all = buildCases();
    return all;
}

Result render (const Case& c)
{
    // blocks must not be empty. The harness is prepared at the largest size, which every block
    // then fits.
    const int largestBlock = *std::max_element (c.blocks.begin(), c.blocks.end());
    ProcessorHarness h (c.sampleRate, largestBlock, true);
    auto& processor = h.processor;

    for (const auto& [id, value] : c.settings)
        h.set (id, value);
    // Settings go in before settle, so the render starts at them instead of ramping from the
    // defaults.
    h.settle();
    processor.setRandomSeed (generatorSeed);
    if (c.probesActive)
        switchProbes (processor, true);

    // Both the input and the output span this many samples.
    const auto length = (int) std::lround (c.seconds * c.sampleRate);
    const auto input = makeInput (c, length);
    const auto at = [&c] (double seconds) { return (int) std::lround (seconds * c.sampleRate); };

    Result result;
    result.audio.reserve ((size_t) length * 2);

    juce::AudioBuffer<float> block (4, largestBlock);
    juce::MidiBuffer midi;
    size_t nextChange = 0;
    double bpm = 120.0, ppq = 0.0;

    // Block sizes repeat in turn, and the last block is cut to what remains. For the mixed list,
    // block 8 is again 1 sample.
    for (int start = 0, blockIndex = 0; start < length; ++blockIndex)
    {
        const int n = std::min (c.blocks[(size_t) blockIndex % c.blocks.size()], length - start);

        // A change is applied at the first block start at or after its sample. At 44.1 kHz with
        // 512-sample blocks, a change at 0.1 s (sample 4410) lands at 4608. The loop stops at the
        // first change not yet due, so later entries wait for it.
        for (; nextChange < c.changes.size() && at (c.changes[nextChange].seconds) <= start; ++nextChange)
            applyChange (h, c.changes[nextChange], bpm, ppq);

        midi.clear();
        // Notes go to the block holding their sample, at their offset within it. Velocity 0 sends
        // a note-off.
        for (const auto& note : c.notes)
            if (const auto position = at (note.seconds); position >= start && position < start + n)
                midi.addEvent (note.velocity > 0 ? juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity)
                                                 : juce::MidiMessage::noteOff (1, note.note),
                               position - start);

        // The play head gives this block's start position and the tempo set by changes so far.
        h.playHead.info.setBpm (bpm);
        h.playHead.info.setPpqPosition (ppq);
        h.playHead.info.setIsPlaying (c.hostPlaying);

        block.setSize (4, n, false, false, true);
        for (int ch = 0; ch < 4; ++ch)
            block.copyFrom (ch, 0, input, ch, start, n);

        // Side-chain channels go in with the main ones, but only channels 0 and 1 are kept.
        h.process (block, midi);

        for (int i = 0; i < n; ++i)
        {
            // Stored interleaved: left, then right, for each sample.
            result.audio.push_back (block.getSample (0, i));
            result.audio.push_back (block.getSample (1, i));
        }

        if (c.probesActive)
            readProbes (processor, result.probes);

        start += n;
        // n samples advance the position by n / rate × bpm / 60 beats, which is 512 / 44100 × 2 ≈
        // 0.0232 beats at 120 bpm.
        ppq += n / c.sampleRate * bpm / 60.0;
    }

    return result;
}

std::uint64_t digest (const Result& result)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    // Each word is hashed as eight bytes, lowest first.
    auto add = [&hash] (std::uint64_t word) {
        for (int b = 0; b < 8; ++b)
        {
            hash ^= (word >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };

    for (auto x : result.audio)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        // -0.0 also compares equal to zero, so both zeros hash alike. A float's 32 bits fill the
        // low half of the word.
        add (x == 0.0f ? 0u : bits);
    }

    for (auto x : result.probes)
    {
        std::uint64_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        // Probe values are hashed after all audio, as full 64-bit doubles.
        add (x == 0.0 ? 0u : bits);
    }

    return hash;
}
} // namespace RenderMatrix
