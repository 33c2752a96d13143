/*
 * Tests the processor's saved state block. The block is a magic word, a four-byte little-endian
 * text length, XML text and a trailing zero byte. Tests save from `source` and load into `target`,
 * and check the following: parameters, name and description survive the round trip; the block's
 * exact byte layout; refused or hostile blocks leave everything unchanged and set no pending
 * reset; over-long texts are cut instead of refused; bad UTF-8, missing values, non-finite values
 * and out-of-range values are repaired. The final tests cover the dry/wet lock, which keeps the
 * mix through a load with a single gesture and marks the name as modified.
 */
#include <gtest/gtest.h>

#include "engine/state/StateBlob.h"
#include "tests/engine/state/StateTestSupport.h"

using namespace StateTestSupport;

namespace
{
// Builds the description the loader derives when only a name is present. It must match character
// for character, with no space between `".` and `Click`.
juce::String defaultDescriptionFor (const juce::String& name)
{
    return "Current settings are based on \"" + name + "\".Click here to enter a description.";
}

// Inserts `id` and `value` into the markup without escaping, so callers must pass text free of
// quotes, `<` and `&`.
juce::String paramEntry (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

class StateBlobTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    VandrelAudioProcessor source;
    VandrelAudioProcessor target;
};

TEST_F (StateBlobTest, RoundTripRestoresEveryParameterTheNameAndTheDescription)
{
    setAllAwayFromDefaults (source);
    // Mixes two-, three- and four-byte UTF-8 sequences, so the name's round trip covers every
    // UTF-8 encoding length.
    source.presetsHandler.setProgramName (juce::CharPointer_UTF8 ("W\xc3\xa4rm \xe2\x98\x95 \xf0\x9d\x84\x9e"));
    // The ampersand, quotes and angle brackets must be escaped on writing and restored on reading.
    source.presetsHandler.setProgramDescription ("Soft & \"round\" <tape>", false);
    ASSERT_EQ (target.getPendingReset(), VandrelAudioProcessor::Reset::none);

    load (target, stateOf (source));

    const auto expected = snapshot (source);
    EXPECT_EQ (snapshot (target), expected);
    EXPECT_EQ (expected.size(), (size_t) source.getParameters().size());
    // Guards against a trivial pass: if the values had stayed at their defaults, the snapshots
    // would match even without a load.
    EXPECT_NE (expected.at ("drywet"), defaultValue (source, "drywet"));
    EXPECT_EQ (target.presetsHandler.programName.get(), source.presetsHandler.programName.get());
    EXPECT_EQ (target.presetsHandler.programDescription.get(), "Soft & \"round\" <tape>");
    // A successful load leaves `stateReplaced` pending, whereas the check before the load saw
    // `none`.
    EXPECT_EQ (target.getPendingReset(), VandrelAudioProcessor::Reset::stateReplaced);
}

TEST_F (StateBlobTest, BlobHasTheExactLayout)
{
    source.presetsHandler.setProgramName ("Warm");
    source.presetsHandler.setProgramDescription ("Soft", false);
    const auto blob = stateOf (source);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    const auto size = blob.getSize();

    // Nine bytes is the fixed overhead: 4 for the magic word, 4 for the length and 1 for the
    // trailing zero.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length is read little-endian, so a 100-byte block must carry 91 in bytes 4 to 7, low
    // byte first.
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8) | ((juce::uint32) bytes[6] << 16)
                        | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length, size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const auto text = textOf (blob);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VandrelParameters ProgramName=\"Warm\" "
                                  "ProgramDescription=\"Soft\">"))
        << text;
    // The text must be a single line: a space, not a newline, separates the XML declaration from
    // the root.
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 2);
    ASSERT_EQ (xml->getNumChildElements(), source.getParameters().size());

    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        ASSERT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
        // `addIfNotAlreadyThere` collapses duplicate ids, so the size check below fails if any
        // parameter is written twice.
        ids.addIfNotAlreadyThere (child->getStringAttribute ("id"));
    }
    for (auto* p : parametersOf (source))
        EXPECT_TRUE (ids.contains (p->getParameterID())) << p->getParameterID();
    EXPECT_EQ (ids.size(), source.getParameters().size());
}

