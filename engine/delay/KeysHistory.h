#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <limits>

#include "engine/MidiEvents.h"
#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"

// Turns the block's MIDI into a monophonic stream: keeps the held notes and, by the
// note priority, emits a note-on whenever the sounding note changes. Incoming
// note-ons are swallowed; everything else passes through at its position.
class KeysHistory : public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Priority
    {
        lowest = 0,
        highest,
        oldest,
        newest
    };

    // Held notes; when full the oldest one is dropped, so the audio thread never allocates.
    static constexpr int capacity = 256;
    // Output room reserved by prepare, for the most events a block may bring: each brings at most two
    // (a note-off can uncover a held note). Events that would not fit are dropped rather than allocated.
    static constexpr int outputReserveBytes = 2 * MidiEvents::blockRoomBytes;

    KeysHistory() = default;
    ~KeysHistory() override = default;

    // Any thread: only posts the value; the audio thread takes it before its next block's notes.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    // Before processing (not the audio thread): reserves the output buffer.
    void prepare (juce::MidiBuffer& output);

    // Audio thread, once per block before process (prepare takes them too).
    void takeParameterChanges() noexcept;

    // Audio thread. The output is cleared and rebuilt; positions outside [0, numSamples) are clamped.
    void process (const juce::MidiBuffer& input, juce::MidiBuffer& output,
                  int numSamples = std::numeric_limits<int>::max()) noexcept;

    // Audio thread: forgets every held note, as a "timeUnit" change does (processor reset).
    void dropHeldNotes() noexcept;

    // Only meaningful while a note is held.
    int priorityNote() const noexcept;
    float outputVelocity() const noexcept;

    int getNumHeldNotes() const noexcept { return numNotes; }
    int getLastEmittedNote() const noexcept { return lastEmittedNote; }
    bool isGlideActive() const noexcept { return glideActive; }

private:
    enum Slot
    {
        glideSlot,
        timeUnitSlot,
        midiImpSlot,
        prioritySlot,
        numSlots
    };

    void noteOn (int channel, int note, int velocityByte, int position, juce::MidiBuffer& output) noexcept;
    void noteOff (const juce::MidiMessageMetadata& event, int position, juce::MidiBuffer& output) noexcept;
    void append (int note) noexcept;
    bool removeFirst (int note) noexcept;
    void emitPriorityNote (int channel, int position, juce::MidiBuffer& output) noexcept;
    void copyEvent (const juce::uint8* data, int numBytes, int position, juce::MidiBuffer& output) noexcept;

    std::array<int, capacity> notes {};
    int numNotes = 0;
    int lastEmittedNote = -1000;
    float velocity = 1.0f;
    int priority = newest;
    bool glideActive = true; // "timeSmoothing" starts at 0.5
    bool startedFromEmpty = true;

    int reservedBytes = 0;
    ParameterInbox<numSlots> inbox { { &ParamIDs::timeSmoothing, &ParamIDs::timeUnit, &ParamIDs::midiImp,
                                       &ParamIDs::voicesteal } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeysHistory)
};
