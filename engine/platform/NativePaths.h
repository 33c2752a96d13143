#pragma once

#include <juce_core/juce_core.h>
#include <string>
#include <vector>

// Files as the file system names them. A name is a string of bytes there; JUCE reads it as UTF-8,
// and a name that is not UTF-8 (say, Latin-1 "Caf\xe9") becomes a String that names no file.
namespace NativePaths
{
// One entry of a folder: its path as the file system has it, and its name fit to show.
struct Entry
{
    std::string path;
    juce::String name;
    bool isFolder = false; // a folder, or a link to one
};

// The folder's entries other than "." and "..", in no particular order; none when it cannot be read.
std::vector<Entry> listFolder (const std::string& folder);

// The name decoded as UTF-8, each byte that is not part of a valid sequence shown as U+FFFD.
juce::String readableName (const std::string& bytes);

// True when the path names an existing regular file (a link counts as what it points to).
bool isRegularFile (const std::string& path);

// Reads at most maxBytes of a regular file. False, and nothing read, when the path names anything
// else or cannot be opened; a FIFO is never waited on.
bool readFile (const std::string& path, size_t maxBytes, juce::MemoryBlock& destination);
} // namespace NativePaths
