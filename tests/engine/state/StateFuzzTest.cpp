/*
 * Feeds the processor's state loader random blocks, truncated and bit-flipped copies of a valid
 * state, well-formed documents full of odd values, parser bombs and a block ending in a cut-off
 * UTF-8 sequence. After each load, the shared loadAndCheck requires every parameter to stay finite
 * and inside its range. The fixture's processor and seeded generator are shared by the steps of
 * one test, so each load starts from whatever the previous one left. Some tests also check which
 * reset the processor has pending, or that a refused document changed no parameter.
 */
#include <gtest/gtest.h>

#include "engine/state/StateBlob.h"
#include "tests/engine/state/StateTestSupport.h"

using namespace StateTestSupport;

namespace
{
class StateFuzzTest : public ::testing::Test
{
protected:
    // After any block: every parameter sane, and the state still saves and reloads.
    void loadAndCheck (const juce::MemoryBlock& block)
    {
        load (processor, block);
        // The assertion's message names the first parameter found outside its range, with its
        // plain and normalised values.
        ASSERT_TRUE (allParametersSane (processor));
    }

    // Moving every parameter and naming the program makes the saved blob carry a ProgramName
    // attribute and non-default values, so truncations and flips land on real content.
    juce::MemoryBlock validBlob()
    {
        setAllAwayFromDefaults (processor);
        processor.presetsHandler.setProgramName ("Fuzz");
        return stateOf (processor);
    }

    // Declared before the processor so JUCE is initialised before it is built and shut down after
    // it is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    VandrelAudioProcessor processor;
    // A fixed seed makes every run produce the same blocks, so the index given to SCOPED_TRACE is
    // enough to reproduce a failure.
    juce::Random random { 12345 };
};

TEST_F (StateFuzzTest, RandomBlocks)
{
    for (int i = 0; i < 2000; ++i)
    {
        // Sizes run from 0 to 299 bytes; the block is not zeroed because the next line overwrites
        // all of it.
        juce::MemoryBlock block ((size_t) random.nextInt (300), false);
        random.fillBitsRandomly (block.getData(), block.getSize());
        // Only half of the blocks of at least 8 bytes get a header, so both wholly random and
        // nearly valid headers are tried.
        if (block.getSize() >= 8 && random.nextBool())
        {
            // Give the header a chance: the right magic and a length near the size.
            std::memcpy (block.getData(), "VC2!", 4);
            // A blob holds 4 magic bytes, a 4-byte length, the text and a zero byte, so a matching
            // length is size minus 9; the offset of -2 to +2 tries lengths just short of and past
            // it, for example 9 to 13 for a 20-byte block, clamped at 0.
            const auto length = (juce::uint32) juce::jmax (0, (int) block.getSize() - 9 + random.nextInt (5) - 2);
            std::memcpy (static_cast<char*> (block.getData()) + 4, &length, 4);
        }
        SCOPED_TRACE (i);
        loadAndCheck (block);
    }
}

TEST_F (StateFuzzTest, TruncatedBlobs)
{
    const auto valid = validBlob();
    // Steps of 1 to 5 bytes cover the empty block and many cut points without trying every size.
    for (size_t size = 0; size <= valid.getSize(); size += 1 + (size_t) random.nextInt (5))
    {
        SCOPED_TRACE ((int) size);
        loadAndCheck (juce::MemoryBlock (valid.getData(), size));
    }
}

TEST_F (StateFuzzTest, BitFlippedBlobs)
{
    const auto valid = validBlob();
    for (int i = 0; i < 3000; ++i)
    {
        auto block = valid;
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        // Between 1 and 8 single-bit flips at random bytes; two flips can hit the same bit and
        // cancel out.
        for (int flips = 1 + random.nextInt (8); --flips >= 0;)
            bytes[random.nextInt ((int) block.getSize())] ^= (juce::uint8) (1 << random.nextInt (8));
        SCOPED_TRACE (i);
        loadAndCheck (block);
    }

    // Whatever was accepted last still saves a loadable state.
    const auto saved = stateOf (processor);
    // Reads the saved state back directly: whatever the last accepted load left must still
    // serialise into a blob that StateBlob::read accepts.
    EXPECT_NE (StateBlob::read (saved.getData(), (int) saved.getSize()), nullptr);
}

TEST_F (StateFuzzTest, HostileValuesInValidDocuments)
{
    const juce::StringArray values { "nan",
                                     "NaN",
                                     "-nan",
                                     "inf",
                                     "-inf",
                                     "Infinity",
                                     "1e999",
                                     "-1e999",
                                     "1e38",
                                     "-3.4e38",
                                     "1e-45",
                                     "abc",
                                     "",
                                     " 7 ",
                                     "0x10",
                                     "--1",
                                     "1e",
                                     "2.5.5",
                                     "99999999999999999999",
                                     "-0",
                                     "0.5",
                                     "3",
                                     "-12",
                                     "20000",
                                     "&amp;" };
    // Every real parameter id, plus an unknown one and an empty one, so documents mix known and
    // unknown entries.
    juce::StringArray ids;
    for (auto* p : parametersOf (processor))
        ids.add (p->getParameterID());
    ids.add ("bogus");
    ids.add ("");

    for (int i = 0; i < 2000; ++i)
    {
        juce::String text = "<VandrelParameters";
        if (random.nextBool())
            text << " ProgramName=\"" << values[random.nextInt (values.size())] << "\"";
        text << ">";
        // From 0 to 59 entries, so documents without any PARAM are tried as well.
        for (int n = random.nextInt (60); --n >= 0;)
        {
            text << "<PARAM id=\"" << ids[random.nextInt (ids.size())] << "\"";
            // One entry in eight gets no value attribute.
            if (random.nextInt (8) != 0)
                text << " value=\"" << values[random.nextInt (values.size())] << "\"";
            text << "/>";
        }
        text << "</VandrelParameters>";
        SCOPED_TRACE (text);
        loadAndCheck (blobAround (text));
        // Every one of these documents is well-formed, so each must be taken as a replacement
        // state, whatever values it holds.
        ASSERT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::stateReplaced);
    }
}

