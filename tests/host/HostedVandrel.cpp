/*
 * Loads the built VST3 bundle through JUCE's VST3 hosting and drives the one plug-in in it block
 * by block, much as a host would. The constructor finds the bundle, requires it to hold exactly
 * one plug-in type, creates the instance, attaches the fixed-tempo play head and keeps the
 * automatable parameters other than bypass. prepare() must run before render(): it records the
 * rate and maximum block size and sizes a reusable block buffer and MIDI buffer. render() cuts the
 * input into blocks, places main and side-chain channels where the plug-in expects them, processes
 * them and gathers the main output, with the play head advancing after each block. The free
 * functions build test signals and check the output.
 */
#include "HostedVandrel.h"

#include <cmath>

#ifndef VANDREL_VST3_BUNDLE
#error "VANDREL_VST3_BUNDLE must name the built Vandrel.vst3"
#endif

// Tempo and sample time come from the public fields; the PPQ position stays 0 and the transport
// never plays, so tempo-synced code sees a tempo but no running song position.
juce::Optional<juce::AudioPlayHead::PositionInfo> FixedTempoPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setTimeInSamples (timeInSamples);
    info.setPpqPosition (0.0);
    info.setIsPlaying (false);
    return info;
}

juce::File HostedVandrel::bundleFile()
{
    // An empty or unset variable falls back to the path compiled in through VANDREL_VST3_BUNDLE.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VANDREL_VST3_BUNDLE", {});
    return juce::File (fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (VANDREL_VST3_BUNDLE));
}

HostedVandrel::HostedVandrel()
{
    const auto bundle = bundleFile();

    // On every early return the instance stays null, so isLoaded() is false and loadError() gives
    // the reason.
    if (! bundle.exists())
    {
        error = "no plug-in bundle at " + bundle.getFullPathName();
        return;
    }

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    auto& vst3 = *formats.getFormat (0);

    juce::OwnedArray<juce::PluginDescription> found;
    vst3.findAllTypesForFile (found, bundle.getFullPathName());

    // Zero types, or more than one, counts as a failure.
    if (found.size() != 1)
    {
        error = "expected one plug-in in " + bundle.getFullPathName() + ", found " + juce::String (found.size());
        return;
    }

    pluginDescription = *found[0];
    // The rate and block size here only create the instance; prepare() sets the ones used for
    // rendering, and createPluginInstance writes its reason into error if it fails.
    instance = formats.createPluginInstance (pluginDescription, 48000.0, 512, error);

    if (instance == nullptr)
        return;

    // playHead is a member, so the pointer stays valid as long as this object does; the destructor
    // detaches it before the instance is destroyed.
    instance->setPlayHead (&playHead);

    const auto* bypass = instance->getBypassParameter();

    // The order of own follows the instance's parameter order, and parameter() indexes it by table
    // position, so the two orders must agree.
    for (auto* p : instance->getParameters())
        if (p->isAutomatable() && p != bypass)
            own.add (p);
}

HostedVandrel::~HostedVandrel()
{
    if (instance != nullptr)
    {
        instance->releaseResources();
        instance->setPlayHead (nullptr);
    }
}

juce::Array<juce::AudioProcessorParameter*> HostedVandrel::ownParameters() const
{
    return own;
}

juce::AudioProcessorParameter& HostedVandrel::parameter (const juce::String& id) const
{
    // The index checks are jassert only, so an id outside the table is caught only in debug
    // builds.
    const auto index = hostParameterIndex (id);
    jassert (index >= 0 && index < own.size());
    return *own[index];
}

void HostedVandrel::setNormalised (const juce::String& id, float normalisedValue)
{
    auto& p = parameter (id);
    // The change is wrapped in a gesture, as a host's own control does.
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalisedValue);
    p.endChangeGesture();
}

void HostedVandrel::set (const juce::String& id, float plainValue)
{
    // The plain value is turned into 0..1 with the table's entry for this id before it reaches the
    // plug-in.
    setNormalised (id, normalise (hostParameter (id), plainValue));
}

juce::String HostedVandrel::text (const juce::String& id) const
{
    return parameter (id).getCurrentValueAsText();
}

void HostedVandrel::prepare (double newSampleRate, int maximumBlockSize)
{
    // Releasing first lets prepare() be called again with a new rate or block size.
    instance->releaseResources();
    instance->prepareToPlay (newSampleRate, maximumBlockSize);
    preparedRate = newSampleRate;
    preparedBlockSize = maximumBlockSize;

    // JUCE processes in place in one buffer, so it needs as many channels as the wider of the
    // input and output sides.
    const auto channels = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    blockBuffer.setSize (channels, maximumBlockSize);
    blockMidi.ensureSize (4096);
}

void HostedVandrel::processOneBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    instance->processBlock (block, midi);
    playHead.timeInSamples += block.getNumSamples();
}

