/*
 * Builds state blobs for load tests: each is a fixed magic, a length and a UTF-8 text with a
 * trailing zero, made by blobAround, which the refused and long-text cases wrap around crafted
 * XML. The name generators keep static call counters, so a call gives names no earlier call in the
 * process gave; the private-data builder writes a binary property stream by hand instead.
 */
#include "support/HostileStates.h"

#include <algorithm>
#include <atomic>

namespace HostileStates
{
namespace
{
juce::String paramEntry (const juce::String& id, const juce::String& value)
{
    // The value goes between double quotes unescaped, so callers pass texts such as "0.1" that
    // need no escape.
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

juce::MemoryBlock withDescription (const juce::String& value)
{
    // A single "drywet" entry beside the description, so the description is the only large part of
    // these blobs.
    return blobAround ("<VandrelParameters ProgramName=\"N\" ProgramDescription=\"" + value + "\">"
                       + paramEntry ("drywet", "0.1") + "</VandrelParameters>");
}

// Single quotes around the texts, as JUCE's parser takes them: a '"' needs no escape there.
juce::MemoryBlock oldState (const juce::String& name, const juce::String& description)
{
    return blobAround ("<VandrelParameters ProgramName='" + name + "' ProgramDescription='" + description + "'>"
                       + paramEntry ("drywet", "0.3") + "</VandrelParameters>");
}
} // namespace

juce::MemoryBlock blobAround (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length counts UTF-8 bytes, not characters, and leaves out the trailing zero: for "ab"
    // the blob is 4 + 4 + 2 + 1 = 11 bytes.
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::vector<Refused> refusedCases()
{
    // Sizes stay below 1 MiB (1,048,576 bytes): 523,000 "&#" pairs make 1,046,000 bytes of value,
    // 349,000 "&a;" make 1,047,000.
    return {
        { "a value of \"&#\" to 1 MiB", withDescription (juce::String::repeatedString ("&#", 523000)) },
        { "a value of unknown entities", withDescription (juce::String::repeatedString ("&a;", 349000)) },
        { "a text that ends inside \"&#x\"", blobAround ("<VandrelParameters ProgramName=\"&#x") },
        { "463 nested elements", blobAround (juce::String::repeatedString ("<VandrelParameters>", 463)
                                             + juce::String::repeatedString ("</VandrelParameters>", 463)) },
        { "8,095 attribute names of its own", withOwnAttributeNames (8095) },
        { "465 element names of its own", withOwnElementNames (465) },
        { "an element name of 1,900 characters",
          blobAround ("<VandrelParameters>" + paramEntry ("drywet", "0.1") + "<"
                      + juce::String::repeatedString ("n", 1900) + "/></VandrelParameters>") },
        // JUCE's parser skips the instruction as white space, rewinds to read the text, and loops.
        { "a processing instruction before text",
          blobAround ("<VandrelParameters ProgramName=\"N\"><?p?>x" + paramEntry ("drywet", "0.1")
                      + "</VandrelParameters>") },
    };
}

std::vector<LongTexts> longTextCases()
{
    // The character each "&#x10FFFF;" reference decodes to, which is what the loaded description
    // must be made of.
    const juce::String u10ffff (juce::CharPointer_UTF8 ("\xf4\x8f\xbf\xbf"));
    // The expected characters are what the escaped texts decode to: repeated "&amp;#" becomes
    // repeated "&#", and 209,000 "&amp;" (1,045,000 bytes) become "&".
    return {
        { "180,000 quotes", oldState ("\"", juce::String::repeatedString ("\"", 180000)), "\"", "\"" },
        { "a long name of \"&#\"", oldState (juce::String::repeatedString ("&amp;#", 100000), "d"), "&#", "d" },
        { "references to U+10FFFF", oldState ("x", juce::String::repeatedString ("&#x10FFFF;", 104000)), "x", u10ffff },
        { "\"&amp;\" to 1 MiB", oldState ("x", juce::String::repeatedString ("&amp;", 209000)), "x", "&" },
    };
}

namespace
{
// `count` names no earlier call gave, each between `before` and `after`.
juce::String ownNames (int count, const char* before, const char* after)
{
    static std::atomic<int> calls { 0 };
    // The "n" separates call and index, so "s1n12" and "s11n2" stay distinct; a first call with
    // count 2, " " and "=\"\"" gives ` s0n0="" s0n1=""`.
    const auto prefix = "s" + juce::String (calls++) + "n";
    juce::MemoryOutputStream names;
    for (int i = 0; i < count; ++i)
        names << before << prefix << i << after;
    return names.toString();
}

// Three printable characters, so that 768 names fit the private data's 4,096 bytes; they sort as
// the numbers do.
juce::String threeCharacterName (int number)
{
    // base is the 94 printable characters from '!' to '~'; three digits cover 94 × 94 × 94 =
    // 830,584 numbers.
    constexpr int first = '!', base = '~' - '!' + 1;
    juce::String name;
    for (int divisor = base * base; divisor > 0; divisor /= base)
        name << (juce::juce_wchar) (first + number / divisor % base);
    return name;
}
} // namespace

juce::MemoryBlock withOwnAttributeNames (int count)
{
    return blobAround ("<VandrelParameters" + ownNames (count, " ", "=\"\"") + "/>");
}

juce::MemoryBlock withOwnElementNames (int count)
{
    return blobAround ("<VandrelParameters>" + ownNames (count, "<", "/>") + "</VandrelParameters>");
}

juce::MemoryBlock privateDataWithOwnNames (int count)
{
    // numCalls is 830,584 / 768 = 1,081 disjoint blocks of 768 names, one block per call.
    constexpr int maxCount = 768, namesPerChild = 48, numCalls = 94 * 94 * 94 / maxCount;
    static std::atomic<int> calls { 0 };
    const auto call = calls++;
    jassert (count <= maxCount && call < numCalls);
    // Blocks are handed out from the top down: call 0 starts at 1,080 × 768 = 829,440, call 1 at
    // 828,672, so each call's names sort before the previous call's.
    const auto firstName = (numCalls - 1 - call) * maxCount;

    // Written byte by byte: a juce::ValueTree would pool the names before the reader sees them.
    juce::MemoryOutputStream out;
    // A root of type "JUCEPrivateData" holding one property, Bypass = true, before its child
    // count.
    out.writeString ("JUCEPrivateData");
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    juce::var (true).writeToStream (out);

    // Names are spread over children of at most 48 properties, rounding up: 100 names give 3
    // children of 48, 48 and 4.
    const auto numChildren = (count + namesPerChild - 1) / namesPerChild;
    out.writeCompressedInt (numChildren);
    for (int child = 0; child < numChildren; ++child)
    {
        const auto begin = child * namesPerChild, end = std::min (count, begin + namesPerChild);
        // Each child is its type, its property count, name and void-value pairs, and a child count
        // of zero.
        out.writeString ("c");
        out.writeCompressedInt (end - begin);
        for (int i = begin; i < end; ++i)
        {
            out.writeString (threeCharacterName (firstName + i));
            juce::var().writeToStream (out);
        }
        out.writeCompressedInt (0);
    }
    return out.getMemoryBlock();
}
} // namespace HostileStates
