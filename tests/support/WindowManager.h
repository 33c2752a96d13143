#pragma once

#include <juce_core/juce_core.h>

// A window manager on the test display for as long as this lives: openbox, started when none
// runs yet. Under one, a click activates a top-level window and its focus events arrive late,
// as on a desktop; bare Xvfb has neither.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();

    WindowManager (const WindowManager&) = delete;
    WindowManager& operator= (const WindowManager&) = delete;

    // Whether one runs: ours, or the one that was there already.
    static bool isRunning();

    static constexpr int startTimeoutMs = 5000;

private:
    juce::ChildProcess openbox;
    bool started = false;
};
