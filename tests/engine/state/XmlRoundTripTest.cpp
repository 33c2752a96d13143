/*
 * Builds 300 seeded random XML trees within the state's document limits, writes each with
 * copyXmlToBinary as the plug-in saves its state, and checks that StateBlob::read returns an
 * equivalent element. Trees whose written form goes past the byte or reference limits are skipped
 * and counted, and fewer than a tenth may be skipped.
 */
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/state/StateBlob.h"
#include "tests/engine/state/RandomXmlTree.h"

namespace
{
struct RandomChoices
{
    // Inclusive at both ends: between (2, 4) adds nextInt (3) to 2, giving 2, 3 or 4.
    int between (int min, int max) { return min + random.nextInt (max - min + 1); }

    juce::Random random;
};

// Each reference JUCE's writer makes begins with the only '&' it writes.
int referencesIn (const juce::MemoryBlock& blob)
{
    const auto* bytes = static_cast<const char*> (blob.getData());
    // Counts every '&' byte in the blob, including those in the header.
    return (int) std::count (bytes, bytes + blob.getSize(), '&');
}

// Trees within a state's limits, written as the plug-in writes its state, read back equal.
TEST (XmlRoundTrip, TreesWithinTheStateLimitsReadBackEqual)
{
    const auto& limits = StateBlob::documentLimits();
    const int trees = 300;
    int outsideTheLimits = 0;
    for (int seed = 1; seed <= trees; ++seed)
    {
        SCOPED_TRACE (seed);
        RandomChoices choices { juce::Random (seed) };
        const auto tree = RandomXmlTree<RandomChoices> (choices, limits).build();
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*tree, blob);
        // Over the limits a refusal is correct, so such trees are skipped rather than failed.
        if (blob.getSize() > limits.maxBytes || referencesIn (blob) > limits.maxReferences)
        {
            ++outsideTheLimits;
            continue;
        }

        const auto read = StateBlob::read (blob.getData(), (int) blob.getSize(), tree->getTagName());
        ASSERT_NE (read, nullptr);
        EXPECT_TRUE (read->isEquivalentTo (tree.get(), false));
    }
    // With 30 or more of the 300 trees skipped, the test would be checking too few of them.
    EXPECT_LT (outsideTheLimits, trees / 10);
}
} // namespace
