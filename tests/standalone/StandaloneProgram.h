#pragma once

#include <juce_core/juce_core.h>
#include <optional>

#include "support/StartedProgram.h"

// The built standalone program, started as a user starts it (under the test's scratch HOME), its
// address space capped as `ulimit -v` caps it: a read without end fails within seconds instead of
// taking the machine's memory. Its window is waited for when it starts.
class StandaloneProgram
{
public:
    // Only a hang takes this long: the window shows, and the program answers, within a second.
    static constexpr int hangGuardMs = 60000;

    StandaloneProgram();

    int pid() const noexcept { return program.pid(); }

    // Its window; 0 when none showed (not started, ended, or hung).
    unsigned long window() const noexcept { return mainWindow; }

    // How it ended ("exit 0", "signal 6"), or none while it runs.
    std::optional<juce::String> ending() { return program.ending(); }

    // Waits until the condition holds, nudging its window meanwhile (XDisplay::nudge); false after
    // the hang guard or once the program has ended.
    bool waitUntil (const std::function<bool()>& condition);

    // Closes the window as the user does (the program then saves its state and settings) and waits
    // for the program to end: how it ended, or "still running".
    juce::String close();

    // What it printed so far.
    juce::String output() const;

    // ~/.config, where it keeps its settings file (Vandrel.settings) and the editor keeps its own
    // (Vandrel/Vandrel.settings).
    static juce::File configFolder();
    static juce::File settingsFile();
    static juce::File editorSettingsFile();

    // The state saved in its settings file; empty when there is none.
    static juce::MemoryBlock savedState();

    // A value of its settings file; empty when there is none.
    static juce::String setting (const juce::String& name);

private:
    juce::File outputFile;
    StartedProgram program;
    unsigned long mainWindow = 0;
};
