#include "engine/VandrelAudioProcessor.h"
#include "editor/ResizableEditorWrapper.h"
#include "engine/MidiEvents.h"
#include "engine/ParameterLayout.h"
#include "engine/SampleLimits.h"
#include "engine/state/Programs.h"
#include "engine/state/StateBlob.h"

namespace
{
// The output never leaves [-outputLimit, outputLimit].
constexpr float outputLimit = 2.0f;
} // namespace

juce::AudioProcessor::BusesProperties VandrelAudioProcessor::createBuses()
{
    return juce::AudioProcessor::BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true);
}

VandrelAudioProcessor::VandrelAudioProcessor()
    : juce::AudioProcessor (createBuses()),
      parameters (*this, &undoManager, "VandrelParameters", createParameterLayout())
{
    addListenerToAllParameters (parameters, &presetsHandler);
    registerListeners();

    timeUnitParameter = parameters.getParameter (ParamIDs::timeUnit);
    timeMSParameter = parameters.getParameter (ParamIDs::timeMS);
}

VandrelAudioProcessor::~VandrelAudioProcessor()
{
    // The stages die before the parameter state: nothing may call them on the way out.
    unregisterListeners();
}

const std::array<VandrelAudioProcessor::RawSwitch, 4>& VandrelAudioProcessor::rawSwitches()
{
    static const std::array<RawSwitch, 4> list { {
        { &ParamIDs::monoInput, &VandrelAudioProcessor::monoInputParam },
        { &ParamIDs::duckSide, &VandrelAudioProcessor::duckSideParam },
        { &ParamIDs::midiImp, &VandrelAudioProcessor::midiImpParam },
        { &ParamIDs::midiTap, &VandrelAudioProcessor::midiTapParam },
    } };
    return list;
}

// Every stage that listens to parameters, and when a block takes its changes. A parameter's
// listeners run in the order they were added: the presets handler first, then the stages in this
// order (the adapter before the note history for "timeUnit" and "timeSmoothing"). Each stage only
// posts into its own inbox, which the audio thread reads at its take, so this order decides
// nothing the stages compute.
template <typename Visit>
void VandrelAudioProcessor::forEachListeningStage (Visit&& visit)
{
    visit (outputMixer, Take::afterTap);
    visit (phasor, Take::afterTap);
    visit (lfo, Take::afterTap);
    visit (amWindow, Take::afterTap);
    visit (stereoDelay, Take::afterTap);
    visit (timeAdapter, Take::afterTap);
    visit (stereoDelay.multieffect, Take::byOwner); // in the delay's take
    visit (ducker, Take::afterTap);
    visit (keysHistory, Take::beforeNotes);
}

void VandrelAudioProcessor::registerListeners()
{
    forEachListeningStage ([this] (auto& stage, Take) {
        for (const auto* id : stage.getParameterIDs())
            parameters.addParameterListener (*id, &stage);
    });

    for (const auto& raw : rawSwitches())
        this->*raw.value = parameters.getRawParameterValue (*raw.parameterID);
}

void VandrelAudioProcessor::unregisterListeners()
{
    forEachListeningStage ([this] (auto& stage, Take) {
        for (const auto* id : stage.getParameterIDs())
            parameters.removeParameterListener (*id, &stage);
    });

    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.removeParameterListener (ranged->getParameterID(), &presetsHandler);
}

juce::StringArray VandrelAudioProcessor::getListenedParameterIDs()
{
    juce::StringArray ids;
    forEachListeningStage ([&ids] (auto& stage, Take) {
        for (const auto* id : stage.getParameterIDs())
            ids.addIfNotAlreadyThere (*id);
    });
    return ids;
}

juce::StringArray VandrelAudioProcessor::getRawParameterIDs()
{
    juce::StringArray ids;
    for (const auto& raw : rawSwitches())
        ids.add (*raw.parameterID);
    return ids;
}

void VandrelAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Hosts have been seen to pass nonsense here; the engine needs a usable rate and size.
    if (! (sampleRate >= 1000.0 && sampleRate <= 1.0e6))
        sampleRate = 44100.0;
    const auto n = juce::jmax (1, maximumExpectedSamplesPerBlock);
    preparedBlockSize = n;

    workBuffer.setSize (2, n);
    sideChainBuffer.setSize (1, n);
    phaseBuffer.setSize (2, n);
    timeBuffer.setSize (2, n);
    chunkMidi.ensureSize ((size_t) MidiEvents::blockRoomBytes);
    keysHistory.prepare (keysOutput);

    outputMixer.prepare (sampleRate);
    phasor.prepare (sampleRate);
    ducker.prepare (sampleRate);
    amWindow.prepare (n);
    lfo.prepare (sampleRate, n);
    timeAdapter.prepare (sampleRate, n);
    stereoDelay.prepare (sampleRate, n);

    outputProbeLeft.prepareForBlockSize (sampleRate, n);
    outputProbeRight.prepareForBlockSize (sampleRate, n);
    lfoProbeLeft.prepare (sampleRate);
    lfoProbeRight.prepare (sampleRate);
    pitchProbe.prepare (sampleRate);

    currentSampleRate = sampleRate;
}

void VandrelAudioProcessor::releaseResources()
{
    workBuffer.setSize (0, 0);
    sideChainBuffer.setSize (0, 0);
    phaseBuffer.setSize (0, 0);
    timeBuffer.setSize (0, 0);
    timeAdapter.release();
    stereoDelay.release();
    preparedBlockSize = 0;
}

bool VandrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    const auto sideChain =
        layouts.inputBuses.size() > 1 ? layouts.getChannelSet (true, 1) : juce::AudioChannelSet::disabled();
    if (sideChain != mono && sideChain != stereo && ! sideChain.isDisabled())
        return false;

    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();
    if (mainIn != mono && mainIn != stereo)
        return false;
    if (mainOut != mono && mainOut != stereo)
        return false;

    return mainIn == mainOut;
}

void VandrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const ProcessingThread::Scope processing (processingThread);
    const int numSamples = buffer.getNumSamples();

    if (preparedBlockSize == 0 || workBuffer.getNumChannels() == 0)
    {
        buffer.clear(); // released: silence rather than stale buffers
        return;
    }

    if (numSamples <= preparedBlockSize)
    {
        processChunk (buffer, midiMessages);
        return;
    }

    // A host broke its promise on the block size: process in prepared-size pieces.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, numSamples - start);
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);

        chunkMidi.clear();
        size_t bytes = 0;
        for (const auto event : midiMessages)
        {
            // Only short messages matter here; never grow the buffer on this thread. Events stamped
            // outside the host's block act at its first or last sample, as in a block of prepared size.
            bytes += (size_t) MidiEvents::storedSize (event.numBytes);
            const auto position = MidiEvents::positionInBlock (event, numSamples);
            if (event.numBytes <= MidiEvents::maxEventBytes && bytes <= (size_t) MidiEvents::blockRoomBytes
                && position >= start && position < start + length)
                chunkMidi.addEvent (event.data, event.numBytes, position - start);
        }

        processChunk (chunk, chunkMidi);
    }
}

void VandrelAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midiMessages)
{
    // 1. Pending reset (a panic sets "feedback" and "Saturation" on this thread).
    if (pendingReset.load() != Reset::none)
        resetProcessingState();

    // 2. Sizes and views.
    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    const int mainIn = juce::jmin (getChannelCountOfBus (true, 0), bufferChannels);
    const int mainOut = juce::jmin (getChannelCountOfBus (false, 0), bufferChannels);
    juce::AudioBuffer<float> mainView (buffer.getArrayOfWritePointers(), juce::jmax (mainIn, mainOut), numSamples);

    // 3. Host transport.
    const auto position = getPlayHeadPosition();

    // 4. Note history, 5. tap. The notes are read with the settings taken before the tap, which may
    // set "timeUnit" and "timeMS" on this thread: the note history hears of those next block.
    takeParameterChanges (Take::beforeNotes);
    keysHistory.process (midiMessages, keysOutput, numSamples);
    updateTap (midiMessages, numSamples);

    // The block's one snapshot of every other stage's settings, with what this thread just set:
    // everything below runs on it, and a change landing after it waits for the next block.
    takeParameterChanges (Take::afterTap);

    // 6. Mono side chain, for the ducker or the LFO that follows it.
    if (ducker.isActive() || lfo.getWaveform() == LFO::sideChain)
        buildSideChain (buffer, mainView, numSamples);

    // 7-9. Phase, LFO. The phases are written only for a reader; otherwise the phasor just moves on.
    const bool lfoShown = lfoProbeLeft.isActive() || lfoProbeRight.isActive();
    const bool lfoHeard = timeAdapter.usesModulation() || lfoShown;
    const bool phasesRead = lfoHeard || lfo.carriesState() || amWindow.isActive();

    // The window reads the phases after the LFO has rendered over them; without it they are written
    // straight where the LFO renders.
    const bool windowOn = amWindow.isActive();
    phasor.process (position, windowOn ? phaseBuffer : timeBuffer, numSamples, phasesRead);
    if (phasesRead && windowOn)
        for (int ch = 0; ch < 2; ++ch)
            timeBuffer.copyFrom (ch, 0, phaseBuffer, ch, 0, numSamples);
    lfo.setFrequency (phasor.getFrequency());
    if (lfoHeard)
        lfo.process (timeBuffer, sideChainBuffer, numSamples);
    else
        lfo.skip (timeBuffer, sideChainBuffer, numSamples); // nothing reads it, but its state runs on

    // 10. LFO probes (fed nothing when they were off at the snapshot: the LFO may not have run).
    lfoProbeLeft.feed (timeBuffer.getReadPointer (0), lfoShown ? numSamples : 0);
    lfoProbeRight.feed (timeBuffer.getReadPointer (1), lfoShown ? numSamples : 0);

    // 11-12. Delay time in seconds, its pitch. A time that holds still over the block is written out
    // only for a pitch display; the delay takes it as one value per channel.
    const bool pitchShown = pitchProbe.isActive();
    const bool steadyTime = timeAdapter.render (position.bpm, keysOutput, timeBuffer, numSamples, pitchShown);
    pitchProbe.feed (timeBuffer.getReadPointer (0), pitchShown ? numSamples : 0);

    // 13-14. Test impulses reach both the dry and the wet path.
    if (mainIn > 0)
    {
        addMidiTestImpulses (mainView, numSamples);
        addButtonTestImpulse (mainView, numSamples);
    }

    // 15-17. Wet path input.
    fillWorkBuffer (mainView, mainIn, numSamples);
    outputMixer.applyInputGain (workBuffer, numSamples);

    // 18-20. Effect before, delay, effect after.
    if (stereoDelay.getRouting() == StereoDelay::before)
        stereoDelay.multieffect.processBlock (workBuffer, numSamples);
    stereoDelay.write (workBuffer, numSamples);
    stereoDelay.read (workBuffer, timeBuffer, numSamples, steadyTime ? timeAdapter.getSteadySeconds() : nullptr);
    stereoDelay.advanceWriteIndex (numSamples);
    if (stereoDelay.getRouting() == StereoDelay::after)
        stereoDelay.multieffect.processBlock (workBuffer, numSamples);

    // 21-22. Window, ducker.
    amWindow.process (workBuffer, phaseBuffer, numSamples);
    ducker.process (workBuffer, sideChainBuffer, numSamples);

    // 23-25. Mix, clip, measure.
    outputMixer.process (mainView, workBuffer, numSamples, mainOut);
    clipOutput (mainView, numSamples);
    feedOutputProbes (mainView, mainOut, numSamples);
}

void VandrelAudioProcessor::takeParameterChanges (Take when) noexcept
{
    forEachListeningStage ([when] (auto& stage, Take take) {
        if (take == when)
            stage.takeParameterChanges();
    });
}

void VandrelAudioProcessor::resetProcessingState()
{
    if (pendingReset.exchange (Reset::none) == Reset::panic)
    {
        setParameterToDefault (ParamIDs::feedback);
        setParameterToDefault (ParamIDs::Saturation);
    }

    keysHistory.dropHeldNotes();
    stereoDelay.reset();
    ducker.reset();
    phasor.resetPhase();
    outputProbeLeft.resetPeak();
    outputProbeRight.resetPeak();
}

juce::AudioPlayHead::CurrentPositionInfo VandrelAudioProcessor::getPlayHeadPosition()
{
    juce::AudioPlayHead::CurrentPositionInfo position;
    position.resetToDefault();
    position.bpm = fallbackTempoBpm;
    position.timeSigNumerator = 4;
    position.timeSigDenominator = 4;

    if (auto* host = getPlayHead())
        if (const auto info = host->getPosition())
        {
            // A tempo that is not finite or not above 0 is no tempo at all.
            if (const auto bpm = info->getBpm(); bpm && std::isfinite (*bpm) && *bpm > 0.0)
                position.bpm = *bpm;
            if (const auto ppq = info->getPpqPosition())
                position.ppqPosition = *ppq;
            if (const auto signature = info->getTimeSignature())
            {
                position.timeSigNumerator = signature->numerator;
                position.timeSigDenominator = signature->denominator;
            }
            position.isPlaying = info->getIsPlaying();
            position.isRecording = info->getIsRecording();
            position.isLooping = info->getIsLooping();
        }

    return position;
}

