#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <optional>
#include <vector>

#include "support/ComponentHarness.h"

// Stand-ins for the desktop programs the plug-in starts (zenity, xdg-open), and checks on the
// processes they leave behind.
namespace ProcessStubs
{
// Writes an executable "#!/bin/sh" script with that name and body into the folder.
juce::File writeScript (const juce::File& folder, const juce::String& name, const juce::String& body);

// Shell lines that write, into the file, the script's arguments ("arg=" each), working
// directory ("cwd="), WINDOWID ("windowid=", "unset" when not set), own and parent process
// ids ("pid=", "ppid="), what its standard descriptors are ("fd0=".."fd2=", the /proc link
// targets), then "done".
juce::String recordingLines (const juce::File& record);

// The record's lines once "done" is there, or empty after the timeout.
juce::StringArray waitForRecord (const juce::File& record, int timeoutMs);

// The value of the first "key=" line.
juce::String valueOf (const juce::StringArray& record, const juce::String& key);

// JUCE's Linux file chooser asks "which" for zenity and kdialog: whether either exists, once per
// process (so a test that depends on the answer runs alone in a process, FreshProcess), and which
// of them to start, at every launch (kdialog on a KDE desktop or without zenity). Writes a
// stand-in "which" into the folder (put it first on PATH) that finds only that program, installed
// or a stand-in in the same folder; nothing with an empty name, so JUCE uses its own browser.
juce::File writeWhichFindingOnly (const juce::File& folder, const juce::String& program);

// Whether an executable of that name lies in a folder on PATH.
bool isOnPath (const juce::String& program);

// The process's name as the kernel keeps it ("comm"); empty when it cannot be read.
juce::String processName (int pid);

// Puts a folder first on PATH while it lives.
class ScopedPathPrefix
{
public:
    explicit ScopedPathPrefix (const juce::File& folder);
    ~ScopedPathPrefix();

private:
    juce::String oldPath;
};

// Sets (or, with an empty value, unsets) an environment variable while it lives.
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* name, const juce::String& value);
    ~ScopedEnvironment();

private:
    const char* name;
    bool wasSet;
    juce::String oldValue;
};

// Makes a folder the working directory while it lives.
class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory (const juce::File& folder);
    ~ScopedWorkingDirectory();

private:
    juce::File old;
};

// Children of this process, and those of them that ended without being reaped, as /proc
// lists them; none when /proc cannot be read (not an empty list, which would pass for "no
// child").
std::optional<std::vector<int>> children();
std::optional<std::vector<int>> zombieChildren();

// True while a process with that id exists (zombies included), as the kernel answers it.
bool processExists (int pid);

// Whether the process has ended: gone, or a zombie waiting for whichever process must reap
// it; none when /proc cannot tell.
std::optional<bool> hasEnded (int pid);

// Waits, without running the message loop, until the process has ended (see hasEnded); false
// after the timeout.
bool waitForEnd (int pid, int timeoutMs);

// Makes this process adopt its orphaned descendants while it lives, so that a detached
// program started meanwhile is among children() at once (running or ended) instead of
// passing unseen to init. Kills and reaps the ones adopted meanwhile when it goes.
class ScopedSubreaper
{
public:
    ScopedSubreaper();
    ~ScopedSubreaper();

    ScopedSubreaper (const ScopedSubreaper&) = delete;
    ScopedSubreaper& operator= (const ScopedSubreaper&) = delete;

private:
    std::vector<int> childrenBefore;
};
} // namespace ProcessStubs

// In a test: without the program on PATH the test is skipped, or fails under the test command,
// whose set-up installs every program the tests use (it sets VANDREL_REQUIRE_DISPLAY).
#define VANDREL_SKIP_WITHOUT_PROGRAM(program)                                                                          \
    if (ProcessStubs::isOnPath (program))                                                                              \
    {                                                                                                                  \
    }                                                                                                                  \
    else if (ComponentHarness::displayRequired())                                                                      \
        GTEST_FAIL() << program << " is not installed, though the test command installs it";                           \
    else                                                                                                               \
        GTEST_SKIP() << "needs " << program << " installed"