TEST_F (StateBlobTest, ALoadedStateSavesTheSameDocumentAsItsSource)
{
    setAllAwayFromDefaults (source);
    const auto blob = stateOf (source);
    load (target, blob);
    // Byte-for-byte equality means loading neither adds, drops nor reorders anything that saving
    // writes.
    EXPECT_EQ (stateOf (target), blob);
}

TEST_F (StateBlobTest, SavingReplacesTheDestinationsContent)
{
    // The destination starts as 100000 zero bytes, so a save that appended to it or kept its size
    // would fail the comparison.
    juce::MemoryBlock block (100000, true);
    source.getStateInformation (block);
    EXPECT_EQ (block, stateOf (source));
}

TEST_F (StateBlobTest, ParameterTreeTypeIsTheBlobRoot)
{
    EXPECT_EQ (source.parameters.state.getType(), StateBlob::parameterStateType());
    EXPECT_EQ (StateBlob::parameterStateType().toString(), "VandrelParameters");
}

TEST_F (StateBlobTest, RefusedBlocksChangeNothing)
{
    const auto valid = stateOf (source);
    const auto withLength = [&] (juce::uint32 length) {
        auto block = valid;
        // Writes the length little-endian over bytes 4 to 7 of a copy, leaving the valid text as
        // it is.
        static_cast<juce::uint8*> (block.getData())[4] = (juce::uint8) (length & 0xff);
        static_cast<juce::uint8*> (block.getData())[5] = (juce::uint8) ((length >> 8) & 0xff);
        static_cast<juce::uint8*> (block.getData())[6] = (juce::uint8) ((length >> 16) & 0xff);
        static_cast<juce::uint8*> (block.getData())[7] = (juce::uint8) (length >> 24);
        return block;
    };
    auto wrongMagic = valid;
    // Changes only the last of the four magic bytes, so nothing else in the block is wrong.
    static_cast<char*> (wrongMagic.getData())[3] = '?';
    // 100000 unclosed roots nest far deeper than any limit the reader sets, while staying within
    // the size limit.
    const auto deep = juce::String::repeatedString ("<VandrelParameters>", 100000);

    // A valid document padded past the size limit.
    auto oversized = valid;
    // Zero padding keeps the document valid, so this block can be refused only for its size.
    oversized.setSize ((size_t) StateBlob::maxBytes + 1, true);

    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        { "empty", {} },
        { "8 bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "length 0", withLength (0) },
        { "length with the top bit set", withLength (0x80000000u | (juce::uint32) (valid.getSize() - 9)) },
        { "wrong magic", wrongMagic },
        { "another root", blobAround ("<OtherParameters>" + paramEntry ("drywet", "0.1") + "</OtherParameters>") },
        { "not XML", blobAround ("just some words") },
        { "unterminated root", blobAround ("<VandrelParameters><PARAM id=\"drywet\" value=\"0.1\"/>") },
        { "a DTD", blobAround ("<!DOCTYPE VandrelParameters [<!ENTITY a \"x\">]><VandrelParameters/>") },
        { "nested far too deep", blobAround (deep) },
        { "larger than a state can be", oversized },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor for each case, so an unwanted change from one case cannot carry into
        // the next.
        VandrelAudioProcessor processor;
        setAllAwayFromDefaults (processor);
        processor.presetsHandler.setProgramName ("Warm");
        processor.presetsHandler.setProgramDescription ("Kept", false);
        const auto before = snapshot (processor);

        load (processor, c.block);

        EXPECT_EQ (snapshot (processor), before);
        EXPECT_EQ (processor.presetsHandler.programName.get(), "Warm");
        EXPECT_EQ (processor.presetsHandler.programDescription.get(), "Kept");
        EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
    }
}

// States that JUCE's parser alone would take seconds over, or crash on: each is refused or loads
// with its texts cut, and changes nothing when refused.
TEST_F (StateBlobTest, HostileStatesInsideTheSizeLimitAreRefused)
{
    for (const auto& c : HostileStates::refusedCases())
    {
        SCOPED_TRACE (c.name);
        // Each hostile block is within the size limit, so its refusal must come from its content.
        ASSERT_LE (c.blob.getSize(), (size_t) StateBlob::maxBytes);
        VandrelAudioProcessor processor;
        processor.presetsHandler.setProgramName ("Warm");
        const auto before = snapshot (processor);

        EXPECT_FALSE (processor.loadState (c.blob.getData(), (int) c.blob.getSize()));

        EXPECT_EQ (snapshot (processor), before);
        EXPECT_EQ (processor.presetsHandler.programName.get(), "Warm");
        EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
    }
}

