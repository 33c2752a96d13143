#include "engine/state/Programs.h"

#include "engine/ParameterIDs.h"
#include "engine/state/PresetsHandler.h"

const juce::StringArray& Programs::defaultProgramIDs()
{
    using namespace ParamIDs;
    static const juce::StringArray ids {
        drywet, mute, width, polarity, midiImp, inputGain, outputGain, lfoSync, speedHz, speedSync, shape,
        phaseDelta, numSteps, rectSCinLFO, feedback, xtalk, levelDelta, timeDelta, timeSmoothing,
        timeLinSmoothing, timeSmtRatio, timeUnit, timeModAmt, timeMTName, timeSmpName, timeMS, timeHZ, timeBPM,
        timeNN, timeTune, FxRouting, FxType, LPF, HPF, Saturation, midiTap, amLen, amAmount, threshold, duckAmt,
        duckRel, duckSide, duckKnee, interpolation, monoInput
    };
    return ids;
}

const std::vector<Programs::RandomRange>& Programs::randomProgramRanges()
{
    using namespace ParamIDs;
    static const std::vector<RandomRange> ranges {
        { drywet, 0.25f, 0.75f }, // never a mostly dry mix
        { width, 0.0f, 1.0f },
        { polarity, 0.0f, 1.0f },
        { midiImp, 0.0f, 1.0f },
        { lfoSync, 0.0f, 1.0f },
        { speedHz, 0.0f, 1.0f },
        { speedSync, 0.0f, 1.0f },
        { shape, 0.0f, 1.0f },
        { phaseDelta, 0.0f, 1.0f },
        { numSteps, 0.0f, 1.0f },
        { rectSCinLFO, 0.0f, 1.0f },
        { feedback, 0.25f, 0.5f }, // the middle half: no runaway feedback
        { xtalk, 0.0f, 1.0f },
        { levelDelta, 0.0f, 1.0f },
        { timeDelta, 0.0f, 1.0f },
        { timeSmoothing, 0.0f, 1.0f },
        { timeLinSmoothing, 0.0f, 1.0f },
        { timeSmtRatio, 0.0f, 1.0f },
        { timeUnit, 0.0f, 1.0f },
        { timeMTName, 0.0f, 1.0f },
        { timeSmpName, 0.0f, 1.0f },
        { timeMS, 0.0f, 1.0f },
        { timeHZ, 0.0f, 1.0f },
        { timeBPM, 0.0f, 1.0f },
        { timeNN, 0.0f, 1.0f },
        { timeModAmt, 0.0f, 1.0f },
        { FxRouting, 0.0f, 1.0f },
        { FxType, 0.0f, 1.0f },
        { LPF, 0.0f, 1.0f },
        { HPF, 0.0f, 1.0f },
        { Saturation, 0.0f, 1.0f },
        { midiTap, 0.0f, 1.0f },
        { amLen, 0.0f, 1.0f },
        { amAmount, 0.0f, 1.0f },
        { threshold, 0.0f, 1.0f },
        { duckAmt, 0.0f, 1.0f },
        { duckRel, 0.0f, 1.0f },
        { duckKnee, 0.0f, 1.0f },
        { interpolation, 0.0f, 1.0f },
        { monoInput, 0.0f, 0.75f }, // on one time in six
    };
    return ranges;
}

void Programs::setParameterToDefault (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID)
{
    if (auto* parameter = parameters.getParameter (parameterID))
    {
        parameter->beginChangeGesture();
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

    const auto keepDefault = random.nextBool();
    const auto value = keepDefault ? parameter->getDefaultValue() : offset + range * random.nextFloat();

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    parameter->endChangeGesture();
}

void Programs::loadDefault (juce::AudioProcessorValueTreeState& parameters, PresetsHandler& presets, bool mixLocked)
{
    for (const auto& id : defaultProgramIDs())
        if (! (mixLocked && id == ParamIDs::drywet))
            setParameterToDefault (parameters, id);

    presets.setProgramName (PresetsHandler::defaultProgramName);
    presets.setProgramDescription (PresetsHandler::defaultProgramDescription, true);
}

void Programs::loadRandom (juce::AudioProcessorValueTreeState& parameters, juce::Random& random,
                           PresetsHandler& presets, bool mixLocked)
{
    for (const auto& r : randomProgramRanges())
        if (! (mixLocked && r.parameterID == ParamIDs::drywet))
            randomizeParameter (parameters, random, r.parameterID, r.offset, r.range);

    presets.setProgramName (randomProgramName);
    presets.setProgramDescription (randomProgramDescription, true);
}