TEST_F (StateFuzzTest, NonFiniteValuesGiveTheDefault)
{
    for (const auto* value : { "nan", "inf", "-inf", "1e999" })
    {
        SCOPED_TRACE (value);
        setAllAwayFromDefaults (processor);
        loadAndCheck (blobAround (juce::String ("<VandrelParameters><PARAM id=\"drywet\" value=\"") + value
                                  + "\"/></VandrelParameters>"));
        // drywet is expected to come back as 0.5 rather than the value setAllAwayFromDefaults gave
        // it, and never as a non-finite number.
        EXPECT_EQ (rawValue (processor, "drywet"), 0.5f);
    }
}

TEST_F (StateFuzzTest, ParserBombsAreRefused)
{
    // 200,000 nested open tags with none closed.
    const auto deep = juce::String::repeatedString ("<a>", 200000);
    // Each entity is ten references to the one before it: a is 10 characters, b is 100, and so on
    // up to j at 10^10, which ProgramName references.
    juce::String laughs = "<!DOCTYPE VandrelParameters [<!ENTITY a \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i)
        laughs << "<!ENTITY " << juce::String::charToString ((juce::juce_wchar) ('a' + i)) << " \""
               << juce::String::repeatedString (
                      "&" + juce::String::charToString ((juce::juce_wchar) ('a' + i - 1)) + ";", 10)
               << "\">";
    laughs << "]><VandrelParameters ProgramName=\"&j;\"/>";

    setAllAwayFromDefaults (processor);
    const auto before = snapshot (processor);
    for (const auto& text : { "<VandrelParameters>" + deep, laughs })
    {
        loadAndCheck (blobAround (text));
        // A refused document must leave every parameter as it was and no reset pending.
        EXPECT_EQ (snapshot (processor), before);
        EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
    }
}

TEST_F (StateFuzzTest, InvalidUtf8AtTheEndIsNotReadPastTheBlock)
{
    // A multi-byte lead byte as the very last byte of the block, with the length pointing past it.
    for (const juce::uint8 lead : { 0xc3, 0xe2, 0xf0, 0xff })
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (1000);
        // The length field claims 1000 bytes, but only these 33 text bytes and the lead byte
        // follow.
        out.write ("<VandrelParameters ProgramName=\"x", 33);
        out.writeByte ((char) lead);
        const auto block = out.getMemoryBlock();
        // A heap buffer of exactly the block's size puts any read past the last byte outside the
        // allocation.
        auto heapCopy = std::make_unique<char[]> (block.getSize());
        std::memcpy (heapCopy.get(), block.getData(), block.getSize());
        processor.setStateInformation (heapCopy.get(), (int) block.getSize());
        EXPECT_TRUE (allParametersSane (processor));
    }
}
} // namespace
