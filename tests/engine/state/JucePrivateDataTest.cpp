#include <gtest/gtest.h>

#include <juce_data_structures/juce_data_structures.h>
#include <limits>

#include "engine/state/JucePrivateData.h"

namespace
{
juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

bool readable (const juce::MemoryBlock& block)
{
    return JucePrivateData::isReadable (block.getData(), block.getSize());
}

// Pieces of JUCE's binary form, for data JUCE itself would never write.
struct Writer
{
    Writer& name (const char* text)
    {
        out.writeString (text);
        return *this;
    }
    Writer& count (int value)
    {
        out.writeCompressedInt (value);
        return *this;
    }
    Writer& byte (int value)
    {
        out.writeByte ((char) value);
        return *this;
    }
    Writer& number (double value)
    {
        out.writeDouble (value);
        return *this;
    }
    Writer& boolProperty (const char* propertyName) { return name (propertyName).count (1).byte (2); }
    juce::MemoryBlock block() const { return out.getMemoryBlock(); }

    juce::MemoryOutputStream out;
};

juce::MemoryBlock nestedTrees (int depth)
{
    Writer w;
    for (int i = 0; i < depth; ++i)
        w.name ("t").count (0).count (i + 1 < depth ? 1 : 0);
    return w.block();
}

juce::MemoryBlock treeWithProperties (int numProperties)
{
    Writer w;
    w.name ("JUCEPrivateData").count (numProperties);
    for (int i = 0; i < numProperties; ++i)
        w.boolProperty (("p" + juce::String (i)).toRawUTF8());
    w.count (0);
    return w.block();
}

juce::MemoryBlock nestedArrays (int depth)
{
    Writer w;
    w.name ("JUCEPrivateData").count (1).name ("a");
    for (int i = 0; i < depth; ++i)
        w.count (1 + 1 + 1).byte (7).count (1); // size, array marker, one element
    w.count (0).count (0); // the innermost element is empty; no children
    return w.block();
}

TEST (JucePrivateDataTest, WhatTheWrapperWritesIsReadable)
{
    for (const bool bypassed : { false, true })
    {
        juce::ValueTree privateData ("JUCEPrivateData");
        privateData.setProperty ("Bypass", bypassed, nullptr);
        EXPECT_TRUE (readable (bytesOf (privateData))) << bypassed;
    }
}

TEST (JucePrivateDataTest, SmallTreesOfEveryValueKindAreReadable)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("int", 7, nullptr);
    tree.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
    tree.setProperty ("double", 0.25, nullptr);
    tree.setProperty ("string", "text", nullptr);
    tree.setProperty ("void", juce::var(), nullptr);
    tree.setProperty ("binary", juce::var (juce::MemoryBlock (100, true)), nullptr);
    tree.setProperty ("array", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } }, nullptr);
    juce::ValueTree child ("child");
    child.setProperty ("x", false, nullptr);
    child.appendChild (juce::ValueTree ("grandchild"), nullptr);
    tree.appendChild (child, nullptr);

    auto block = bytesOf (tree);
    EXPECT_TRUE (readable (block));

    block.append ("trailing", 8); // ignored, as JUCE's reader ignores it
    EXPECT_TRUE (readable (block));
}

TEST (JucePrivateDataTest, LimitsHoldExactly)
{
    EXPECT_TRUE (readable (nestedTrees (JucePrivateData::maxDepth)));
    EXPECT_FALSE (readable (nestedTrees (JucePrivateData::maxDepth + 1)));
    EXPECT_TRUE (readable (treeWithProperties (JucePrivateData::maxEntries)));
    EXPECT_FALSE (readable (treeWithProperties (JucePrivateData::maxEntries + 1)));
    EXPECT_TRUE (readable (nestedArrays (JucePrivateData::maxDepth - 1)));
    EXPECT_FALSE (readable (nestedArrays (JucePrivateData::maxDepth)));

    // Many small children: the number of trees is bounded, not only each node's entries.
    const auto wide = [] (bool withGrandchild) {
        const int children = JucePrivateData::maxTrees - 1;
        Writer w;
        w.name ("JUCEPrivateData").count (0).count (children);
        for (int i = 0; i < children; ++i)
            w.name ("c").count (0).count (i == 0 && withGrandchild ? 1 : 0);
        if (withGrandchild)
            w.name ("g").count (0).count (0);
        return w.block();
    };
    EXPECT_TRUE (readable (wide (false)));
    EXPECT_FALSE (readable (wide (true)));

    juce::MemoryBlock large (JucePrivateData::maxBytes + 1, true);
    const auto head = treeWithProperties (1);
    large.copyFrom (head.getData(), 0, head.getSize());
    EXPECT_FALSE (readable (large));
}

