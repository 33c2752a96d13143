#include "support/WindowManager.h"

#include "support/XDisplay.h"

namespace
{
// Until the display has a window manager or none, as wanted; false when the time ran out or
// the process ended first.
bool waitFor (bool running, juce::ChildProcess& process, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (XDisplay::hasWindowManager() != running)
    {
        if (juce::Time::getMillisecondCounter() >= end || (running && ! process.isRunning()))
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}
} // namespace

WindowManager::WindowManager()
{
    if (! XDisplay::prepare() || XDisplay::hasWindowManager())
        return;

    // Without stream flags the child's output goes nowhere.
    started = openbox.start (juce::StringArray { "openbox", "--sm-disable" }, 0);
    if (started)
        waitFor (true, openbox, startTimeoutMs);
}

WindowManager::~WindowManager()
{
    if (! started)
        return;

    // The server hands the managed windows back to the root window.
    openbox.kill();
    openbox.waitForProcessToFinish (startTimeoutMs);
    waitFor (false, openbox, startTimeoutMs);
}

bool WindowManager::isRunning()
{
    return XDisplay::hasWindowManager();
}
