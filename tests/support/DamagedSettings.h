#pragma once

#include <juce_core/juce_core.h>
#include <string>
#include <vector>

// Settings files that crashed or stalled JUCE's parser, and what a full disk, a crash while writing or
// a bad sync leaves behind: none may keep the standalone program or an editor from opening. Shared by
// the tests of both files and the benchmark.
namespace DamagedSettings
{
struct Case
{
    const char* name;
    std::string text;
};

std::vector<Case> cases();

// A file of that content (zero bytes included), with its folder.
void write (const juce::File& file, const std::string& text);

// The file's bytes, or "(missing)".
std::string contentOf (const juce::File& file);
} // namespace DamagedSettings
