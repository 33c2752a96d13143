#include "support/ProcessStubs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ProcessStubs
{
namespace
{
// "pid (name) state ppid ...": the state and parent, or false.
bool readStat (const juce::String& pid, char& state, int& parent)
{
    // /proc files report a size of 0, so JUCE's file reading would see them empty; and a process that
    // ends while it is read makes the read fail (ESRCH), which C++ streams throw.
    const auto fd = ::open (("/proc/" + pid + "/stat").toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char bytes[1024];
    // One read of at most 1,023 bytes; the two fields needed come near the start of the line.
    const auto numRead = ::read (fd, bytes, sizeof (bytes) - 1);
    ::close (fd);
    if (numRead <= 0)
        return false;
    const auto text = juce::String::fromUTF8 (bytes, (int) numRead);
    // The command name sits in parentheses and may itself hold spaces or ')', so fields are
    // counted from the last ')': "12 (a b) S 1 ..." gives state 'S' and parent 1.
    const auto close = text.lastIndexOfChar (')');
    if (close < 0)
        return false;
    const auto fields = juce::StringArray::fromTokens (text.substring (close + 1).trim(), " ", {});
    if (fields.size() < 2)
        return false;
    state = (char) fields[0][0];
    parent = fields[1].getIntValue();
    return true;
}

std::optional<std::vector<int>> childrenWhere (bool onlyZombies)
{
    // A process gone between the listing and its reading is no child any more; this process's
    // own entry must read, or /proc says nothing at all.
    char ownState = 0;
    int ownParent = 0;
    if (! readStat (juce::String ((int) getpid()), ownState, ownParent))
        return std::nullopt;

    std::vector<int> found;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "*"))
    {
        char state = 0;
        int parent = 0;
        // Only numeric directory names are processes; entries that vanish or cannot be read are
        // skipped rather than failing the listing.
        if (entry.getFileName().containsOnly ("0123456789") && readStat (entry.getFileName(), state, parent)
            && parent == (int) getpid() && (! onlyZombies || state == 'Z'))
            found.push_back (entry.getFileName().getIntValue());
    }
    return found;
}
} // namespace

juce::File writeScript (const juce::File& folder, const juce::String& name, const juce::String& body)
{
    folder.createDirectory();
    auto script = folder.getChildFile (name);
    // Plain UTF-8 without byte-order mark and with "\n" endings, so "#!" stays the first bytes of
    // the file.
    script.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
    script.setExecutePermission (true);
    return script;
}

juce::String recordingLines (const juce::File& record)
{
    // The path is single-quoted for the shell; the record is written to "<path>.part" and then
    // moved into place, so it appears whole, ending in "done".
    const auto path = record.getFullPathName().quoted ('\'');
    // The descriptors are read before the block because inside it standard output is redirected
    // into the record; WINDOWID prints "unset" when absent.
    return "fd0=$(readlink /proc/$$/fd/0); fd1=$(readlink /proc/$$/fd/1); fd2=$(readlink /proc/$$/fd/2)\n"
           "{\n"
           "  for a in \"$@\"; do echo \"arg=$a\"; done\n"
           "  echo \"cwd=$(pwd)\"\n"
           "  echo \"windowid=${WINDOWID-unset}\"\n"
           "  echo \"pid=$$\"\n"
           "  echo \"ppid=$PPID\"\n"
           "  echo \"fd0=$fd0\"; echo \"fd1=$fd1\"; echo \"fd2=$fd2\"\n"
           "  echo done\n"
           "} > "
           + path + ".part\n" + "mv " + path + ".part " + path + "\n";
}

juce::StringArray waitForRecord (const juce::File& record, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        juce::StringArray lines;
        // A missing or partly written file lacks "done" and is polled again every 5 ms; on timeout
        // the result is empty.
        lines.addLines (record.loadFileAsString());
        if (lines.contains ("done"))
            return lines;
        juce::Thread::sleep (5);
    }
    return {};
}

juce::String valueOf (const juce::StringArray& record, const juce::String& key)
{
    for (const auto& line : record)
        if (line.startsWith (key + "="))
            return line.fromFirstOccurrenceOf ("=", false, false);
    return {};
}

