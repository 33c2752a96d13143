/*
 * Checks JucePrivateData::isReadable, which decides whether a block of bytes in JUCE's ValueTree
 * binary form may be handed to JUCE's own reader. Trees that JUCE writes itself are built with
 * juce::ValueTree and serialised through bytesOf. Byte sequences that JUCE would never produce are
 * assembled piece by piece with Writer. The builder functions take a count so that
 * LimitsHoldExactly can probe each of JucePrivateData's limits at the limit itself and one past
 * it. Every check goes through readable, which passes a block's data pointer and size straight
 * through.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <juce_data_structures/juce_data_structures.h>

#include "engine/state/JucePrivateData.h"
#include "support/HostileStates.h"

namespace
{
// Serialises the tree exactly as JUCE stores it, so these blocks match what a host would hand
// back.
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
    // Writes the text followed by a terminating zero byte, which is how type and property names
    // are delimited in this form.
    Writer& name (const char* text)
    {
        out.writeString (text);
        return *this;
    }
    Writer& count (int value)
    {
        // The leading byte of a compressed int holds the number of value bytes that follow, so a
        // small value such as 1 or 9 takes two bytes in all.
        out.writeCompressedInt (value);
        return *this;
    }
    Writer& byte (int value)
    {
        out.writeByte ((char) value);
        return *this;
    }
    Writer& bytes (std::initializer_list<int> values)
    {
        for (const auto value : values)
            byte (value);
        return *this;
    }
    // The wrapper's tree, with this many properties to follow.
    Writer& tree (int numProperties) { return name ("JUCEPrivateData").count (numProperties); }
    Writer& doubleProperty (const char* propertyName, double value)
    {
        // The 9 is the size of the value: one marker byte plus the eight bytes of the double.
        name (propertyName).count (9).byte (4);
        out.writeDouble (value);
        return *this;
    }
    // A size of 1 covers the marker byte alone, so the binary block that follows is empty.
    Writer& emptyBinary (const char* propertyName) { return name (propertyName).count (1).byte (8); }
    // An array holding one double: size, array marker, element count, the element.
    Writer& arrayOfDouble (const char* propertyName, double value)
    {
        // 1 + 2 + 2 + 1 + 8 = 14 is the value's size: one marker byte, two bytes each for the
        // compressed counts 1 and 9, one element marker byte and eight bytes for the double.
        name (propertyName).count (1 + 2 + 2 + 1 + 8).byte (7).count (1).count (9).byte (4);
        out.writeDouble (value);
        return *this;
    }
    // The value is one marker byte with no payload.
    Writer& boolProperty (const char* propertyName) { return name (propertyName).count (1).byte (2); }
    // The wrapper's tree with "Bypass" as a string of these bytes, as juce::var writes a string.
    static juce::MemoryBlock bypassAsString (std::initializer_list<int> utf8)
    {
        Writer w;
        // The size is the string's bytes plus two: one for the marker and one for the terminating
        // zero written next.
        w.name ("JUCEPrivateData").count (1).name ("Bypass").count ((int) utf8.size() + 2).byte (5).bytes (utf8);
        // The zero ends the string, and the final count of 0 means the tree has no children.
        return w.byte (0).count (0).block();
    }
    juce::MemoryBlock block() const { return out.getMemoryBlock(); }

    juce::MemoryOutputStream out;
};

juce::MemoryBlock nestedTrees (int depth)
{
    Writer w;
    // Each level has no properties and one child, except the last, which has none; depth 3 gives
    // "JUCEPrivateData" → "t" → "t".
    for (int i = 0; i < depth; ++i)
        w.name (i == 0 ? "JUCEPrivateData" : "t").count (0).count (i + 1 < depth ? 1 : 0);
    return w.block();
}

juce::MemoryBlock treeWithProperties (int numProperties)
{
    Writer w;
    // The properties carry the names p0, p1 and so on, so no name repeats.
    w.name ("JUCEPrivateData").count (numProperties);
    for (int i = 0; i < numProperties; ++i)
        w.boolProperty (("p" + juce::String (i)).toRawUTF8());
    // The child count, which closes the root.
    w.count (0);
    return w.block();
}

juce::MemoryBlock childWithProperties (int numProperties)
{
    // Built through ValueTree so that the child's property count is the only thing pushing against
    // a limit.
    juce::ValueTree child ("child");
    for (int i = 0; i < numProperties; ++i)
        child.setProperty ("p" + juce::String (i), true, nullptr);
    juce::ValueTree tree ("JUCEPrivateData");
    tree.appendChild (child, nullptr);
    return bytesOf (tree);
}

juce::MemoryBlock treeWithChildren (int numChildren)
{
    juce::ValueTree tree ("JUCEPrivateData");
    for (int i = 0; i < numChildren; ++i)
        tree.appendChild (juce::ValueTree ("c" + juce::String (i)), nullptr);
    return bytesOf (tree);
}

// The wrapper's tree holding this many names, its type among them: the root's properties first, then
// children, each within the limits of one tree.
juce::MemoryBlock treeWithNames (int numNames)
{
    // The root's type is the first name, so the loop starts at 1. If maxProperties were 2, five
    // names would give the root type, p1 and p2 on the root, then child c3 as the fourth name and
    // p4 on c3 as the fifth.
    juce::ValueTree tree ("JUCEPrivateData");
    auto node = tree;
    for (int i = 1; i < numNames; ++i)
    {
        if (node.getNumProperties() < JucePrivateData::maxProperties)
        {
            node.setProperty ("p" + juce::String (i), true, nullptr);
            continue;
        }
        // The new child's type is itself a name, so this iteration adds no property.
        node = juce::ValueTree ("c" + juce::String (i));
        tree.appendChild (node, nullptr);
    }
    return bytesOf (tree);
}

juce::MemoryBlock arrayOfElements (int numElements)
{
    // resize fills the array with void vars, so only the element count grows with the argument.
    juce::Array<juce::var> elements;
    elements.resize (numElements);
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("a", elements, nullptr);
    return bytesOf (tree);
}

juce::MemoryBlock nestedArrays (int depth)
{
    Writer w;
    w.name ("JUCEPrivateData").count (1).name ("a");
    // Each level wraps the next in a one-element array, so depth levels of arrays sit inside the
    // property "a".
    for (int i = 0; i < depth; ++i)
        w.count (1 + 1 + 1).byte (7).count (1); // size, array marker, one element
    // The first zero is the innermost element's size.
    w.count (0).count (0); // the innermost element is empty; no children
    return w.block();
}

// The wrapper's tree with "Bypass" and the given properties, and the given children.
juce::ValueTree wrapperTree (std::initializer_list<const char*> properties,
                             std::initializer_list<juce::ValueTree> children)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", true, nullptr);
    for (const auto* name : properties)
        tree.setProperty (name, 1, nullptr);
    for (const auto& child : children)
        tree.appendChild (child, nullptr);
    return tree;
}

// Both values of "Bypass" must pass, because the wrapper writes whichever one the processor holds.
TEST (JucePrivateDataTest, WhatTheWrapperWritesIsReadable)
{
    for (const bool bypassed : { false, true })
    {
        juce::ValueTree privateData ("JUCEPrivateData");
        privateData.setProperty ("Bypass", bypassed, nullptr);
        EXPECT_TRUE (readable (bytesOf (privateData))) << bypassed;
    }
}

// Only the wrapper's shape is read: JUCE pools every name it reads, type and property names alike.
TEST (JucePrivateDataTest, OnlyTheWrappersShapeIsReadable)
{
    juce::ValueTree child ("child");
    child.setProperty ("x", 1, nullptr);
    juce::ValueTree childWithChild ("child");
    childWithChild.appendChild (juce::ValueTree ("grandchild"), nullptr);
    juce::ValueTree otherType ("PrivateData");
    otherType.setProperty ("Bypass", true, nullptr);

    // Each case pairs a block with the verdict expected for it; the name is printed when a check
    // fails.
    const struct
    {
        const char* name;
        juce::MemoryBlock block;
        bool isReadable;
    } cases[] = {
        { "a few more flags and a child", bytesOf (wrapperTree ({ "Flag1", "Flag2", "Flag3" }, { child })), true },
        { "another type", bytesOf (otherType), false },
        { "a grandchild", bytesOf (wrapperTree ({}, { childWithChild })), false },
        { "768 names of its own", HostileStates::privateDataWithOwnNames (768), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readable (c.block), c.isReadable) << c.name;
}

TEST (JucePrivateDataTest, SmallTreesOfEveryValueKindAreReadable)
{
    // One property of each juce::var kind JUCE serialises, including a nested array and a
    // zero-filled binary block, to show that no kind is refused just for its kind.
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
    // The same name in another tree, and any character.
    child.setProperty ("int", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xf4\x8f\xbf\xbf")), nullptr);
    tree.appendChild (child, nullptr);

    auto block = bytesOf (tree);
    EXPECT_TRUE (readable (block));

    // Bytes after the tree do not change the verdict.
    block.append ("trailing", 8); // ignored, as JUCE's reader ignores it
    EXPECT_TRUE (readable (block));
}

TEST (JucePrivateDataTest, LimitsHoldExactly)
{
    const struct
    {
        const char* name;
        int limit;
        juce::MemoryBlock (*withAsMany) (int);
    } limits[] = {
        { "properties", JucePrivateData::maxProperties, treeWithProperties },
        { "a child's properties", JucePrivateData::maxProperties, childWithProperties },
        { "children", JucePrivateData::maxChildren, treeWithChildren },
        { "names", JucePrivateData::maxNames, treeWithNames },
        { "array elements", JucePrivateData::maxArrayElements, arrayOfElements },
        { "nested arrays", JucePrivateData::maxDepth - 1, nestedArrays }, // below the tree's level
    };

    for (const auto& l : limits)
    {
        // Every limit is inclusive: N must pass and N + 1 must fail.
        EXPECT_TRUE (readable (l.withAsMany (l.limit))) << l.name;
        EXPECT_FALSE (readable (l.withAsMany (l.limit + 1))) << l.name;
    }

    // The block starts with a valid one-property tree and the rest is zero bytes, which are
    // ignored as trailing data, so only its size can cause the refusal.
    juce::MemoryBlock large (JucePrivateData::maxBytes + 1, true);
    const auto head = treeWithProperties (1);
    large.copyFrom (head.getData(), 0, head.getSize());
    EXPECT_FALSE (readable (large));
}

TEST (JucePrivateDataTest, HostileDataIsRefused)
{
    // Every block here must be refused, whether its counts are huge, its bytes are cut short or
    // misformed, or its values would send JUCE into undefined comparisons.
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
        { "empty child type", Writer().tree (0).count (1).name ("").count (0).count (0).block() },
        { "empty property name",
          Writer().name ("JUCEPrivateData").count (1).name ("").count (1).byte (2).count (0).block() },
        { "negative property count", Writer().name ("JUCEPrivateData").count (-1).count (0).block() },
        { "compressed int of 5 bytes",
          Writer().name ("JUCEPrivateData").byte (5).byte (1).byte (0).byte (0).byte (0).byte (0).count (0).block() },
        { "int value cut short",
          Writer().name ("JUCEPrivateData").count (1).name ("i").count (5).byte (1).byte (0).block() },
        { "child missing", Writer().name ("JUCEPrivateData").count (0).count (1).block() },
        // JUCE's string functions trust UTF-8 lead bytes and read past the end of such a string.
        { "\"Bypass\" a string of an invalid byte", Writer::bypassAsString ({ 0xfb }) },
        { "\"Bypass\" a string of a character cut short", Writer::bypassAsString ({ 0xf0, 0x80, 0x89 }) },
        { "\"Bypass\" a string of a surrogate", Writer::bypassAsString ({ 0xed, 0xa0, 0x80 }) },
        { "a type of invalid UTF-8", Writer().bytes ({ 0xc0, 0 }).count (0).count (0).block() },
        { "a property name of invalid UTF-8",
          Writer().tree (1).bytes ({ 'a', 0xff, 0 }).count (1).byte (2).count (0).block() },
        // A name given twice makes JUCE compare the two values: undefined for these.
        { "a name twice", Writer().tree (2).boolProperty ("Bypass").boolProperty ("Bypass").count (0).block() },
        { "a name twice with empty binary blocks",
          Writer().tree (2).emptyBinary ("b").emptyBinary ("b").count (0).block() },
        { "a name twice with arrays holding NaN",
          Writer().tree (2).arrayOfDouble ("a", std::nan ("")).arrayOfDouble ("a", std::nan ("")).count (0).block() },
        { "a NaN", Writer().tree (1).doubleProperty ("d", std::nan ("")).count (0).block() },
        { "an infinity", Writer().tree (1).doubleProperty ("d", -HUGE_VAL).count (0).block() },
        { "names of malformed UTF-8 that JUCE reads as one", Writer()
                                                                 .bytes ({ 0xfc, 0 })
                                                                 .count (2)
                                                                 .bytes ({ 0x80, 0 })
                                                                 .count (1)
                                                                 .byte (8)
                                                                 .bytes ({ 0x80, 0x02, 0 })
                                                                 .count (1)
                                                                 .byte (8)
                                                                 .count (0)
                                                                 .block() },
    };

    // The case name is attached to any failure, so the failing block can be identified.
    for (const auto& c : cases)
        EXPECT_FALSE (readable (c.block)) << c.name;
}

TEST (JucePrivateDataTest, NullDataIsRefused)
{
    // A null pointer with a nonzero size has to be refused before anything is read.
    EXPECT_FALSE (JucePrivateData::isReadable (nullptr, 10));
}
} // namespace
