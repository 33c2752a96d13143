#pragma once

#include <chrono>
#include <cstddef>
#include <juce_core/juce_core.h>
#include <memory>
#include <string>

#include "engine/state/BoundedXml.h"

// The checks the fuzz targets make on every input beside the sanitizers': what a walk accepts, JUCE
// reads to an element, in a time that grows with the input's size and no faster.
class FuzzChecks
{
public:
    // Ends the run as a crash, so that libFuzzer keeps the input.
    [[noreturn]] static void fail (const char* what);

    // The processor time JUCE may take over that many bytes: generous enough for the sanitizers,
    // short enough that a cost growing with the square of the size passes it.
    static std::chrono::microseconds allowedTime (std::size_t numBytes);

    // read(), failing when it takes longer than allowedTime (numBytes). The time is this thread's
    // processor time: a busy machine, which only delays it, must not fail a run.
    template <typename Read>
    static auto timed (const char* what, std::size_t numBytes, Read&& read)
    {
        const auto start = threadTime();
        auto result = read();
        if (threadTime() - start > allowedTime (numBytes))
            fail (what);
        return result;
    }

    // JUCE's parser on the text a walk handed on (as BoundedXml::parse calls it); fails unless it
    // gives an element in time. numBytes is the size of the walk's input.
    static std::unique_ptr<juce::XmlElement> parseAccepted (const std::string& prepared, std::size_t numBytes);

    // The three sets of limits the program reads with (the state's, the standalone's settings file,
    // the editor's settings file), picked by any byte.
    static const BoundedXml::Limits& limitsFor (juce::uint8 choice);

private:
    static std::chrono::microseconds threadTime();
};
