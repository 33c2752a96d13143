#include <gtest/gtest.h>

#include "HostedVandrel.h"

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

// The plug-in's own blob inside a host's saved state: the IComponent state, less the trailer
// that JUCE's VST3 wrapper appends (zero int64, private data, its size, "JUCEPrivateData").
juce::MemoryBlock pluginBlob (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    const juce::String trailerMagic ("JUCEPrivateData");
    const auto magicSize = (size_t) trailerMagic.length();
    const auto* bytes = static_cast<const char*> (component.getData());
    auto size = component.getSize();

    if (size >= magicSize + 2 * sizeof (juce::int64)
        && juce::String (juce::CharPointer_UTF8 (bytes + size - magicSize), magicSize) == trailerMagic)
    {
        juce::int64 privateSize = 0;
        std::memcpy (&privateSize, bytes + size - magicSize - sizeof (juce::int64), sizeof (juce::int64));
        privateSize = (juce::int64) juce::ByteOrder::swapIfBigEndian ((juce::uint64) privateSize);
        const auto trailer = magicSize + 2 * sizeof (juce::int64) + (size_t) privateSize;
        size = size >= trailer ? size - trailer : 0;
    }

    return { bytes, size };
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
    EXPECT_EQ (xml->getNumChildElements(), 46);

    loadInto (target, saveFrom (source));
    const auto targetBlob = pluginBlob (saveFrom (target));

    EXPECT_TRUE (targetBlob == sourceBlob) << "saved by the source:\n"
                                       << juce::String::fromUTF8 (static_cast<const char*> (sourceBlob.getData()) + 8,
                                                                  (int) sourceBlob.getSize() - 9)
                                       << "\nsaved by the second instance:\n"
                                       << juce::String::fromUTF8 (static_cast<const char*> (targetBlob.getData()) + 8,
                                                                  juce::jmax (0, (int) targetBlob.getSize() - 9));
}
} // namespace
