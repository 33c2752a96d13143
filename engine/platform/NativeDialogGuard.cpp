#include "engine/platform/NativeDialogGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/NativePaths.h"

namespace
{
constexpr const char* windowIdVariable = "WINDOWID";

struct ProcessStatus
{
    juce::String name;
    char state = 0;
    pid_t parent = 0;
};

// /proc/<pid>/stat: "pid (name) state ppid ..."; the name may itself hold blanks and brackets.
bool readStatus (pid_t pid, ProcessStatus& status)
{
    // Not with JUCE's file reading, which trusts the size of 0 that /proc files report, nor a C++
    // stream, which throws when the process is reaped meanwhile (the read fails with ESRCH).
    juce::MemoryBlock bytes;
    if (! NativePaths::readFile ("/proc/" + std::to_string (pid) + "/stat", 1024, bytes) || bytes.isEmpty())
        return false;

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    const auto nameStart = text.indexOfChar ('(');
    const auto nameEnd = text.lastIndexOfChar (')');
    if (nameStart < 0 || nameEnd < nameStart)
        return false;

    const auto fields = juce::StringArray::fromTokens (text.substring (nameEnd + 1).trim(), " ", {});
    if (fields.size() < 2)
        return false;

    status.name = text.substring (nameStart + 1, nameEnd);
    status.state = (char) fields[0][0];
    status.parent = (pid_t) fields[1].getIntValue();
    return true;
}

// A helper, or a child that has not yet become one (it still carries this process's name).
bool isHelperZombie (pid_t pid, const juce::String& ownName, bool& stillOurs)
{
    ProcessStatus status;
    stillOurs = readStatus (pid, status) && status.parent == getpid()
                && (NativeDialogGuard::helperNames.contains (status.name) || status.name == ownName);
    return stillOurs && status.state == 'Z';
}
} // namespace

NativeDialogGuard::NativeDialogGuard()
    : workingDirectory (::open (".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      hadWindowId (std::getenv (windowIdVariable) != nullptr),
      windowId (hadWindowId ? juce::String (std::getenv (windowIdVariable)) : juce::String()),
      childrenBefore (childProcesses())
{
}

NativeDialogGuard::~NativeDialogGuard()
{
    if (workingDirectory >= 0)
        close (workingDirectory);
}

void NativeDialogGuard::restore()
{
    if (workingDirectory >= 0)
    {
        // Nothing better can be done when the old directory has become unreachable.
        [[maybe_unused]] const auto result = fchdir (workingDirectory);
    }

    if (hadWindowId)
        setenv (windowIdVariable, windowId.toRawUTF8(), 1);
    else
        unsetenv (windowIdVariable);

    for (const auto pid : childProcesses())
        if (std::find (childrenBefore.begin(), childrenBefore.end(), pid) == childrenBefore.end())
            startedChildren.push_back (pid);
}

void NativeDialogGuard::reapHelpers (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    ProcessStatus self;
    readStatus (getpid(), self);

    for (const auto pid : startedChildren)
    {
        for (;;)
        {
            bool stillOurs = false;
            // A threaded helper shows as a zombie once its main thread has gone; until its last
            // thread has, it cannot be reaped (waitpid answers 0).
            if (isHelperZombie (pid, self.name, stillOurs) && waitpid (pid, nullptr, WNOHANG) != 0)
                break;
            // A helper killed a moment ago takes a little while to end.
            if (! stillOurs || juce::Time::getMillisecondCounter() >= deadline)
                break;
            juce::Thread::sleep (1);
        }
    }
    startedChildren.clear();
}

std::vector<pid_t> NativeDialogGuard::childProcesses()
{
    std::vector<pid_t> children;
    const auto self = getpid();
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "*"))
    {
        const auto pid = (pid_t) entry.getFileName().getIntValue();
        ProcessStatus status;
        if (pid > 0 && readStatus (pid, status) && status.parent == self)
            children.push_back (pid);
    }
    return children;
}
