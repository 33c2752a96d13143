#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// A program started from a test, its output going to a file; killed if it still runs when this goes.
class StartedProgram
{
public:
    StartedProgram (const juce::StringArray& command, const juce::File& output);
    ~StartedProgram();

    StartedProgram (const StartedProgram&) = delete;
    StartedProgram& operator= (const StartedProgram&) = delete;

    // 0 when it could not be started.
    int pid() const noexcept { return processId; }

    // How it ended ("exit 0", "signal 11"), or none while it runs.
    std::optional<juce::String> ending();

    // Waits at most that long for it to end.
    std::optional<juce::String> waitForEnding (int timeoutMs);

private:
    int processId = 0;
    std::optional<juce::String> ended;
};