// The largest state the plug-in can write: both texts at their bounds in the character that escapes
// worst, the name marked as modified, every parameter away from its default.
TEST_F (StateBlobTest, TheLargestStateThePluginWritesLoadsBack)
{
    const juce::String worst (juce::CharPointer_UTF8 ("\xf4\x8f\xbf\xbf")); // U+10FFFF, written "&#1114111;"
    source.presetsHandler.setProgramName (juce::String::repeatedString (worst, 1000));
    source.presetsHandler.setProgramDescription (juce::String::repeatedString (worst, 100000), false);
    setAllAwayFromDefaults (source);
    // Delivering the pending change applies the modified mark, which appears as the trailing `*`
    // checked next.
    source.presetsHandler.deliverPendingChanges();
    const auto name = source.presetsHandler.programName.get();
    const auto description = source.presetsHandler.programDescription.get();
    // The name is cut to `maxProgramNameLength` characters before the `*` is added, so the saved
    // name is one character longer than the bound.
    ASSERT_EQ (name, juce::String::repeatedString (worst, StateBlob::maxProgramNameLength) + "*");
    ASSERT_EQ (description, juce::String::repeatedString (worst, StateBlob::maxDescriptionLength));

    const auto blob = stateOf (source);
    // Far inside the limit, also as a host stores it (base64).
    EXPECT_LT (blob.getSize() * 4 / 3, (size_t) StateBlob::maxBytes / 16);

    ASSERT_TRUE (target.loadState (blob.getData(), (int) blob.getSize()));
    EXPECT_EQ (snapshot (target), snapshot (source));
    EXPECT_EQ (target.presetsHandler.programName.get(), name);
    EXPECT_EQ (target.presetsHandler.programDescription.get(), description);
    EXPECT_EQ (stateOf (target), blob);

    // And padded to the largest block accepted.
    auto padded = blob;
    // Trailing zero bytes up to exactly `maxBytes` are accepted and ignored: the state saved
    // afterwards equals the unpadded one.
    padded.setSize ((size_t) StateBlob::maxBytes, true);
    VandrelAudioProcessor again;
    ASSERT_TRUE (again.loadState (padded.getData(), (int) padded.getSize()));
    EXPECT_EQ (stateOf (again), blob);
}

// What an earlier version wrote, or a user pasted, beyond today's bounds still loads: the texts are
// cut, the settings kept, and the state written back loads again.
TEST_F (StateBlobTest, LongerTextsInAnOldStateAreCutNotRefused)
{
    for (const auto& c : HostileStates::longTextCases())
    {
        SCOPED_TRACE (c.name);
        ASSERT_LE (c.blob.getSize(), (size_t) StateBlob::maxBytes);
        VandrelAudioProcessor processor;

        ASSERT_TRUE (processor.loadState (c.blob.getData(), (int) c.blob.getSize()));

        // Every long-text case stores `drywet` as 0.3, which shows the settings load even when the
        // texts are cut.
        EXPECT_FLOAT_EQ (rawValue (processor, "drywet"), 0.3f);
        const auto name = processor.presetsHandler.programName.get();
        const auto description = processor.presetsHandler.programDescription.get();
        EXPECT_LE (name.length(), StateBlob::maxProgramNameLength);
        // `containsOnly` proves the cut text holds only the characters the case supplied, nothing
        // introduced by the cut.
        EXPECT_TRUE (name.containsOnly (c.nameCharacters)) << name;
        EXPECT_LE (description.length(), StateBlob::maxDescriptionLength);
        EXPECT_TRUE (description.containsOnly (c.descriptionCharacters));

        // Saving and reloading confirms that the cut texts fit within the bounds a later load
        // accepts.
        const auto written = stateOf (processor);
        VandrelAudioProcessor reloaded;
        ASSERT_TRUE (reloaded.loadState (written.getData(), (int) written.getSize()));
        EXPECT_FLOAT_EQ (rawValue (reloaded, "drywet"), 0.3f);
        EXPECT_EQ (reloaded.presetsHandler.programName.get(), name);
        EXPECT_EQ (reloaded.presetsHandler.programDescription.get(), description);
    }
}

