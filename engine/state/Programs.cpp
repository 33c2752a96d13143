/*
 * Sets the parameters of the two built-in programs, then names the result. Each loader walks its
 * fixed id list, asks the parameter layout whether and how to touch each id, and sends every
 * change to the host as its own gesture. Only after that does it hand the new name and description
 * to PresetsHandler.
 */
#include "engine/state/Programs.h"

#include "engine/ParameterIDs.h"
#include "engine/ParameterLayout.h"
#include "engine/state/PresetsHandler.h"

// A host records the edits in this order, and the randomised program's draws follow its order, so
// that one seed always gives the same program.
const juce::StringArray& Programs::defaultProgramOrder()
{
    using namespace ParamIDs;
    // Built once, on the first call. Every id here is offered to isResetByDefaultProgram, so an id
    // left out is never reset by loadDefault.
    static const juce::StringArray ids {
        drywet,      mute,      width,         polarity,         midiImp,      inputGain,   outputGain, lfoSync,
        speedHz,     speedSync, shape,         phaseDelta,       numSteps,     rectSCinLFO, feedback,   xtalk,
        levelDelta,  timeDelta, timeSmoothing, timeLinSmoothing, timeSmtRatio, timeUnit,    timeModAmt, timeMTName,
        timeSmpName, timeMS,    timeHZ,        timeBPM,          timeNN,       timeTune,    FxRouting,  FxType,
        LPF,         HPF,       Saturation,    midiTap,          amLen,        amAmount,    threshold,  duckAmt,
        duckRel,     duckSide,  duckKnee,      interpolation,    monoInput
    };
    return ids;
}

const juce::StringArray& Programs::randomProgramOrder()
{
    using namespace ParamIDs;
    // This list has no mute, inputGain, outputGain or duckSide, so the randomized program never
    // touches them. Inserting an id that gets a draw shifts the draws of every id after it.
    static const juce::StringArray ids {
        drywet,    width,         polarity,         midiImp,       lfoSync,    speedHz,    speedSync,
        shape,     phaseDelta,    numSteps,         rectSCinLFO,   feedback,   xtalk,      levelDelta,
        timeDelta, timeSmoothing, timeLinSmoothing, timeSmtRatio,  timeUnit,   timeMTName, timeSmpName,
        timeMS,    timeHZ,        timeBPM,          timeNN,        timeModAmt, FxRouting,  FxType,
        LPF,       HPF,           Saturation,       midiTap,       amLen,      amAmount,   threshold,
        duckAmt,   duckRel,       duckKnee,         interpolation, monoInput
    };
    return ids;
}

void Programs::setParameterToDefault (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID)
{
    if (auto* parameter = parameters.getParameter (parameterID))
    {
        parameter->beginChangeGesture();
        // getDefaultValue is already normalised, which is what setValueNotifyingHost takes.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }
}

void Programs::randomizeParameter (juce::AudioProcessorValueTreeState& parameters, juce::Random& random,
                                   const juce::String& parameterID, float offset, float range)
{
    auto* parameter = parameters.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    // Each call takes one nextBool and, on tails only, one nextFloat, so the number of draws per
    // parameter varies. An unknown id returns before drawing anything. Example: offset 0.8, range
    // 0.5 and nextFloat 0.9 give 1.25, which jlimit brings down to 1.0.
    const auto keepDefault = random.nextBool();
    const auto value = keepDefault ? parameter->getDefaultValue() : offset + range * random.nextFloat();

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    parameter->endChangeGesture();
}

void Programs::loadDefault (juce::AudioProcessorValueTreeState& parameters, PresetsHandler& presets, bool mixLocked)
{
    for (const auto& id : defaultProgramOrder())
        if (isResetByDefaultProgram (id) && ! (mixLocked && id == ParamIDs::drywet))
            setParameterToDefault (parameters, id);

    // Named after the edits. Each edit raises the pending mark through parameterChanged, and
    // setProgramName clears it, so the new program does not start with a "*".
    presets.setProgramName (PresetsHandler::defaultProgramName);
    presets.setProgramDescription (PresetsHandler::defaultProgramDescription, true);
}

void Programs::loadRandom (juce::AudioProcessorValueTreeState& parameters, juce::Random& random,
                           PresetsHandler& presets, bool mixLocked)
{
    // Ids for which randomProgramDraw gives nothing keep their value and use no random numbers.
    for (const auto& id : randomProgramOrder())
        if (const auto draw = randomProgramDraw (id); draw && ! (mixLocked && id == ParamIDs::drywet))
            randomizeParameter (parameters, random, id, draw->offset, draw->range);

    presets.setProgramName (randomProgramName);
    presets.setProgramDescription (randomProgramDescription, true);
}