juce::AudioBuffer<float> HostedVandrel::render (const juce::AudioBuffer<float>& mainInput,
                                                const juce::AudioBuffer<float>* sideChain, const juce::MidiBuffer& midi,
                                                int blockSize)
{
    jassert (preparedBlockSize > 0);
    const auto total = mainInput.getNumSamples();
    // A blockSize of 0 or below uses the prepared maximum, and a larger one is capped: with 512
    // prepared, 100 gives 100 and 1000 gives 512.
    const auto step = blockSize > 0 ? juce::jmin (blockSize, preparedBlockSize) : preparedBlockSize;

    const auto* mainIn = instance->getBus (true, 0);
    const auto* sideIn = instance->getBus (true, 1);
    const auto* mainOut = instance->getBus (false, 0);
    // An absent or disabled bus counts as zero channels and gets no input.
    const auto mainInChannels = mainIn != nullptr && mainIn->isEnabled() ? mainIn->getNumberOfChannels() : 0;
    const auto sideChannels = sideIn != nullptr && sideIn->isEnabled() ? sideIn->getNumberOfChannels() : 0;
    const auto outChannels = mainOut != nullptr ? mainOut->getNumberOfChannels() : 0;

    // At least one channel, so the buffer is valid even without an output bus.
    juce::AudioBuffer<float> output (juce::jmax (1, outChannels), total);
    output.clear();

    for (int start = 0; start < total; start += step)
    {
        const auto n = juce::jmin (step, total - start);
        // The block refers to blockBuffer's memory with n samples, so no audio buffer is allocated
        // per block.
        juce::AudioBuffer<float> block (blockBuffer.getArrayOfWritePointers(), blockBuffer.getNumChannels(), n);
        // Cleared so that channels given no input, such as the side chain when none is passed,
        // carry silence rather than the last block's output.
        block.clear();

        // jmin repeats the last input channel: a mono input feeds both channels of a stereo bus.
        for (int ch = 0; ch < mainInChannels; ++ch)
            block.copyFrom (instance->getChannelIndexInProcessBlockBuffer (true, 0, ch), 0, mainInput,
                            juce::jmin (ch, mainInput.getNumChannels() - 1), start, n);

        if (sideChain != nullptr)
            for (int ch = 0; ch < sideChannels; ++ch)
                block.copyFrom (instance->getChannelIndexInProcessBlockBuffer (true, 1, ch), 0, *sideChain,
                                juce::jmin (ch, sideChain->getNumChannels() - 1), start, n);

        blockMidi.clear();
        // Events in [start, start + n) are moved to the block's own time: with 512-sample blocks,
        // an event at 600 lands at 88 in the second block.
        blockMidi.addEvents (midi, start, n, -start);

        processOneBlock (block, blockMidi);

        for (int ch = 0; ch < outChannels; ++ch)
            output.copyFrom (ch, start, block, instance->getChannelIndexInProcessBlockBuffer (false, 0, ch), 0, n);
    }

    return output;
}

void HostedVandrel::renderSilence (int numSamples, const juce::MidiBuffer& midi)
{
    // Two silent channels; the output is discarded, but the play head still advances.
    render (makeSilence (2, numSamples), nullptr, midi);
}

juce::AudioBuffer<float> makeSilence (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    buffer.clear();
    return buffer;
}

juce::AudioBuffer<float> makeImpulse (int numChannels, int numSamples, int position, float level)
{
    auto buffer = makeSilence (numChannels, numSamples);

    // position must lie inside the buffer; each channel gets the same sample.
    for (int ch = 0; ch < numChannels; ++ch)
        buffer.setSample (ch, position, level);

    return buffer;
}

juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float level, juce::int64 seed)
{
    // The same seed gives the same noise, with samples in [-level, level).
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float level)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), level, numSamples);

    return buffer;
}

juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequency, double sampleRate, float level)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // Phase 0 at the first sample, and the same value on every channel.
        const auto value = (float) (level * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample (ch, i, value);
    }

    return buffer;
}

bool allFiniteWithin (const juce::AudioBuffer<float>& buffer, float limit, juce::String& firstProblem)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* data = buffer.getReadPointer (ch);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // NaN, infinity or a magnitude above limit fails; firstProblem is written only on
            // failure.
            if (! std::isfinite (data[i]) || std::abs (data[i]) > limit)
            {
                firstProblem =
                    "channel " + juce::String (ch) + ", sample " + juce::String (i) + ": " + juce::String (data[i], 6);
                return false;
            }
        }
    }

    return true;
}

double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples)
{
    double sum = 0.0;
    const auto* data = buffer.getReadPointer (channel);

    for (int i = start; i < start + numSamples; ++i)
        sum += (double) data[i] * data[i];

    // The range is not checked against the buffer; a count of 0 gives 0 rather than dividing by
    // zero.
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}