TEST_F (StateBlobTest, LengthBeyondTheDataParsesTheAvailableBytes)
{
    setAllAwayFromDefaults (source);
    auto blob = stateOf (source);
    // Setting bit 23 of the length declares several megabytes; the load must parse the bytes that
    // are present and still succeed.
    static_cast<juce::uint8*> (blob.getData())[6] = 0x7f; // far more than the block holds

    load (target, blob);

    EXPECT_EQ (snapshot (target), snapshot (source));
    EXPECT_EQ (target.getPendingReset(), VandrelAudioProcessor::Reset::stateReplaced);
}

TEST_F (StateBlobTest, MalformedUtf8BecomesReplacementCharacters)
{
    // An overlong '<', a lone continuation byte, a surrogate and a sequence cut short.
    juce::MemoryOutputStream text;
    text << "<VandrelParameters ProgramName=\"a";
    // 11 bytes: overlong (2) + `b` + lone continuation (1) + `c` + surrogate (3) + `d` + truncated
    // sequence (2).
    text.write ("\xc0\xbc"
                "b"
                "\x80"
                "c"
                "\xed\xa0\x80"
                "d"
                "\xe2\x98",
                11);
    text << "\"/>";

    juce::MemoryOutputStream out;
    // Builds the header by hand: a magic word and the text length as 32-bit ints, then the text
    // and a zero terminator.
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getDataSize());
    out.write (text.getData(), text.getDataSize());
    out.writeByte (0);
    load (target, out.getMemoryBlock());

    const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));
    // Each malformed byte becomes one U+FFFD: 2 for the overlong sequence, 1 for the lone
    // continuation byte, 3 for the surrogate and 2 for the truncated sequence.
    EXPECT_EQ (target.presetsHandler.programName.get(), "a" + replacement + replacement + "b" + replacement + "c"
                                                            + replacement + replacement + replacement + "d"
                                                            + replacement + replacement);
}

// Failing until a lone surrogate is kept out of what the plug-in writes: JUCE decodes the UTF-8
// bytes of one (as text pasted from some programs holds) into a String and writes it as "&#55296;",
// which the reader refuses, so the whole state is lost.
TEST_F (StateBlobTest, ATextHoldingALoneSurrogateSavesAStateThatLoads)
{
    const auto pasted = juce::String::fromUTF8 ("a\xed\xa0\x80"
                                                "b");
    // Pins JUCE's decoding, so the String handed to the writer really holds the lone surrogate.
    ASSERT_EQ (pasted[1], 0xd800);
    setAllAwayFromDefaults (source);
    source.presetsHandler.setProgramName (pasted);
    source.presetsHandler.setProgramDescription (pasted, false);

    load (target, stateOf (source));

    EXPECT_EQ (target.getPendingReset(), VandrelAudioProcessor::Reset::stateReplaced);
    EXPECT_EQ (snapshot (target), snapshot (source));
    for (const auto& text : { target.presetsHandler.programName.get(), target.presetsHandler.programDescription.get() })
    {
        // Only the outer characters are checked, so whatever the surrogate becomes between `a` and
        // `b` is left open.
        EXPECT_TRUE (text.startsWith ("a") && text.endsWith ("b")) << text;
    }
}

TEST_F (StateBlobTest, RootNameDifferingOnlyInCaseIsAcceptedAndSavedCorrectly)
{
    // The root tag is matched ignoring case, but the state is saved under the exact
    // `VandrelParameters` tag.
    load (target, blobAround ("<vandrelPARAMETERS ProgramName=\"Case\">" + paramEntry ("drywet", "0.25")
                              + "</vandrelPARAMETERS>"));

    EXPECT_EQ (rawValue (target, "drywet"), 0.25f);
    EXPECT_EQ (target.presetsHandler.programName.get(), "Case");
    EXPECT_TRUE (textOf (stateOf (target)).contains ("<VandrelParameters ProgramName=\"Case\""));
}