TEST (JucePrivateDataTest, HostileDataIsRefused)
{
    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        // Each of these crashed, stalled or exhausted a host through JUCE's reader.
        { "100,000 nested trees", nestedTrees (100000) },
        { "property count 2^31-1, then the end", Writer().name ("JUCEPrivateData").count (0x7fffffff).block() },
        { "100,000 properties", treeWithProperties (100000) },
        { "array count 2^31-1",
          Writer().name ("JUCEPrivateData").count (1).name ("a").count (5).byte (7).count (0x7fffffff).block() },
        { "child count 2^31-1", Writer().name ("JUCEPrivateData").count (0).count (0x7fffffff).block() },
        { "binary value of 2^31-2 bytes",
          Writer().name ("JUCEPrivateData").count (1).name ("b").count (0x7fffffff).byte (8).block() },
        // Damage JUCE's reader would misread.
        { "empty", {} },
        { "type without its end", Writer().byte ('J').byte ('U').block() },
        { "empty type", Writer().name ("").count (0).count (0).block() },
        { "empty property name",
          Writer().name ("JUCEPrivateData").count (1).name ("").count (1).byte (2).count (0).block() },
        { "negative property count", Writer().name ("JUCEPrivateData").count (-1).count (0).block() },
        { "compressed int of 5 bytes",
          Writer().name ("JUCEPrivateData").byte (5).byte (1).byte (0).byte (0).byte (0).byte (0).count (0).block() },
        { "int value cut short",
          Writer().name ("JUCEPrivateData").count (1).name ("i").count (5).byte (1).byte (0).block() },
        { "child missing", Writer().name ("JUCEPrivateData").count (0).count (1).block() },
        // Failing until the walk refuses them. JUCE reads past the end of a string of malformed UTF-8
        // when it takes "Bypass" as a bool; it compares a property given twice with the value it
        // replaces, passing memcmp a null block or casting a NaN to int.
        { "Bypass a string of malformed UTF-8", Writer()
                                                    .name ("JUCEPrivateData")
                                                    .count (1)
                                                    .name ("Bypass")
                                                    .count (3)
                                                    .byte (5)
                                                    .byte (0xfb)
                                                    .byte (0)
                                                    .count (0)
                                                    .block() },
        { "a property twice, empty binary blocks", Writer()
                                                       .name ("JUCEPrivateData")
                                                       .count (2)
                                                       .name ("b")
                                                       .count (1)
                                                       .byte (8)
                                                       .name ("b")
                                                       .count (1)
                                                       .byte (8)
                                                       .count (0)
                                                       .block() },
        { "a property twice, arrays of a NaN and of a string", Writer()
                                                                   .name ("JUCEPrivateData")
                                                                   .count (2)
                                                                   .name ("a")
                                                                   .count (14)
                                                                   .byte (7)
                                                                   .count (1)
                                                                   .count (9)
                                                                   .byte (4)
                                                                   .number (std::numeric_limits<double>::quiet_NaN())
                                                                   .name ("a")
                                                                   .count (9)
                                                                   .byte (7)
                                                                   .count (1)
                                                                   .count (4)
                                                                   .byte (5)
                                                                   .name ("ab")
                                                                   .count (0)
                                                                   .block() },
        { "names of malformed UTF-8 that JUCE reads as one, empty binary blocks", Writer()
                                                                                      .name ("\xfc")
                                                                                      .count (2)
                                                                                      .name ("\x80")
                                                                                      .count (1)
                                                                                      .byte (8)
                                                                                      .name ("\x80\x02")
                                                                                      .count (1)
                                                                                      .byte (8)
                                                                                      .count (0)
                                                                                      .block() },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (readable (c.block)) << c.name;
}

TEST (JucePrivateDataTest, NullDataIsRefused)
{
    EXPECT_FALSE (JucePrivateData::isReadable (nullptr, 10));
}
} // namespace
