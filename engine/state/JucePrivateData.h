#pragma once

#include <cstddef>

// The private data JUCE's VST3 wrapper appends to the plug-in's state: a juce::ValueTree in JUCE's
// binary form (type name, property count, properties, child count, children). The wrapper writes
// one tree of type "JUCEPrivateData" with one property ("Bypass"). JUCE's reader trusts every count
// and recurses per level, so hostile bytes crash the host, stall it for minutes or take gigabytes; it
// trusts the text and numbers too; and it keeps every type and property name in a global pool where
// each new name moves every later one, so states bringing names of their own load slower each time.
// The wrapper reads the data only when this walk, which allocates nothing, finds that tree within the
// limits below and made as JUCE makes it (UTF-8 text, each property name once per tree, finite numbers).
class JucePrivateData
{
public:
    static constexpr char treeType[] = "JUCEPrivateData"; // the wrapper's; no other tree is read
    static constexpr std::size_t maxBytes = 4096;
    // Room for a later JUCE to add a few flags beside "Bypass", or to group them in children; far too
    // little for any state to fill JUCE's pool.
    static constexpr int maxProperties = 8; // of each tree
    static constexpr int maxChildren = 4; // of the wrapper's tree; they hold no children of their own
    // The tree's type, every property name and every child's type, counted where each occurs: the names
    // one blob can add to JUCE's pool, which drops unused ones at most every 30 s. The wrapper writes 2.
    static constexpr int maxNames = 16;
    static constexpr int maxDepth = 8; // trees and arrays together
    // Of one array: no flag needs one, and JUCE makes a var of each element however few bytes it takes.
    static constexpr int maxArrayElements = 64;

    // True when data begins with the wrapper's tree in JUCE's binary form within the limits (bytes
    // after it are ignored, as JUCE's reader ignores them).
    static bool isReadable (const void* data, std::size_t size) noexcept;
};
