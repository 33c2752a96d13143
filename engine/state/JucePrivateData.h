#pragma once

#include <cstddef>

// The private data JUCE's VST3 wrapper appends to the plug-in's state: a juce::ValueTree in JUCE's
// binary form (type name, property count, properties, child count, children). The wrapper writes
// one tree with one property ("Bypass"). JUCE's reader trusts every count and recurses per level,
// so hostile bytes crash the host, stall it for minutes or take gigabytes, and it trusts the text and
// numbers too: the wrapper reads the data only when this walk, which allocates nothing, finds it
// within the limits below and made as JUCE makes it (UTF-8 text, each property name once per tree,
// finite numbers).
class JucePrivateData
{
public:
    static constexpr std::size_t maxBytes = 4096;
    static constexpr int maxDepth = 8; // trees and arrays together
    static constexpr int maxTrees = 64;
    static constexpr int maxEntries = 64; // properties, children or array elements of one node

    // True when data begins with one tree in JUCE's binary form within the limits (bytes after it
    // are ignored, as JUCE's reader ignores them).
    static bool isReadable (const void* data, std::size_t size) noexcept;
};
