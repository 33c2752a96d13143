/*
 * Checks ControlGroup, which sets anyModified when any visible member's value differs from its
 * reference, and passes that result to its dependents' groupFlag only when update is called. Knob
 * gives each test a visible 0..10 slider whose reference stays at 0. RepaintCounter stands in as a
 * knob's cached image, so a test can count how often a dependent is invalidated.
 */
#include <gtest/gtest.h>

#include "editor/widgets/ControlGroup.h"
#include "editor/widgets/MySlider.h"

namespace
{
// A visible knob at 0..10 with reference 0, at the given value.
struct Knob : MySlider
{
    explicit Knob (double value = 0.0) : MySlider ("Knob")
    {
        setRange (0.0, 10.0, 0.0);
        setValue (value, juce::dontSendNotification);
        setVisible (true);
    }
};

// Counts a component's whole repaints (JUCE tells a cached image of each).
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // Both invalidate paths count, so a repaint of the whole knob or of one region each add
        // one.
        ++repaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}

    int repaints = 0;
};
} // namespace

TEST (ControlGroup, AnyVisibleModifiedMemberSetsTheFlag)
{
    // The first knob is always visible; e.g. first 3.0 visible and second 3.0 hidden still gives
    // true, because one visible member differs from the reference of 0.
    const struct
    {
        double first, second;
        bool secondVisible;
        bool expected;
    } cases[] = {
        { 0.0, 0.0, true, false }, { 3.0, 0.0, true, true },
        { 0.0, 3.0, true, true },  { 0.0, 3.0, false, false }, // a hidden member counts as not modified
        { 3.0, 3.0, false, true },
    };

    for (const auto& c : cases)
    {
        Knob first (c.first), second (c.second);
        second.setVisible (c.secondVisible);

        ControlGroup group;
        group.addMember (&first);
        // A null member sits between the two, and every case's result matches as if it were not
        // there.
        group.addMember (nullptr);
        group.addMember (&second);

        EXPECT_EQ (group.evaluate(), c.expected) << c.first << ", " << c.second;
        EXPECT_EQ (group.anyModified, c.expected);
    }
}

TEST (ControlGroup, EvaluateLeavesDependentsAlone)
{
    Knob member (5.0), dependent;

    ControlGroup group;
    group.addMember (&member);
    group.addDependent (&dependent);

    EXPECT_TRUE (group.evaluate());
    EXPECT_FALSE (dependent.groupFlag);

    // update(false) leaves the flag off although a member is modified; update(true) then sets it.
    group.update (false);
    EXPECT_FALSE (dependent.groupFlag);

    group.update (true);
    EXPECT_TRUE (dependent.groupFlag);
}

TEST (ControlGroup, EmptyGroupClearsItsDependents)
{
    Knob dependent;
    dependent.groupFlag = true;

    ControlGroup group;
    // With no members anyModified stays false, so update(true) clears a flag that was already set;
    // the null dependent is passed over.
    group.addDependent (nullptr);
    group.addDependent (&dependent);
    group.update (true);

    EXPECT_FALSE (group.anyModified);
    EXPECT_FALSE (dependent.groupFlag);
}

TEST (ControlGroup, RepaintsOnlyDependentsWhoseFlagChanges)
{
    Knob member (5.0), alreadySet, unset;
    alreadySet.groupFlag = true;

    auto* alreadySetRepaints = new RepaintCounter();
    auto* unsetRepaints = new RepaintCounter();
    // The knobs take ownership of the counters, so the raw pointers stay valid only while the
    // knobs live. The counts are zeroed afterwards so that only repaints caused by update are
    // counted.
    alreadySet.setCachedComponentImage (alreadySetRepaints);
    unset.setCachedComponentImage (unsetRepaints);
    alreadySetRepaints->repaints = unsetRepaints->repaints = 0;

    ControlGroup group;
    group.addMember (&member);
    group.addDependent (&alreadySet);
    group.addDependent (&unset);

    // alreadySet stays true and is not repainted; unset goes from false to true and is repainted
    // once.
    group.update (true);
    EXPECT_EQ (alreadySetRepaints->repaints, 0);
    EXPECT_EQ (unsetRepaints->repaints, 1);

    // Nothing changed: no further repaint.
    group.update (true);
    EXPECT_EQ (unsetRepaints->repaints, 1);

    // Hiding the only member makes the group unmodified, so unset's flag drops and it repaints a
    // second time.
    member.setVisible (false);
    group.update (true);
    EXPECT_FALSE (unset.groupFlag);
    EXPECT_EQ (unsetRepaints->repaints, 2);
}
