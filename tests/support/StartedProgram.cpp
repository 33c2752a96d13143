/*
 * Starts a program with posix_spawn, sending its standard output and error to one truncated file,
 * and tracks its end with a non-blocking waitpid. The status is cached once the child is reaped,
 * because the child can be reaped only once. The destructor kills and reaps a child that still
 * runs.
 */
#include "support/StartedProgram.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

StartedProgram::StartedProgram (const juce::StringArray& command, const juce::File& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto outputPath = output.getFullPathName();
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, outputPath.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC,
                                      0644);
    // This runs after the open, so standard error goes to the same file as standard output.
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    std::vector<char*> arguments;
    for (const auto& argument : command)
        arguments.push_back (const_cast<char*> (argument.toRawUTF8()));
    arguments.push_back (nullptr);

    pid_t child = 0;
    // posix_spawn takes arguments[0] as a path and does not search PATH. On failure processId
    // stays 0, and ending() then always returns none, so waitForEnding waits out its whole
    // timeout.
    if (posix_spawn (&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0)
        processId = child;
    posix_spawn_file_actions_destroy (&actions);
}

StartedProgram::~StartedProgram()
{
    if (processId != 0 && ! ending().has_value())
    {
        kill (processId, SIGKILL);
        waitpid (processId, nullptr, 0);
    }
}

std::optional<juce::String> StartedProgram::ending()
{
    if (ended.has_value() || processId == 0)
        return ended;

    int status = 0;
    if (waitpid (processId, &status, WNOHANG) != processId)
        return std::nullopt;

    ended = WIFEXITED (status) ? "exit " + juce::String (WEXITSTATUS (status))
                               : "signal " + juce::String (WTERMSIG (status));
    return ended;
}

std::optional<juce::String> StartedProgram::waitForEnding (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! ending().has_value() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);
    return ending();
}
