// Trees within a state's limits, built from the fuzzer's bytes and written by JUCE's writer as the
// plug-in writes a state: the state reader's path reads each back equal.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzChecks.h"
#include "engine/state/StateDocument.h"
#include "tests/engine/state/RandomXmlTree.h"

namespace
{
struct FuzzedChoices
{
    int between (int min, int max) { return provider.ConsumeIntegralInRange (min, max); }

    FuzzedDataProvider& provider;
};

// As juce::AudioProcessor::copyXmlToBinary writes it: magic, length, the text, a zero byte.
juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    {
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }
    static_cast<juce::uint32*> (blob.getData())[1] = (juce::uint32) blob.getSize() - 9;
    return blob;
}

// Each reference JUCE's writer makes begins with the only '&' it writes.
int referencesIn (const juce::MemoryBlock& blob)
{
    const auto* bytes = static_cast<const char*> (blob.getData());
    return (int) std::count (bytes, bytes + blob.getSize(), '&');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider (data, size);
    FuzzedChoices choices { provider };
    const auto& limits = StateDocument::documentLimits();
    const auto tree = RandomXmlTree<FuzzedChoices> (choices, limits).build();

    const auto blob = blobOf (*tree);
    if (blob.getSize() > limits.maxBytes || referencesIn (blob) > limits.maxReferences)
        return 0;

    const auto read = StateDocument::read (blob.getData(), (int) blob.getSize(), tree->getTagName());
    if (read == nullptr || ! read->isEquivalentTo (tree.get(), false))
    {
        std::fwrite (blob.begin(), 1, blob.getSize(), stderr);
        FuzzChecks::fail (read == nullptr ? "a tree JUCE wrote within the limits was refused"
                                          : "a tree JUCE wrote within the limits was read back different");
    }
    return 0;
}
