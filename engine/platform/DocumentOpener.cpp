#include "engine/platform/DocumentOpener.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Runs in the forked grandchild: only async-signal-safe calls until execve.
[[noreturn]] void execDetached (const char* path, char* const argv[], int devNull)
{
    setsid();

    sigset_t none;
    sigemptyset (&none);
    sigprocmask (SIG_SETMASK, &none, nullptr);
    // Dispositions the host set to "ignore" would survive execve and break the opener's shell.
    signal (SIGPIPE, SIG_DFL);
    signal (SIGCHLD, SIG_DFL);

    for (int fd = 0; fd < 3; ++fd)
        dup2 (devNull, fd);

    // The host's files, sockets and devices are none of the viewer's business.
    if (close_range (3, ~0u, 0) != 0)
        for (int fd = 3; fd < 1024; ++fd)
            close (fd);

    execve (path, argv, environ);
    _exit (127);
}
} // namespace

namespace DocumentOpener
{
juce::File findOnPath (const juce::String& programName)
{
    const auto folders =
        juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {});
    for (const auto& folder : folders)
    {
        // Empty and relative entries would mean the working directory: never run from there.
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile (programName);
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool open (const juce::File& document)
{
    if (! document.existsAsFile())
        return false;

    const auto opener = findOnPath (openerName);
    if (opener == juce::File())
        return false;

    // Everything the children need is made before forking: they may not allocate.
    std::string path = opener.getFullPathName().toStdString();
    std::string argument = document.getFullPathName().toStdString();
    char* const argv[] = { path.data(), argument.data(), nullptr };

    const int devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return false;

    // Double fork: the intermediate child exits at once and is reaped here; the opener is
    // adopted by init and never becomes a zombie of the host.
    const pid_t intermediate = fork();
    if (intermediate == 0)
    {
        const pid_t grandchild = fork();
        if (grandchild == 0)
            execDetached (path.c_str(), argv, devNull);
        _exit (grandchild < 0 ? 1 : 0);
    }

    close (devNull);
    if (intermediate < 0)
        return false;

    int status = 0;
    pid_t waited;
    do
        waited = waitpid (intermediate, &status, 0);
    while (waited < 0 && errno == EINTR);

    // A host that ignores SIGCHLD has the child reaped for it: no status, but it was started.
    if (waited < 0)
        return errno == ECHILD;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace DocumentOpener
