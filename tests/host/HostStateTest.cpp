#include <gtest/gtest.h>

#include "HostedVandrel.h"
#include "support/HostileStates.h"

#include <cmath>
#include <utility>
#include <vector>

// The project state a DAW saves from one instance and restores into another.

namespace
{

// A value other than the default for every parameter, spread over each range and on its steps.
float otherValue (const HostParameter& p, int index)
{
    switch (p.kind)
    {
        case HostParameterKind::boolean:
            return 1.0f;

        case HostParameterKind::choice:
        {
            const auto last = p.end;
            return p.defaultValue < last ? last : 0.0f;
        }

        case HostParameterKind::integer:
        case HostParameterKind::floating:
            break;
    }

    const auto spread = 0.13f + 0.017f * (float) index; // 0.13 .. 0.9
    const auto value = denormalise (p, spread);
    return value != p.defaultValue ? value : denormalise (p, spread + 0.06f);
}

// Lets the plug-in's own message thread and the host's dispatcher finish what a change started.
void settle()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
}

const juce::String trailerMagic ("JUCEPrivateData");

// The IComponent state inside a host's saved state: the plug-in's blob and the trailer that
// JUCE's VST3 wrapper appends (zero int64, private data, its size as int64, "JUCEPrivateData").
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

// The host's saved state with its IComponent state replaced.
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    juce::MemoryBlock result;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
        {
            child->deleteAllTextElements();
            child->addTextElement (component.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
        }

    return result;
}

// Offset of the trailer's size field in a component state.
size_t trailerSizeOffset (const juce::MemoryBlock& component)
{
    return component.getSize() - (size_t) trailerMagic.length() - sizeof (juce::uint64);
}

juce::uint64 readTrailerSize (const juce::MemoryBlock& component)
{
    juce::uint64 size = 0;
    component.copyTo (&size, (int) trailerSizeOffset (component), sizeof (size));
    return juce::ByteOrder::swapIfBigEndian (size);
}

void writeTrailerSize (juce::MemoryBlock& component, juce::uint64 size)
{
    size = juce::ByteOrder::swapIfBigEndian (size);
    component.copyFrom (&size, (int) trailerSizeOffset (component), sizeof (size));
}

// The plug-in's own blob inside a host's saved state: the IComponent state less the trailer.
juce::MemoryBlock pluginBlob (const juce::MemoryBlock& hostState)
{
    const auto component = componentState (hostState);
    const auto magicSize = (size_t) trailerMagic.length();
    const auto* bytes = static_cast<const char*> (component.getData());
    auto size = component.getSize();

    if (size >= magicSize + 2 * sizeof (juce::int64)
        && juce::String (juce::CharPointer_UTF8 (bytes + size - magicSize), magicSize) == trailerMagic)
    {
        const auto trailer = magicSize + 2 * sizeof (juce::int64) + (size_t) readTrailerSize (component);
        size = size >= trailer ? size - trailer : 0;
    }

    return { bytes, size };
}

// The plug-in's blob with a trailer around the given private data, whose length is right.
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& blob, const juce::MemoryBlock& privateData)
{
    juce::MemoryOutputStream out;
    out.write (blob.getData(), blob.getSize());
    out.writeInt64 (0);
    out.write (privateData.getData(), privateData.getSize());
    out.writeInt64 ((juce::int64) privateData.getSize());
    out << trailerMagic;
    return out.getMemoryBlock();
}

juce::MemoryBlock privateDataOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::ValueTree bypassTree (bool bypassed)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", bypassed, nullptr);
    return tree;
}

class HostStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (source.isLoaded()) << source.loadError();
        ASSERT_TRUE (target.isLoaded()) << target.loadError();
        source.prepare (48000.0, 512);
        target.prepare (48000.0, 512);

        const auto& table = hostParameterTable();

        for (size_t i = 0; i < table.size(); ++i)
            source.set (table[i].id, otherValue (table[i], (int) i));

        source.renderSilence (1024);
        settle();
    }

    juce::MemoryBlock saveFrom (HostedVandrel& host)
    {
        juce::MemoryBlock state;
        host.plugin().getStateInformation (state);
        return state;
    }

    void loadInto (HostedVandrel& host, const juce::MemoryBlock& state)
    {
        host.plugin().setStateInformation (state.getData(), (int) state.getSize());
        host.renderSilence (1024);
        settle();
    }

    HostedVandrel source, target;
};

