/*
 * Tests ParameterInbox, which stores posted values in numbered or named slots. takeChanged returns
 * a bit mask of the slots posted since the previous take and clears it; contains and changedValue
 * read that mask. Non-finite values are dropped, and one test races posts from another thread
 * against takes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "engine/ParameterInbox.h"

namespace
{
TEST (ParameterInboxTest, ReportsOnlyTheSlotsPostedSinceTheLastTake)
{
    ParameterInbox<3> inbox;
    EXPECT_EQ (inbox.takeChanged(), 0u);

    inbox.post (2, 0.25f);
    inbox.post (0, 1.0f);
    inbox.post (2, 0.75f); // the newest value wins

    const auto changed = inbox.takeChanged();
    EXPECT_TRUE (ParameterInbox<3>::contains (changed, 0));
    EXPECT_FALSE (ParameterInbox<3>::contains (changed, 1));
    EXPECT_TRUE (ParameterInbox<3>::contains (changed, 2));
    EXPECT_EQ (inbox.get (2), 0.75f);
    EXPECT_EQ (inbox.takeChanged(), 0u);
}

TEST (ParameterInboxTest, AValuePostedByParameterLandsInThatParametersSlot)
{
    const juce::String gain { "gain" }, width { "width" };
    // Names map to slots by their position in the list. "other" matches no slot and is dropped, so
    // the mask 2u holds only bit 1, the "width" slot.
    ParameterInbox<2> inbox { { &gain, &width } };

    inbox.post ("width", 0.5f);
    inbox.post ("other", 1.0f);

    float value = 0.0f;
    const auto changed = inbox.takeChanged();
    EXPECT_EQ (changed, 2u);
    EXPECT_TRUE (inbox.changedValue (changed, 1, value));
    EXPECT_EQ (value, 0.5f);
}

TEST (ParameterInboxTest, NonFiniteValuesAreNeverPosted)
{
    ParameterInbox<2> inbox;
    inbox.post (0, 0.5f);
    // NaN and infinities leave both slot and mask untouched: slot 0 keeps 0.5, and slot 1, which
    // got nothing else, is not reported.
    inbox.post (0, std::numeric_limits<float>::quiet_NaN());
    inbox.post (1, std::numeric_limits<float>::infinity());
    inbox.post (1, -std::numeric_limits<float>::infinity());

    const auto changed = inbox.takeChanged();
    float value = 0.0f;
    EXPECT_TRUE (inbox.changedValue (changed, 0, value));
    EXPECT_EQ (value, 0.5f);
    EXPECT_FALSE (inbox.changedValue (changed, 1, value));
}

TEST (ParameterInboxTest, TheLastValuePostedFromAnotherThreadIsNeverLost)
{
    ParameterInbox<2> inbox;
    constexpr int posts = 200000;
    std::atomic<bool> posted { false };

    std::thread listener ([&] {
        // Odd i goes to slot 1 and even i to slot 0. With 200000 posts, slot 0 ends at 200000 and
        // slot 1 at 199999.
        for (int i = 1; i <= posts; ++i)
            inbox.post (i % 2, (float) i);
        posted = true;
    });

    float last[2] = { 0.0f, 0.0f };
    auto drain = [&] {
        const auto changed = inbox.takeChanged();
        for (int slot = 0; slot < 2; ++slot)
            if (ParameterInbox<2>::contains (changed, slot))
            {
                const auto value = inbox.get (slot);
                EXPECT_GE (value, last[slot]); // values only move forward
                last[slot] = value;
            }
    };

    // Takes race with the posts until the listener is done; a lost value then fails the checks
    // below instead of keeping a loop waiting for it.
    while (! posted)
        drain();
    // Joining before the last drain ensures that drain sees every post, including any made after
    // the loop's final take.
    listener.join();
    drain();

    EXPECT_EQ (last[0], (float) posts);
    EXPECT_EQ (last[1], (float) (posts - 1));
}
} // namespace
