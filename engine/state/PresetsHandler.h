#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <string>
#include <vector>

#include "engine/ProcessingThread.h"
#include "engine/state/PresetHandlerListener.h"
#include "engine/state/SharedString.h"
#include "engine/state/StateBlob.h"

namespace juce
{
class PopupMenu;
}
class VandrelAudioProcessor;

// Identity of the current program (name with a "*" once modified, description) and the preset
// files: every direct sub-folder of the presets root is one group of "*.xml" state blobs.
//
// Threads: parameterChanged may run on any thread, the audio thread included, and locks nothing. On
// the message thread (outside processBlock) it adds the "*" at once; elsewhere it only raises an
// atomic flag, which the timer or the next state save turns into the "*". Every report to the listener happens on the
// message thread. The two strings may be read and set from the message thread and a host's state
// thread, never from the audio thread.
class PresetsHandler : public juce::AudioProcessorValueTreeState::Listener, private juce::Timer
{
public:
    inline static const juce::String defaultProgramName { "Default program" };
    inline static const juce::String defaultProgramDescription {
        "Current settings are based on the default program. Click here to enter a description."
    };

    // The name proposed for a program whose name leaves nothing of a file name.
    inline static const juce::String untitledPresetName { "New preset" };

    // Bytes of a proposed file name, ".xml" included: what every Linux file system takes.
    static constexpr int maxPresetFileNameBytes = 255;

    // Anything larger than a state blob may be is not a preset.
    static constexpr juce::int64 maxPresetFileBytes = StateBlob::maxBytes;

    // Milliseconds between checks for changes made off the message thread.
    static constexpr int deliveryIntervalMs = 100;

    // The processor loads the presets' states; edits made inside its blocks wait for the timer.
    PresetsHandler (VandrelAudioProcessor& owner, const ProcessingThread& ownerProcessingThread);
    ~PresetsHandler() override;

    // Not on the audio thread. Any pending "*" from earlier parameter changes is dropped. Texts longer
    // than a state holds are cut (StateBlob::boundedProgramName, boundedDescription).
    void setProgramName (const juce::String& name);
    void setProgramDescription (const juce::String& text, bool notify);

    // Reports the current name to the listener: at once on the message thread, otherwise at the
    // next delivery on the message thread.
    void notifyListener();

    // The name a host shows in its program list: never empty.
    juce::String getHostProgramName() const;

    // Any thread: marks the program as modified, at once on the message thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Rebuilds presetFiles and, when given, the menu from the sub-folders of productFolder()
    // (or of presetsRoot). Menu item id = index in presetFiles + 1. The scan fills the menu bar's
    // juce::PopupMenu itself, so that the item ids and the file list come from one pass.
    void scanPresets (juce::PopupMenu* menu);
    void scanPresets (juce::PopupMenu* menu, const juce::File& presetsRoot);

    // Hands the file's bytes to the processor's state loader. False (and nothing loaded) for an
    // empty path, no regular file there, or more than maxPresetFileBytes; otherwise true only when
    // the file was read and its state accepted.
    bool loadPresetFile (const juce::File& file);

    // The same for the listed preset at that index of presetFiles; false for an index not listed.
    bool loadPreset (int index);

    // Not on the audio thread: applies a pending "*" and a pending report (which reaches the listener
    // on the message thread). Called by the timer and before the state is saved.
    void deliverPendingChanges();

    // The preset name shown for a file: its name without a ".xml" extension of any case.
    static juce::String presetNameOf (const juce::File& file);

    // The file name a program is proposed to be saved under: its name without the modified mark,
    // made a plain visible file name of at most maxPresetFileNameBytes, with ".xml".
    static juce::String presetFileNameFor (const juce::String& programName);

    // Whether the description is one the system writes itself: the default program's, the
    // randomized program's, or the one naming the program a state was based on.
    static bool isSystemDescription (const juce::String& text);

    VandrelAudioProcessor& processor;
    std::atomic<PresetHandlerListener*> listener { nullptr };
    // The preset files of the last scan in menu order, as shown (a name that is not UTF-8 has
    // U+FFFD in place of its bad bytes), and the same files as the file system names them.
    juce::Array<juce::File> presetFiles;
    std::vector<std::string> presetPaths;
    int currentPresetIndex = 0;
    SharedString programName { defaultProgramName };
    SharedString programDescription { defaultProgramDescription };

private:
    void timerCallback() override;
    bool loadPresetPath (const std::string& path);
    // Whether this is the message thread, remembering it for parameterChanged. Not on the audio thread.
    bool noteMessageThread();

    const ProcessingThread& processingThread;
    std::atomic<bool> modifiedPending { false };
    std::atomic<bool> reportPending { false };
    std::atomic<juce::Thread::ThreadID> messageThread { nullptr };

    JUCE_DECLARE_NON_COPYABLE (PresetsHandler)
};

// Adds the listener to every parameter of the tree ("PARAM" children, in tree order), once each.
void addListenerToAllParameters (juce::AudioProcessorValueTreeState& parameters,
                                 juce::AudioProcessorValueTreeState::Listener* listener);
