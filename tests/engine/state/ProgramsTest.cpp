/*
 * Tests the processor's two program loaders: the default program, which resets every parameter
 * except `voicesteal`, and the random program, which keeps six parameters and, for each of the
 * others, either keeps the default or draws a value. The fixture seeds `processor.random` so that
 * a local `juce::Random` given the same seed can replay the same draws. Gesture listeners check
 * that each loaded parameter opens exactly one begin gesture, and check the order in which those
 * gestures arrive. Later tests check the program names and descriptions, the absence of a pending
 * reset, and that a locked dry/wet mix survives both loaders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ParameterLayout.h"
#include "engine/state/Programs.h"
#include "tests/engine/state/StateTestSupport.h"

using namespace StateTestSupport;

namespace
{
// The six ids that the random program keeps as they were. The default program still resets five of
// them and keeps only `voicesteal`, so the two programs leave different sets alone.
const std::set<juce::String> neverRandomized {
    "mute", "inputGain", "outputGain", "timeTune", "duckSide", "voicesteal"
};

class ProgramsTest : public ::testing::Test
{
protected:
    // Seeding before loading makes `loadRandomProgram` consume a known sequence, which
    // `RandomFollowsTheDrawsOfItsGenerator` rebuilds with `juce::Random replay (seed)`.
    void loadRandom (juce::int64 seed)
    {
        processor.random.setSeed (seed);
        processor.loadRandomProgram();
    }

    // Declared before `processor`, so JUCE is initialised before the processor is built and shut
    // down only after it is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    VandrelAudioProcessor processor;
};

TEST_F (ProgramsTest, DefaultResetsAllButNotePriority)
{
    setAllAwayFromDefaults (processor);
    const auto before = snapshot (processor);
    GestureCounter gestures;
    processor.addListener (&gestures);

    processor.loadDefaultProgram();

    for (auto* p : parametersOf (processor))
    {
        const auto& id = p->getParameterID();
        // `voicesteal` is the one parameter the default program keeps: it must hold its pre-load
        // value and get no gesture at all.
        if (id == "voicesteal")
        {
            EXPECT_EQ (rawValue (processor, id), before.at (id));
            EXPECT_EQ (gestures.beginsFor (processor, id), 0);
        }
        else
        {
            EXPECT_EQ (rawValue (processor, id), defaultValue (processor, id)) << id;
            // Exactly one begin gesture per reset parameter: none would hide the edit from the
            // host, and two would record it twice.
            EXPECT_EQ (gestures.beginsFor (processor, id), 1) << id;
        }
    }
    EXPECT_EQ (processor.presetsHandler.programName.get(), "Default program");
    EXPECT_EQ (processor.presetsHandler.programDescription.get(),
               "Current settings are based on the default program. Click here to enter a description.");
    // After pending changes are delivered the name still has no trailing `*` (compare "Warm*" in
    // StateBlobTest), so the reset does not count as a modification of the program.
    processor.presetsHandler.deliverPendingChanges();
    EXPECT_EQ (processor.presetsHandler.programName.get(), "Default program");
    // Loading a program leaves no pending reset, unlike a state load, which leaves
    // `stateReplaced`.
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
    processor.removeListener (&gestures);
}

// The list holds 45 ids, one for each of the 46 parameters except `voicesteal`. It places
// `timeModAmt` after `timeUnit`, whereas the random program's list places it after `timeNN`.
TEST_F (ProgramsTest, DefaultResetsInItsOwnOrder)
{
    // Neither the host's order nor the randomised program's: a host records the edits in this order.
    const juce::StringArray expected {
        "drywet",       "mute",       "width",      "polarity",      "midiImp",
        "inputGain",    "outputGain", "lfoSync",    "speedHz",       "speedSync",
        "shape",        "phaseDelta", "numSteps",   "rectSCinLFO",   "feedback",
        "xtalk",        "levelDelta", "timeDelta",  "timeSmoothing", "timeLinSmoothing",
        "timeSmtRatio", "timeUnit",   "timeModAmt", "timeMTName",    "timeSmpName",
        "timeMS",       "timeHZ",     "timeBPM",    "timeNN",        "timeTune",
        "FxRouting",    "FxType",     "LPF",        "HPF",           "Saturation",
        "midiTap",      "amLen",      "amAmount",   "threshold",     "duckAmt",
        "duckRel",      "duckSide",   "duckKnee",   "interpolation", "monoInput",
    };

    // Extends the counter so that each begin gesture also appends its parameter id, which records
    // the order in which the loader touches parameters.
    struct GestureOrder : GestureCounter
    {
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index) override
        {
            // The index comes from the host-facing parameter list. The reference `dynamic_cast`
            // throws `std::bad_cast` if that entry is not a ranged parameter, so a non-ranged
            // parameter fails the test instead of reading garbage.
            ids.add (dynamic_cast<juce::RangedAudioParameter&> (*p->getParameters()[index]).getParameterID());
        }

        juce::StringArray ids;
    } order;

    setAllAwayFromDefaults (processor);
    processor.addListener (&order);
    processor.loadDefaultProgram();
    processor.removeListener (&order);

    EXPECT_EQ (order.ids, expected);
}

// Each program's order list holds exactly the parameters its column of the layout takes, each once.
TEST_F (ProgramsTest, OrderListsHoldExactlyThePartsOfTheirColumns)
{
    // Counts occurrences rather than testing membership, so a duplicated id in an order list shows
    // up as 2.
    const auto timesIn = [] (const juce::StringArray& list, const juce::String& id) {
        return (int) std::count (list.begin(), list.end(), id);
    };

    int reset = 0, drawn = 0;
    for (auto* p : parametersOf (processor))
    {
        const auto& id = p->getParameterID();
        const auto resets = isResetByDefaultProgram (id);
        const auto draws = randomProgramDraw (id).has_value();
        // Each parameter appears once in a list if its layout column marks it for that program,
        // and not at all otherwise.
        EXPECT_EQ (timesIn (Programs::defaultProgramOrder(), id), resets ? 1 : 0) << id;
        EXPECT_EQ (timesIn (Programs::randomProgramOrder(), id), draws ? 1 : 0) << id;
        reset += resets ? 1 : 0;
        drawn += draws ? 1 : 0;
    }

    // Nothing outside the layout.
    EXPECT_EQ (Programs::defaultProgramOrder().size(), reset);
    // Combined with the per-parameter counts above, equal sizes mean a list has no ids outside the
    // layout.
    EXPECT_EQ (Programs::randomProgramOrder().size(), drawn);
}

TEST_F (ProgramsTest, RandomLeavesSixParametersAlone)
{
    setAllAwayFromDefaults (processor);
    const auto before = snapshot (processor);

    // No seed is set here, so the check holds for whatever state `processor.random` happens to be
    // in.
    processor.loadRandomProgram();

    for (const auto& id : neverRandomized)
        EXPECT_EQ (rawValue (processor, id), before.at (id)) << id;
    EXPECT_EQ (processor.presetsHandler.programName.get(), "Randomized program");
    EXPECT_EQ (processor.presetsHandler.programDescription.get(),
               "Current settings have been randomly generated. Click here to enter a description.");
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
}

TEST_F (ProgramsTest, RandomFollowsTheDrawsOfItsGenerator)
{
    // Replays the documented draws: per parameter, heads keeps the default, tails draws the value.
    const struct
    {
        const char* id;
        float offset, range;
    } expectedOrder[] = {
        { "drywet", 0.25f, 0.75f },
        { "width", 0, 1 },
        { "polarity", 0, 1 },
        { "midiImp", 0, 1 },
        { "lfoSync", 0, 1 },
        { "speedHz", 0, 1 },
        { "speedSync", 0, 1 },
        { "shape", 0, 1 },
        { "phaseDelta", 0, 1 },
        { "numSteps", 0, 1 },
        { "rectSCinLFO", 0, 1 },
        { "feedback", 0.25f, 0.5f },
        { "xtalk", 0, 1 },
        { "levelDelta", 0, 1 },
        { "timeDelta", 0, 1 },
        { "timeSmoothing", 0, 1 },
        { "timeLinSmoothing", 0, 1 },
        { "timeSmtRatio", 0, 1 },
        { "timeUnit", 0, 1 },
        { "timeMTName", 0, 1 },
        { "timeSmpName", 0, 1 },
        { "timeMS", 0, 1 },
        { "timeHZ", 0, 1 },
        { "timeBPM", 0, 1 },
        { "timeNN", 0, 1 },
        { "timeModAmt", 0, 1 },
        { "FxRouting", 0, 1 },
        { "FxType", 0, 1 },
        { "LPF", 0, 1 },
        { "HPF", 0, 1 },
        { "Saturation", 0, 1 },
        { "midiTap", 0, 1 },
        { "amLen", 0, 1 },
        { "amAmount", 0, 1 },
        { "threshold", 0, 1 },
        { "duckAmt", 0, 1 },
        { "duckRel", 0, 1 },
        { "duckKnee", 0, 1 },
        { "interpolation", 0, 1 },
        { "monoInput", 0, 0.75f },
    };
    // 40 drawn entries plus the 6 kept ids must account for all 46 parameters, so a parameter
    // added to the layout breaks this test until it is placed in one group.
    ASSERT_EQ (std::size (expectedOrder) + neverRandomized.size(), (size_t) processor.getParameters().size());

    // Three seeds exercise different head/tail patterns; `SCOPED_TRACE` names the failing seed in
    // each message.
    for (const juce::int64 seed : { 1, 42, 20240607 })
    {
        SCOPED_TRACE (seed);
        setAllAwayFromDefaults (processor);
        loadRandom (seed);

        juce::Random replay (seed);
        for (const auto& e : expectedOrder)
        {
            auto* p = processor.parameters.getParameter (e.id);
            // The ternary evaluates `nextBool` first and calls `nextFloat` only on tails, so a
            // parameter consumes one draw on heads and two on tails. For `drywet`, tails maps a
            // draw of 0.4 to 0.25 + 0.75 × 0.4 = 0.55.
            const auto normalised = replay.nextBool() ? p->getDefaultValue() : e.offset + e.range * replay.nextFloat();
            // Exact equality is intended: the test converts the normalised value the same way the
            // loader must, so any extra or missing draw shifts every later parameter and breaks
            // the comparison.
            EXPECT_EQ (rawValue (processor, e.id), p->convertFrom0to1 (normalised)) << e.id;
        }
    }
}

TEST_F (ProgramsTest, RandomStaysInsideItsRangesAndKeepsAboutHalfTheDefaults)
{
    // Counted over all runs: values left at their default, parameters considered, and runs in
    // which `monoInput` ended up on.
    int atDefault = 0, considered = 0, monoOn = 0;
    const int runs = 300;
    auto* feedback = processor.parameters.getParameter ("feedback");

    for (int seed = 0; seed < runs; ++seed)
    {
        setAllAwayFromDefaults (processor);
        loadRandom (seed);
        EXPECT_GE (rawValue (processor, "drywet"), 0.25f);
        // `feedback` is checked on the normalised scale because its draw range, 0.25 + 0.5 × [0,
        // 1), is defined there.
        EXPECT_GE (feedback->getValue(), 0.25f);
        EXPECT_LE (feedback->getValue(), 0.75f);
        monoOn += rawValue (processor, "monoInput") > 0.5f ? 1 : 0;

        for (auto* p : parametersOf (processor))
            if (neverRandomized.count (p->getParameterID()) == 0 && p->getParameterID() != "monoInput")
            {
                ++considered;
                // A continuous tails draw almost never lands exactly on the default, so this ratio
                // mostly measures the heads fraction, which is about 0.5.
                atDefault += rawValue (processor, p->getParameterID()) == defaultValue (processor, p->getParameterID());
            }
    }

    // Fixed seeds: these bounds are wide, not a statistical gamble.
    EXPECT_NEAR ((double) atDefault / considered, 0.5, 0.1);
    // The expected 1/6 is half the runs landing on tails, times the third of [0, 0.75) that lies
    // above 0.5.
    EXPECT_NEAR ((double) monoOn / runs, 1.0 / 6.0, 0.06);
}

TEST_F (ProgramsTest, RandomMakesOneGesturePerRandomizedParameter)
{
    GestureCounter gestures;
    processor.addListener (&gestures);
    // The fresh processor is still at its defaults, so heads changes nothing. The expected count
    // of 1 for every drawn parameter means a gesture is made even when the value does not move.
    loadRandom (7);

    for (auto* p : parametersOf (processor))
        EXPECT_EQ (gestures.beginsFor (processor, p->getParameterID()),
                   neverRandomized.count (p->getParameterID()) ? 0 : 1)
            << p->getParameterID();
    processor.removeListener (&gestures);
}

TEST_F (ProgramsTest, BothProgramsLeaveALockedMixAlone)
{
    // The mix is moved off its default first, so that a reset or a draw would show up as a changed
    // value.
    processor.parameters.getParameter ("drywet")->setValueNotifyingHost (0.125f);
    processor.setParamLocked ("drywet", true);

    processor.loadDefaultProgram();
    EXPECT_FLOAT_EQ (rawValue (processor, "drywet"), 0.125f);

    // Twenty seeds make it very likely that at least one of them draws `drywet` on tails, which
    // the lock must block.
    for (int seed = 0; seed < 20; ++seed)
    {
        loadRandom (seed);
        EXPECT_FLOAT_EQ (rawValue (processor, "drywet"), 0.125f);
    }
}

TEST_F (ProgramsTest, SingleParameterToDefaultIsOneGesture)
{
    setAllAwayFromDefaults (processor);
    GestureCounter gestures;
    processor.addListener (&gestures);

    processor.setParameterToDefault ("feedback");

    EXPECT_EQ (rawValue (processor, "feedback"), defaultValue (processor, "feedback"));
    EXPECT_EQ (gestures.beginsFor (processor, "feedback"), 1);
    // The total count of 1 proves that no other parameter was touched along the way.
    EXPECT_EQ (gestures.begins.size(), 1u);
    processor.removeListener (&gestures);
}
} // namespace