juce::File writeWhichFindingOnly (const juce::File& folder, const juce::String& program)
{
    // An empty program name makes a `which` that finds nothing; otherwise it answers for that one
    // program only, through the shell's command -v, which searches PATH.
    const auto body = program.isEmpty() ? juce::String ("exit 1")
                                        : "[ \"$1\" = " + program.quoted ('\'') + " ] || exit 1\ncommand -v \"$1\"";
    return writeScript (folder, "which", body);
}

bool isOnPath (const juce::String& program)
{
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
    {
        // Relative PATH entries map to a default File, which does not exist as a file, so only
        // absolute folders count.
        const auto file =
            juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (program) : juce::File();
        if (file.existsAsFile() && access (file.getFullPathName().toRawUTF8(), X_OK) == 0)
            return true;
    }
    return false;
}

juce::String processName (int pid)
{
    // Read in one call, as the stat file is (see readStat).
    const auto fd = ::open (("/proc/" + juce::String (pid) + "/comm").toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char bytes[64];
    const auto numRead = ::read (fd, bytes, sizeof (bytes));
    ::close (fd);
    // trimEnd drops the newline that ends the comm file; any failure gives an empty name.
    return numRead > 0 ? juce::String::fromUTF8 (bytes, (int) numRead).trimEnd() : juce::String();
}

ScopedPathPrefix::ScopedPathPrefix (const juce::File& folder)
    : oldPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
{
    // The folder goes first, so its scripts shadow programs of the same name further along PATH.
    setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
}

ScopedPathPrefix::~ScopedPathPrefix()
{
    setenv ("PATH", oldPath.toRawUTF8(), 1);
}

ScopedEnvironment::ScopedEnvironment (const char* variable, const juce::String& value)
    : name (variable),
      wasSet (std::getenv (variable) != nullptr),
      oldValue (wasSet ? std::getenv (variable) : "")
{
    // An empty value unsets the variable rather than setting it empty.
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    // The old value was copied at construction, since setenv may invalidate the pointer getenv
    // returned.
    if (wasSet)
        setenv (name, oldValue.toRawUTF8(), 1);
    else
        unsetenv (name);
}

ScopedWorkingDirectory::ScopedWorkingDirectory (const juce::File& folder)
    : old (juce::File::getCurrentWorkingDirectory())
{
    folder.setAsCurrentWorkingDirectory();
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    old.setAsCurrentWorkingDirectory();
}

std::optional<std::vector<int>> children()
{
    return childrenWhere (false);
}

std::optional<std::vector<int>> zombieChildren()
{
    return childrenWhere (true);
}

bool processExists (int pid)
{
    // Signal 0 only checks; EPERM means the process exists but may not be signalled. A zombie
    // still counts as existing here.
    return kill (pid, 0) == 0 || errno == EPERM;
}

std::optional<bool> hasEnded (int pid)
{
    char state = 0;
    int parent = 0;
    if (readStat (juce::String (pid), state, parent))
        return state == 'Z';
    if (! processExists (pid))
        return true;
    // The stat was unreadable yet the pid still answers to kill: the state is unknown.
    return std::nullopt;
}

bool waitForEnd (int pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // An unknown state counts as not yet ended, so polling goes on every millisecond until the
    // timeout.
    while (hasEnded (pid) != true)
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

ScopedSubreaper::ScopedSubreaper() : childrenBefore (children().value_or (std::vector<int> {}))
{
    // As subreaper, descendants orphaned by their own parent are reparented to this process, so
    // children() lists them and the destructor can end them.
    if (prctl (PR_SET_CHILD_SUBREAPER, 1) != 0)
        ADD_FAILURE() << "this process cannot adopt orphans (PR_SET_CHILD_SUBREAPER)";
}

ScopedSubreaper::~ScopedSubreaper()
{
    // Cleared first, so no further orphans are adopted while the leftover children are killed.
    prctl (PR_SET_CHILD_SUBREAPER, 0);
    for (const auto pid : children().value_or (std::vector<int> {}))
    {
        // Children that existed before the scope are left alone; the others are killed and reaped,
        // waitpid also removing any that are already zombies.
        if (std::find (childrenBefore.begin(), childrenBefore.end(), pid) != childrenBefore.end())
            continue;
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
}
} // namespace ProcessStubs
