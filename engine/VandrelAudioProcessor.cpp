#include "engine/VandrelAudioProcessor.h"
#include "engine/ParameterLayout.h"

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
    monoInputParam = parameters.getRawParameterValue (ParamIDs::monoInput);
    duckSideParam = parameters.getRawParameterValue (ParamIDs::duckSide);
    midiImpParam = parameters.getRawParameterValue (ParamIDs::midiImp);
    midiTapParam = parameters.getRawParameterValue (ParamIDs::midiTap);
}

VandrelAudioProcessor::~VandrelAudioProcessor() = default;

void VandrelAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto n = juce::jmax (1, maximumExpectedSamplesPerBlock);
    workBuffer.setSize (2, n);
    sideChainBuffer.setSize (1, n);
    phaseBuffer.setSize (2, n);
    timeBuffer.setSize (2, n);

    currentSampleRate = sampleRate;
}

void VandrelAudioProcessor::releaseResources()
{
    workBuffer.setSize (0, 0);
    sideChainBuffer.setSize (0, 0);
    phaseBuffer.setSize (0, 0);
    timeBuffer.setSize (0, 0);
}

bool VandrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    const auto sideChain = layouts.inputBuses.size() > 1 ? layouts.getChannelSet (true, 1) : juce::AudioChannelSet::disabled();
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
    juce::ignoreUnused (midiMessages);
    juce::ScopedNoDenormals noDenormals;
    juce::ignoreUnused (buffer);
}

double VandrelAudioProcessor::getTailLengthSeconds() const
{
    // The longest echo the line holds; a host trusting 0 would cut the echoes off when rendering.
    return 10.0;
}

juce::AudioProcessorEditor* VandrelAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

const juce::String VandrelAudioProcessor::getProgramName (int)
{
    return "Default program";
}

void VandrelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ignoreUnused (destData);
}

void VandrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ignoreUnused (data, sizeInBytes);
}

void VandrelAudioProcessor::requestReset (int mode) noexcept
{
    auto pending = pendingReset.load();
    while (mode > pending && ! pendingReset.compare_exchange_weak (pending, mode))
    {
    }
}

void VandrelAudioProcessor::setParameterToDefault (const juce::String& parameterID)
{
    if (auto* parameter = parameters.getParameter (parameterID))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VandrelAudioProcessor();
}