bool VandrelAudioProcessor::isTapWindowOpen() const noexcept
{
    // Half the longest delay: taps further apart start over.
    const auto limit = (juce::int64) (currentSampleRate * maxDelaySeconds * 0.5);
    return (juce::int64) tapCounter < limit;
}

void VandrelAudioProcessor::updateTap (const juce::MidiBuffer& midiMessages, int numSamples)
{
    // Looked at before the locked exchange: most blocks carry no request.
    const bool button = tapRequested.load (std::memory_order_relaxed) && tapRequested.exchange (false);
    const bool wasOpen = isTapWindowOpen();
    bool open = wasOpen;

    // A button tap with the window closed starts counting, and its whole block counts.
    if (! open && button)
    {
        tapCounter = 0;
        open = true;
    }

    auto tapAfter = [this] (juce::uint32 interval) {
        if (interval > 0) // a chord is one tap: an interval of 0 never sets the time
            setTimeFromTap ((float) ((double) interval * 1000.0 / currentSampleRate));
        tapCounter = 0;
    };

    if (isOn (midiTapParam))
    {
        // The button only restarts counting here: a note-on in the block in which it opened the
        // window restarts it again at the note, it is no second tap.
        bool counting = wasOpen;
        juce::uint32 last = 0;
        for (const auto event : midiMessages)
        {
            if (! MidiEvents::isNoteOn (event))
                continue;

            const auto p = (juce::uint32) MidiEvents::positionInBlock (event, numSamples);
            if (! counting)
            {
                counting = open = true;
                tapCounter = 0;
            }
            else
            {
                tapAfter (tapCounter + (p - last));
            }
            last = p;
        }

        if (open)
            tapCounter = tapCounter + ((juce::uint32) numSamples - last);
        return;
    }

    if (open)
    {
        if (button && tapCounter != 0)
            tapAfter (tapCounter);
        tapCounter += (juce::uint32) numSamples;
    }
}

void VandrelAudioProcessor::setTimeFromTap (float milliseconds)
{
    constexpr auto msUnit = (float) TimeUnits::milliseconds;
    if (timeUnitParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, timeUnitParameter->getValue())) != msUnit)
    {
        timeUnitParameter->beginChangeGesture();
        timeUnitParameter->setValueNotifyingHost (timeUnitParameter->convertTo0to1 (msUnit));
        timeUnitParameter->endChangeGesture();
    }

    timeMSParameter->beginChangeGesture();
    timeMSParameter->setValueNotifyingHost (timeMSParameter->convertTo0to1 (milliseconds));
    timeMSParameter->endChangeGesture();
}

void VandrelAudioProcessor::buildSideChain (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& mainView,
                                            int numSamples)
{
    sideChainBuffer.clear();

    const int sideChannels = getChannelCountOfBus (true, 1);
    const int sideOffset = getChannelCountOfBus (true, 0);
    const bool external =
        isOn (duckSideParam) && sideChannels > 0 && sideOffset + sideChannels <= buffer.getNumChannels();

    if (external)
    {
        for (int ch = 0; ch < sideChannels; ++ch)
            sideChainBuffer.addFrom (0, 0, buffer, sideOffset + ch, 0, numSamples);
        return;
    }

    for (int ch = 0; ch < mainView.getNumChannels(); ++ch)
        sideChainBuffer.addFrom (0, 0, mainView, ch, 0, numSamples);
}

void VandrelAudioProcessor::addMidiTestImpulses (juce::AudioBuffer<float>& mainView, int numSamples)
{
    if (! isOn (midiImpParam) || numSamples == 0)
        return;

    for (const auto event : keysOutput)
    {
        if (! MidiEvents::isNoteOn (event))
            continue;

        const auto level = (float) MidiEvents::velocity (event) * (1.0f / 127.0f);
        const auto position = MidiEvents::positionInBlock (event, numSamples);
        for (int ch = 0; ch < mainView.getNumChannels(); ++ch)
            mainView.addSample (ch, position, level);
    }
}

void VandrelAudioProcessor::addButtonTestImpulse (juce::AudioBuffer<float>& mainView, int numSamples)
{
    if (numSamples == 0 || ! testImpulseRequested.load (std::memory_order_relaxed)
        || ! testImpulseRequested.exchange (false))
        return;

    for (int ch = 0; ch < mainView.getNumChannels(); ++ch)
        mainView.addSample (ch, 0, 0.9f);
}