TEST_F (StateBlobTest, MissingNameAndDescriptionAreReplaced)
{
    load (target, blobAround ("<VandrelParameters>" + paramEntry ("drywet", "0.25") + "</VandrelParameters>"));
    // A missing name becomes `(unnamed program)`, and the missing description is derived from that
    // name.
    EXPECT_EQ (target.presetsHandler.programName.get(), "(unnamed program)");
    EXPECT_EQ (target.presetsHandler.programDescription.get(),
               "Current settings are based on \"(unnamed program)\".Click here to enter a description.");

    load (target, blobAround ("<VandrelParameters ProgramName=\"Dark\"/>"));
    EXPECT_EQ (target.presetsHandler.programName.get(), "Dark");
    EXPECT_EQ (target.presetsHandler.programDescription.get(), defaultDescriptionFor ("Dark"));

    // Attributes that are present but empty are kept empty: only absent ones are replaced.
    load (target, blobAround ("<VandrelParameters ProgramName=\"\" ProgramDescription=\"\"/>"));
    EXPECT_EQ (target.presetsHandler.programName.get(), "");
    EXPECT_EQ (target.presetsHandler.programDescription.get(), "");
}

TEST_F (StateBlobTest, MissingAndNonFiniteValuesTakeDefaultsOthersAreClampedToTheRange)
{
    setAllAwayFromDefaults (target);
    // Covers NaN, both infinities, `1e999` (which overflows to infinity), a PARAM without a value,
    // out-of-range numbers, a fraction on a stepped parameter, a duplicated id and an unknown id.
    const juce::String text = "<VandrelParameters>" + paramEntry ("width", "nan") + paramEntry ("feedback", "inf")
                              + paramEntry ("xtalk", "-inf") + paramEntry ("levelDelta", "1e999")
                              + "<PARAM id=\"timeMS\"/>" + paramEntry ("drywet", "7")
                              + paramEntry ("threshold", "-1e30") + paramEntry ("numSteps", "10.4")
                              + paramEntry ("shape", "2") + paramEntry ("LPF", "1000") + paramEntry ("LPF", "2000")
                              + paramEntry ("bogus", "1") + "</VandrelParameters>";
    load (target, blobAround (text));

    // `timeHZ`, `voicesteal` and `mute` are absent from the document. They were moved away from
    // their defaults first, so a load resets parameters it does not mention instead of keeping
    // them.
    for (const auto* id : { "width", "feedback", "xtalk", "levelDelta", "timeMS", "timeHZ", "voicesteal", "mute" })
        EXPECT_EQ (rawValue (target, id), defaultValue (target, id)) << id;

    EXPECT_EQ (rawValue (target, "drywet"), 1.0f);
    EXPECT_EQ (rawValue (target, "threshold"), -60.0f);
    // 10.4 ends as 10, the raw value on `numSteps`' scale.
    EXPECT_EQ (rawValue (target, "numSteps"), 10.0f);
    EXPECT_EQ (rawValue (target, "shape"), 2.0f);
    EXPECT_EQ (rawValue (target, "LPF"), 1000.0f); // the first entry of an id counts
    EXPECT_TRUE (allParametersSane (target));
}

TEST_F (StateBlobTest, ALoadedStateIsSavedAsTheExactDocument)
{
    // Extra root attributes, an unknown PARAM id and a PARAM nested inside `Child` must all vanish
    // from the saved document, and the two kept attributes are written name first.
    load (target, blobAround ("<VandrelParameters Extra=\"1\" ProgramDescription=\"D\" ProgramName=\"N\" Other=\"2\">"
                              + paramEntry ("bogus", "1") + "<Child><PARAM id=\"drywet\" value=\"0.3\"/></Child>"
                              + paramEntry ("drywet", "0.75") + "</VandrelParameters>"));

    const auto xml = juce::parseXML (textOf (stateOf (target)));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VandrelParameters");
    ASSERT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getAttributeName (0), "ProgramName");
    EXPECT_EQ (xml->getAttributeValue (0), "N");
    EXPECT_EQ (xml->getAttributeName (1), "ProgramDescription");
    EXPECT_EQ (xml->getAttributeValue (1), "D");
    EXPECT_EQ (xml->getNumChildElements(), target.getParameters().size());
    // 0.75 rather than 0.3: only direct children of the root are read, so the nested entry is
    // ignored.
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "drywet")->getDoubleAttribute ("value"), 0.75f);
    EXPECT_EQ (xml->getChildByAttribute ("id", "bogus"), nullptr);
}