TEST_F (HostStateTest, RestoresEveryParameterInASecondInstance)
{
    const auto& table = hostParameterTable();

    // The changes reached the plug-in: each parameter now differs from its default.
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_NE (source.parameter (table[i].id).getValue(), source.parameter (table[i].id).getDefaultValue())
            << table[i].id;

    const auto state = saveFrom (source);
    ASSERT_FALSE (pluginBlob (state).isEmpty());

    loadInto (target, state);

    for (size_t i = 0; i < table.size(); ++i)
    {
        const juce::String id (table[i].id);
        const auto expected = normalise (table[i], otherValue (table[i], (int) i));
        EXPECT_NEAR (target.parameter (id).getValue(), expected, 1.0e-5f) << id;
        EXPECT_EQ (target.text (id), source.text (id)) << id;
    }
}

TEST_F (HostStateTest, LoadedStateSavesAgainByteForByte)
{
    const auto sourceBlob = pluginBlob (saveFrom (source));
    ASSERT_GT (sourceBlob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (sourceBlob.getData()), 4), "VC2!");
    EXPECT_EQ (sourceBlob[sourceBlob.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (sourceBlob.getData(), (int) sourceBlob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VandrelParameters");
    EXPECT_EQ (xml->getNumChildElements(), (int) hostParameterTable().size());

    loadInto (target, saveFrom (source));
    const auto targetBlob = pluginBlob (saveFrom (target));

    EXPECT_TRUE (targetBlob == sourceBlob)
        << "saved by the source:\n"
        << juce::String::fromUTF8 (static_cast<const char*> (sourceBlob.getData()) + 8, (int) sourceBlob.getSize() - 9)
        << "\nsaved by the second instance:\n"
        << juce::String::fromUTF8 (static_cast<const char*> (targetBlob.getData()) + 8,
                                   juce::jmax (0, (int) targetBlob.getSize() - 9));
}
TEST_F (HostStateTest, ADamagedTrailerIsIgnoredAndTheGoodStateStillLoads)
{
    const auto good = saveFrom (source);
    const auto component = componentState (good);
    ASSERT_GT (component.getSize(), pluginBlob (good).getSize());

    const auto realSize = readTrailerSize (component);
    const auto blobSize = (juce::uint64) component.getSize();

    struct Damage
    {
        juce::String name;
        juce::MemoryBlock component;
    };
    std::vector<Damage> damages;

    const std::pair<const char*, juce::uint64> sizes[] = {
        { "0", 0 },
        { "size - 1", realSize - 1 },
        { "size + 1", realSize + 1 },
        { "whole state", blobSize },
        { "whole state + 1", blobSize + 1 },
        { "2^31 - 1", 0x7fffffff },
        { "2^63", juce::uint64 (1) << 63 },
        { "all ones", ~juce::uint64 (0) },
    };

    for (const auto& [name, size] : sizes)
    {
        auto damaged = component;
        writeTrailerSize (damaged, size);
        damages.push_back ({ juce::String ("trailer size ") + name, damaged });
    }

    // Random bytes from the trailer's leading zero up to its magic; every other state keeps the
    // real size, so that the private data itself is read.
    juce::Random random (17);
    const auto trailerStart = trailerSizeOffset (component) - (size_t) realSize - sizeof (juce::uint64);

    for (int i = 0; i < 64; ++i)
    {
        auto damaged = component;
        for (auto at = trailerStart; at < trailerSizeOffset (component) + sizeof (juce::uint64); ++at)
            damaged[at] = (char) random.nextInt (256);
        if (i % 2 == 1)
            writeTrailerSize (damaged, realSize);
        damages.push_back ({ "random trailer " + juce::String (i), damaged });
    }

    for (const auto& damage : damages)
    {
        SCOPED_TRACE (damage.name);
        const auto state = withComponentState (good, damage.component);
        ASSERT_FALSE (state.isEmpty());
        target.plugin().setStateInformation (state.getData(), (int) state.getSize());

        for (auto* p : target.ownParameters())
        {
            const auto value = p->getValue();
            ASSERT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << p->getName (64) << " = " << value;
        }

        const auto out = target.render (makeNoise (2, 512, 0.5f, 3));
        juce::String problem;
        ASSERT_TRUE (allFiniteWithin (out, 2.0f, problem)) << problem;
    }

    for (auto* p : target.ownParameters())
        p->setValueNotifyingHost (p->getDefaultValue());
    loadInto (target, good);

    for (const auto& p : hostParameterTable())
    {
        EXPECT_NEAR (target.parameter (p.id).getValue(), source.parameter (p.id).getValue(), 1.0e-5f) << p.id;
        EXPECT_EQ (target.text (p.id), source.text (p.id)) << p.id;
    }
}
TEST_F (HostStateTest, HostilePrivateDataIsIgnoredAndTheStateStillLoads)
{
    const auto good = saveFrom (source);
    const auto blob = pluginBlob (good);
    auto* bypass = target.plugin().getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    // The wrapper's own private data keeps its meaning: it switches the wrapper's bypass.
    loadInto (target, withComponentState (good, withPrivateData (blob, privateDataOf (bypassTree (true)))));
    EXPECT_EQ (bypass->getValue(), 1.0f);
    loadInto (target, withComponentState (good, withPrivateData (blob, privateDataOf (bypassTree (false)))));
    EXPECT_EQ (bypass->getValue(), 0.0f);

    // Written byte by byte: JUCE's own writer is as slow as its reader on such trees.
    juce::MemoryOutputStream nested;
    for (int i = 0; i < 100000; ++i)
    {
        nested.writeString ("t");
        nested.writeCompressedInt (0);
        nested.writeCompressedInt (i + 1 < 100000 ? 1 : 0);
    }
    juce::MemoryOutputStream countThenEnd;
    countThenEnd.writeString ("JUCEPrivateData");
    countThenEnd.writeCompressedInt (0x7fffffff);
    juce::MemoryOutputStream manyProperties;
    manyProperties.writeString ("JUCEPrivateData");
    manyProperties.writeCompressedInt (100000);
    manyProperties.writeString ("Bypass");
    juce::var (true).writeToStream (manyProperties);
    for (int i = 1; i < 100000; ++i)
    {
        manyProperties.writeString ("p" + juce::String (i));
        juce::var (i).writeToStream (manyProperties);
    }
    manyProperties.writeCompressedInt (0);
    juce::MemoryOutputStream arrayBomb;
    arrayBomb.writeString ("JUCEPrivateData");
    arrayBomb.writeCompressedInt (1);
    arrayBomb.writeString ("a");
    arrayBomb.writeCompressedInt (6);
    arrayBomb.writeByte (7); // an array of 2^31-1 values, then the end of the data
    arrayBomb.writeCompressedInt (0x7fffffff);

    const struct
    {
        const char* name;
        juce::MemoryBlock privateData;
    } cases[] = {
        { "100,000 nested trees", nested.getMemoryBlock() }, // overflowed the stack
        { "a property count of 2^31-1, then the end", countThenEnd.getMemoryBlock() }, // over a minute
        { "100,000 properties with Bypass on", manyProperties.getMemoryBlock() }, // seconds
        { "an array of 2^31-1 values", arrayBomb.getMemoryBlock() }, // gigabytes
        // JUCE pools every name: 200 such states took up to 18 ms each to load, and more each time.
        { "768 property names of its own with Bypass on", HostileStates::privateDataWithOwnNames (768) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (auto* p : target.ownParameters())
            p->setValueNotifyingHost (p->getDefaultValue());

        loadInto (target, withComponentState (good, withPrivateData (blob, c.privateData)));

        EXPECT_EQ (bypass->getValue(), 0.0f);
        for (const auto& p : hostParameterTable())
            EXPECT_NEAR (target.parameter (p.id).getValue(), source.parameter (p.id).getValue(), 1.0e-5f) << p.id;
    }
}

// States that JUCE's XML parser alone spent seconds on or read past the end of are refused, and old
// states with texts longer than a state keeps load with them cut; what is saved then loads again.
TEST_F (HostStateTest, HostileStatesAreRefusedAndLongTextsCut)
{
    const auto good = saveFrom (source);
    const auto noPrivateData = privateDataOf (bypassTree (false));

    for (const auto& c : HostileStates::refusedCases())
    {
        SCOPED_TRACE (c.name);
        loadInto (target, good);
        loadInto (target, withComponentState (good, withPrivateData (c.blob, noPrivateData)));

        for (const auto& p : hostParameterTable())
            EXPECT_NEAR (target.parameter (p.id).getValue(), source.parameter (p.id).getValue(), 1.0e-5f) << p.id;
    }

    for (const auto& c : HostileStates::longTextCases())
    {
        SCOPED_TRACE (c.name);
        loadInto (target, withComponentState (good, withPrivateData (c.blob, noPrivateData)));
        EXPECT_NEAR (target.parameter ("drywet").getValue(), 0.3f, 1.0e-6f);

        // Saved with the texts cut, as a host stores it, far inside what the plug-in reads.
        const auto saved = saveFrom (target);
        EXPECT_LT (saved.getSize(), (size_t) 256 * 1024);
        HostedVandrel again;
        ASSERT_TRUE (again.isLoaded()) << again.loadError();
        again.prepare (48000.0, 512);
        loadInto (again, saved);
        EXPECT_NEAR (again.parameter ("drywet").getValue(), 0.3f, 1.0e-6f);
        EXPECT_EQ (pluginBlob (saveFrom (again)), pluginBlob (saved));
    }
}

TEST_F (HostStateTest, SwitchesHoldExactlyOnOrOffThroughSaveSwitchAndRestore)
{
    juce::StringArray switches;
    for (const auto& p : hostParameterTable())
        if (p.kind == HostParameterKind::boolean)
            switches.add (p.id);
    ASSERT_EQ (switches.size(), 8);

    // Unquantised values a host may send: saved, then switched to before the restore; the second
    // value lies on the same side of 0.5 as the first or on the other.
    const std::pair<float, float> values[] = { { 0.68f, 0.93f }, { 0.36f, 0.1f },  { 0.5f, 0.75f },  { 0.68f, 0.2f },
                                               { 0.36f, 0.9f },  { 0.49f, 0.01f }, { 0.51f, 0.99f }, { 0.25f, 0.6f } };

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        const auto pairFor = [&] (int i) { return values[(size_t) (i + round * 3) % std::size (values)]; };

        for (int i = 0; i < switches.size(); ++i)
            source.setNormalised (switches[i], pairFor (i).first);
        source.renderSilence (512);
        const auto state = saveFrom (source);

        for (int i = 0; i < switches.size(); ++i)
            source.setNormalised (switches[i], pairFor (i).second);
        source.renderSilence (512);
        loadInto (source, state);

        for (int i = 0; i < switches.size(); ++i)
        {
            const auto expected = pairFor (i).first >= 0.5f ? 1.0f : 0.0f;
            auto& p = source.parameter (switches[i]);
            EXPECT_EQ (p.getValue(), expected) << switches[i];
            EXPECT_EQ (p.getValue(), expected) << switches[i] << ", read again";
            EXPECT_EQ (source.text (switches[i]), expected == 1.0f ? "On" : "Off") << switches[i];
        }

        // Reading changed nothing: the plug-in saves the same switches again.
        EXPECT_TRUE (pluginBlob (saveFrom (source)) == pluginBlob (state));
    }
}
} // namespace