void VandrelAudioProcessor::fillWorkBuffer (const juce::AudioBuffer<float>& mainView, int mainIn, int numSamples)
{
    if (mainIn <= 0)
    {
        workBuffer.clear();
        return;
    }

    workBuffer.copyFrom (0, 0, mainView, 0, 0, numSamples);
    workBuffer.copyFrom (1, 0, mainView, mainIn - 1, 0, numSamples);

    if (isOn (monoInputParam) && mainIn > 1)
    {
        workBuffer.addFrom (0, 0, workBuffer, 1, 0, numSamples);
        workBuffer.copyFrom (1, 0, workBuffer, 0, 0, numSamples);
        workBuffer.applyGain (0.70710677f);
    }
}

void VandrelAudioProcessor::clipOutput (juce::AudioBuffer<float>& mainView, int numSamples)
{
    // NaN becomes silence.
    for (int ch = 0; ch < mainView.getNumChannels(); ++ch)
        SampleLimits::limit (mainView.getWritePointer (ch), numSamples, outputLimit);
}

void VandrelAudioProcessor::feedOutputProbes (const juce::AudioBuffer<float>& mainView, int mainOut, int numSamples)
{
    if (mainOut <= 0)
        return;

    outputProbeLeft.feedFloat (mainView.getReadPointer (0), numSamples);
    outputProbeRight.feedFloat (mainView.getReadPointer (mainOut - 1), numSamples);
}

double VandrelAudioProcessor::getTailLengthSeconds() const
{
    // The longest echo the line holds; a host trusting 0 would cut the echoes off when rendering.
    return maxDelaySeconds;
}

juce::AudioProcessorEditor* VandrelAudioProcessor::createEditor()
{
    return new ResizableEditorWrapper (*this, parameters);
}

const juce::String VandrelAudioProcessor::getProgramName (int)
{
    return presetsHandler.getHostProgramName();
}

void VandrelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    presetsHandler.deliverPendingChanges(); // a "*" still waiting for the timer goes into the blob
    StateBlob::write (parameters.copyState(), presetsHandler.programName.get(), presetsHandler.programDescription.get(),
                      destData);
}

void VandrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadState (data, sizeInBytes);
}

bool VandrelAudioProcessor::loadState (const void* data, int sizeInBytes)
{
    // Read once: the editor may switch the lock while a host thread loads.
    const auto keepMix = mixLocked.load();
    if (keepMix)
        lockedMixValue = StateBlob::currentValue (parameters, ParamIDs::drywet);

    const auto document = StateBlob::read (data, sizeInBytes);
    if (document != nullptr)
    {
        requestReset (Reset::stateReplaced);
        StateBlob::applyParameters (*document, parameters);
        const auto name = StateBlob::programNameOf (*document);
        presetsHandler.setProgramName (name);
        presetsHandler.setProgramDescription (StateBlob::programDescriptionOf (*document, name), true);
    }

    if (keepMix)
        StateBlob::setValueWithGesture (parameters, ParamIDs::drywet, lockedMixValue);

    return document != nullptr;
}

void VandrelAudioProcessor::setRandomSeed (juce::int64 seed)
{
    lfo.setRandomSeed (seed);
    stereoDelay.multieffect.setRandomSeed (seed);
}

bool VandrelAudioProcessor::isParamLocked (const juce::String& parameterID) const
{
    return parameterID == ParamIDs::drywet && mixLocked.load();
}

void VandrelAudioProcessor::setParamLocked (const juce::String& parameterID, bool locked)
{
    if (parameterID == ParamIDs::drywet)
        mixLocked = locked;
}

void VandrelAudioProcessor::requestReset (Reset kind) noexcept
{
    auto pending = pendingReset.load();
    while (kind > pending && ! pendingReset.compare_exchange_weak (pending, kind))
    {
    }
}

void VandrelAudioProcessor::setParameterToDefault (const juce::String& parameterID)
{
    Programs::setParameterToDefault (parameters, parameterID);
}

void VandrelAudioProcessor::randomizeParameter (const juce::String& parameterID, float offset, float range)
{
    Programs::randomizeParameter (parameters, random, parameterID, offset, range);
}

void VandrelAudioProcessor::loadDefaultProgram()
{
    Programs::loadDefault (parameters, presetsHandler, mixLocked.load());
}

void VandrelAudioProcessor::loadRandomProgram()
{
    Programs::loadRandom (parameters, random, presetsHandler, mixLocked.load());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VandrelAudioProcessor();
}
