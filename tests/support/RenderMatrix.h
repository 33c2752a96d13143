#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A fixed set of renders of the whole processor: every time unit, interpolation, effect and
// routing, the modulation, window, ducking and output settings, parameter changes in the middle of
// a render, block sizes from 1 to 4096 and two sample rates. Inputs, notes and random generators
// are seeded, so two renders of one case by one build are identical; two builds whose renders
// differ compute something differently.
namespace RenderMatrix
{
using Settings = std::vector<std::pair<juce::String, float>>;

// A parameter change (in the parameter's own units) before the block that holds `seconds`.
// IDs starting with '#' are requests instead: "#impulse" (test button), "#tap" (tap button),
// "#panic", "#stateLoaded" (the resets of a panic and of a state load), "#bpm" (host tempo), "#ppq"
// (host position), "#probes" (every probe on or off, as an editor opening or closing).
struct Change
{
    double seconds;
    juce::String id;
    float value;
};

// A note-on (velocity above 0) or note-off (velocity 0) on MIDI channel 1.
struct Note
{
    double seconds;
    int note;
    int velocity;
};

struct Case
{
    std::string name;
    double sampleRate = 44100.0;
    std::vector<int> blocks { 512 }; // block sizes, used in turn
    Settings settings; // before the render, without ramps
    std::vector<Change> changes;
    std::vector<Note> notes;
    bool probesActive = false; // every probe switched on, as an open editor does
    bool sideChainBursts = false; // the side-chain input carries noise bursts
    bool silentInput = false;
    bool hostPlaying = false;
    double seconds = 1.25;
};

struct Result
{
    std::vector<float> audio; // main output, left and right interleaved
    std::vector<double> probes; // after every block: the probe values, when the case switches them on
};

// The programs the benchmark measures too.
Settings heaviestProgram();
std::vector<Note> heldNotes();

const std::vector<Case>& cases();
Result render (const Case& renderCase);

// A hash of the result in which -0 and +0 count as the same value.
std::uint64_t digest (const Result& result);
} // namespace RenderMatrix
