/*
 * Implements the fuzz checks: fail prints the reason and aborts, allowedTime gives a time budget
 * that grows with the input size, and threadTime reads this thread's CPU clock for timed.
 * parseAccepted times JUCE's parser on text that a walk has accepted and fails if no element comes
 * back. limitsFor maps any byte to one of three sets of limits.
 */
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/platform/SettingsFileGuard.h"
#include "engine/state/StateDocument.h"

void FuzzChecks::fail (const char* what)
{
    std::fprintf (stderr, "\n==== fuzz check failed: %s\n", what);
    std::abort();
}

std::chrono::microseconds FuzzChecks::allowedTime (std::size_t numBytes)
{
    // 250 ms plus 20 µs a byte: 10,000 bytes may take 450 ms.
    return std::chrono::milliseconds (250) + std::chrono::microseconds (20) * (std::int64_t) numBytes;
}

std::chrono::microseconds FuzzChecks::threadTime()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    // Nanoseconds are truncated to whole microseconds.
    return std::chrono::seconds (now.tv_sec) + std::chrono::microseconds (now.tv_nsec / 1000);
}

std::unique_ptr<juce::XmlElement> FuzzChecks::parseAccepted (const std::string& prepared, std::size_t numBytes)
{
    auto xml = timed ("JUCE's parser took too long over a text the walk accepted", numBytes,
                      [&] { return juce::parseXML (juce::String::fromUTF8 (prepared.data(), (int) prepared.size())); });
    if (xml == nullptr)
        fail ("JUCE's parser gave no element for a text the walk accepted");
    return xml;
}

const BoundedXml::Limits& FuzzChecks::limitsFor (juce::uint8 choice)
{
    // The remainder by 3 maps every byte: 0, 3, 6 and so on give the state's limits, 1, 4 and so
    // on the standalone's, and the rest the editor's.
    switch (choice % 3)
    {
        case 0:
            return StateDocument::documentLimits();
        case 1:
            return SettingsFileGuard::standaloneLimits();
        default:
            return SettingsFileGuard::editorLimits();
    }
}