TEST_F (StateBlobTest, LoadingRunsTheListenersOfChangedParametersOnly)
{
    struct Recorder : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String& id, float) override { ids.add (id); }
        juce::StringArray ids;
    } recorder;
    target.parameters.addParameterListener ("drywet", &recorder);
    target.parameters.addParameterListener ("width", &recorder);

    // `width` is already at its default on a fresh target, so only `drywet` changes and only its
    // listener runs.
    load (target, blobAround ("<VandrelParameters>" + paramEntry ("drywet", "0.75") + "</VandrelParameters>"));

    EXPECT_EQ (recorder.ids, juce::StringArray ("drywet"));
    target.parameters.removeParameterListener ("drywet", &recorder);
    target.parameters.removeParameterListener ("width", &recorder);
}

// The dry/wet lock.

TEST_F (StateBlobTest, LockIsForDryWetOnlyAndStartsOff)
{
    // The lock applies to `drywet` alone: locking `width` has no effect and does not lock `drywet`
    // either.
    EXPECT_FALSE (target.isParamLocked ("drywet"));
    target.setParamLocked ("width", true);
    EXPECT_FALSE (target.isParamLocked ("width"));
    EXPECT_FALSE (target.isParamLocked ("drywet"));
    target.setParamLocked ("drywet", true);
    EXPECT_TRUE (target.isParamLocked ("drywet"));
    EXPECT_FALSE (target.isParamLocked ("width"));
    target.setParamLocked ("drywet", false);
    EXPECT_FALSE (target.isParamLocked ("drywet"));
}

TEST_F (StateBlobTest, LockedMixSurvivesALoadInOneGestureAndMarksTheName)
{
    setAllAwayFromDefaults (source);
    source.presetsHandler.setProgramName ("Warm");
    const auto blob = stateOf (source);

    target.parameters.getParameter ("drywet")->setValueNotifyingHost (0.125f);
    target.setParamLocked ("drywet", true);
    GestureCounter gestures;
    target.addListener (&gestures);

    load (target, blob);
    target.presetsHandler.deliverPendingChanges();

    EXPECT_FLOAT_EQ (rawValue (target, "drywet"), 0.125f);
    EXPECT_EQ (rawValue (target, "width"), rawValue (source, "width"));
    // One begin and one matching end gesture for `drywet` as the locked value is put back.
    EXPECT_EQ (gestures.beginsFor (target, "drywet"), 1);
    EXPECT_EQ (gestures.ends[target.parameters.getParameter ("drywet")->getParameterIndex()], 1);
    // The `*` appears because the loaded program stored a different mix from the one the lock
    // kept.
    EXPECT_EQ (target.presetsHandler.programName.get(), "Warm*");
    target.removeListener (&gestures);
}

TEST_F (StateBlobTest, LockedMixWithARefusedBlockOnlyRepeatsTheMix)
{
    target.parameters.getParameter ("drywet")->setValueNotifyingHost (0.125f);
    target.presetsHandler.setProgramName ("Warm");
    target.setParamLocked ("drywet", true);
    const auto before = snapshot (target);
    GestureCounter gestures;
    target.addListener (&gestures);

    load (target, blobAround ("not a state"));
    target.presetsHandler.deliverPendingChanges();

    EXPECT_EQ (snapshot (target), before);
    // Even a refused block re-sends the locked mix once, and nothing else: the name stays unmarked
    // and no reset is pending.
    EXPECT_EQ (gestures.beginsFor (target, "drywet"), 1);
    EXPECT_EQ (gestures.begins.size(), 1u);
    EXPECT_EQ (target.presetsHandler.programName.get(), "Warm");
    EXPECT_EQ (target.getPendingReset(), VandrelAudioProcessor::Reset::none);
    target.removeListener (&gestures);
}

TEST_F (StateBlobTest, UnlockedLoadTakesTheStoredMix)
{
    setAllAwayFromDefaults (source);
    target.setParamLocked ("drywet", true);
    // Locking and then unlocking again returns to normal loading, so the stored mix is taken.
    target.setParamLocked ("drywet", false);
    load (target, stateOf (source));
    EXPECT_EQ (rawValue (target, "drywet"), rawValue (source, "drywet"));
}
} // namespace
