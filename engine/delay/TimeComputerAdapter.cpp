/*
 * Connects the parameter listeners and the audio thread to one time computer per unit. Parameter
 * changes are posted into an inbox, and takeParameterChanges moves them into the stored glide and
 * modulation settings and into each unit's computer. render then draws the active unit's curve
 * into the time buffer. The stored settings are re-sent to a computer when its unit is selected
 * and at prepare. For a division unit, refreshTempo first turns the host tempo and the current
 * division into milliseconds. prepare must come before render, because it gives every computer the
 * shared glide histories and the block size.
 */
#include "engine/delay/TimeComputerAdapter.h"
#include "engine/ParameterLayout.h"
#include "engine/PluginConstants.h"

#include <cmath>

namespace
{
// Far beyond the longest delay; keeps absurd host tempos from flooding the glide's running sums.
constexpr double longestTempoTimeMs = 1.0e6;

// Indices outside the table are clamped to the first or last key, so any rounded knob value maps
// to some entry. The lookup relies on the keys being contiguous from 0.
double divisionLength (int index) noexcept
{
    // Keys run from 0 without a gap.
    return syncDivisions.find (juce::jlimit (0, (int) syncDivisions.size() - 1, index))->second.second;
}

// One division at the given tempo, in ms.
double tempoTimeMs (double bpm, double division) noexcept
{
    // 60000 / bpm is one beat in ms, and four beats make a whole note. For example, 120 bpm with
    // division 0.25 gives 500 × 0.25 × 4 = 500 ms.
    return 60.0 / bpm * 1000.0 * division * 4.0;
}

// A computer starts from its parameter's default; a division is taken at the fallback tempo.
double startingTime (const TimeUnits::Row& row)
{
    // For a division row the default is an index into the division table, not a time, so it is
    // converted at the fallback tempo. Other rows use the default as it is.
    const auto value = (double) parameterDefault (*row.startParameter);
    return row.knob == TimeUnits::Knob::division ? tempoTimeMs (fallbackTempoBpm, divisionLength ((int) value)) : value;
}
} // namespace

// Maps each inbox slot to the parameter ID it listens for. Knob slots are placed by unit number,
// so slot firstKnobSlot + unit carries that unit's knob.
ParameterInbox<TimeComputerAdapter::numSlots>::SlotIDs TimeComputerAdapter::slotIDs()
{
    ParameterInbox<numSlots>::SlotIDs ids {};
    ids[timeUnitSlot] = &ParamIDs::timeUnit;

    for (const auto& row : TimeUnits::rows())
        ids[(size_t) (firstKnobSlot + row.unit)] = row.knobParameter;

    ids[timeSmoothingSlot] = &ParamIDs::timeSmoothing;
    ids[timeLinSmoothingSlot] = &ParamIDs::timeLinSmoothing;
    ids[timeModAmtSlot] = &ParamIDs::timeModAmt;
    ids[timeDeltaSlot] = &ParamIDs::timeDelta;
    ids[timeSmtRatioSlot] = &ParamIDs::timeSmtRatio;
    return ids;
}

// The starting division is the timeBPM parameter's default, read as a division index. bpmTimeMs
// holds the fallback-tempo time until refreshTempo sees a real tempo.
TimeComputerAdapter::TimeComputerAdapter() : division (divisionLength ((int) parameterDefault (ParamIDs::timeBPM)))
{
    bpmTimeMs = tempoTimeMs (fallbackTempoBpm, division);

    // Computers are added in row order, and later getUnchecked (row.unit) and getUnchecked (unit)
    // index them by unit. This relies on the rows being ordered by unit from 0.
    for (const auto& row : TimeUnits::rows())
        computers.add (new TimeComputer (startingTime (row), row.unit));
}

// Pushes the stored copies of the five shared settings into one computer. A computer that sat idle
// gets the changes made while another unit was active.
void TimeComputerAdapter::sendGlideAndModulation (TimeComputer& computer) noexcept
{
    computer.set (TimeComputer::Setting::timeDelta, timeDelta);
    computer.set (TimeComputer::Setting::timeSmoothing, glideTime);
    computer.set (TimeComputer::Setting::timeModAmt, modAmount);
    computer.set (TimeComputer::Setting::timeLinSmoothing, linearGlide);
    computer.set (TimeComputer::Setting::timeSmtRatio, glideRatio);
}

void TimeComputerAdapter::takeParameterChanges() noexcept
{
    // changed is a bit mask of the slots posted since the last call; zero means there is nothing
    // to take.
    const auto changed = inbox.takeChanged();

    if (changed == 0)
        return;

    const auto has = [changed] (int slot) { return ParameterInbox<numSlots>::contains (changed, slot); };

    // The stored settings first, so that a unit switch in the same block re-sends the newest ones.
    struct Stored
    {
        int slot;
        float* member;
        TimeComputer::Setting setting;
    };
    const Stored stored[] = { { timeDeltaSlot, &timeDelta, TimeComputer::Setting::timeDelta },
                              { timeSmoothingSlot, &glideTime, TimeComputer::Setting::timeSmoothing },
                              { timeModAmtSlot, &modAmount, TimeComputer::Setting::timeModAmt },
                              { timeLinSmoothingSlot, &linearGlide, TimeComputer::Setting::timeLinSmoothing },
                              { timeSmtRatioSlot, &glideRatio, TimeComputer::Setting::timeSmtRatio } };

    for (const auto& s : stored)
        if (has (s.slot))
            *s.member = inbox.get (s.slot);

    // On a unit switch the posted value is rounded and clamped to a valid unit. The whole stored
    // set then goes to the new computer, including changes posted in this same block, since the
    // copies above already hold them.
    if (has (timeUnitSlot))
    {
        unit = juce::jlimit (0, (int) TimeUnits::numUnits - 1, juce::roundToInt (inbox.get (timeUnitSlot)));
        sendGlideAndModulation (*computers.getUnchecked (unit));
    }
    else
    {
        // Without a switch, only the changed settings go, and only to the active computer. The
        // others receive them when they are next selected.
        for (const auto& s : stored)
            if (has (s.slot))
                computers.getUnchecked (unit)->set (s.setting, *s.member);
    }

    // Each unit's knob reaches its own computer, whether or not that unit is active.
    for (const auto& row : TimeUnits::rows())
    {
        float value;
        // changedValue gives the value only when that unit's knob slot is in the mask.
        if (! inbox.changedValue (changed, firstKnobSlot + row.unit, value))
            continue;

        auto& computer = *computers.getUnchecked (row.unit);

        switch (row.knob)
        {
            case TimeUnits::Knob::time:
                computer.set (TimeComputer::Setting::anyTimeUnit, value);
                break;
            case TimeUnits::Knob::tuning:
                computer.set (TimeComputer::Setting::timeTune, value);
                break;
            case TimeUnits::Knob::division:
                // A division knob only updates division. render's call to refreshTempo turns it
                // into a time once the tempo or division differs from the last pair used.
                division = divisionLength (juce::roundToInt (value));
                break;
        }
    }
}

void TimeComputerAdapter::prepare (double sampleRate, int maximumBlockSize)
{
    takeParameterChanges();
    glideHistories.prepare (sampleRate);

    for (int i = computers.size(); --i >= 0;)
    {
        auto& computer = *computers.getUnchecked (i);
        computer.prepare (sampleRate, maximumBlockSize, &glideHistories);
        sendGlideAndModulation (computer);
    }
}

void TimeComputerAdapter::release()
{
    for (int i = computers.size(); --i >= 0;)
        computers.getUnchecked (i)->release();
    glideHistories.release();
}

void TimeComputerAdapter::refreshTempo (double bpm) noexcept
{
    // Non-finite or non-positive tempos fall back to fallbackTempoBpm, so tempoTimeMs never
    // divides by zero or a negative number.
    if (! std::isfinite (bpm) || bpm <= 0.0)
        bpm = fallbackTempoBpm;

    // lastBpm starts at -1 and bpm is positive here, so the first call always sends a time.
    if (bpm == lastBpm && division == lastDivision)
        return;

    bpmTimeMs = juce::jmin (longestTempoTimeMs, tempoTimeMs (bpm, division));
    // Only the active computer receives the tempo time; render calls this only while the active
    // unit's knob is a division.
    computers.getUnchecked (unit)->set (TimeComputer::Setting::anyTimeUnit, (float) bpmTimeMs);
    lastBpm = bpm;
    lastDivision = division;
}

bool TimeComputerAdapter::usesModulation() const noexcept
{
    return computers.getUnchecked (unit)->usesModulation();
}

bool TimeComputerAdapter::render (double bpm, const juce::MidiBuffer& notes, juce::AudioBuffer<double>& timeBuffer,
                                  int numSamples, bool fillWhenSteady) noexcept
{
    if (TimeUnits::rows()[(size_t) unit].knob == TimeUnits::Knob::division)
        refreshTempo (bpm);

    auto& computer = *computers.getUnchecked (unit);
    // n is clamped to the buffer's length and to the computer's maximum block size, and a negative
    // count becomes 0.
    const int n = juce::jlimit (0, juce::jmin (timeBuffer.getNumSamples(), computer.getMaximumBlockSize()), numSamples);
    // At most two channels are written; a mono buffer gets only channel 0.
    const int numChannels = juce::jmin (2, timeBuffer.getNumChannels());

    // In the steady case each channel has one time for the whole block. It is clamped to the
    // longest delay and written out only when fillWhenSteady is set.
    if (computer.renderSteady (notes, n, steadySeconds))
    {
        for (int ch = 0; ch < 2; ++ch)
            steadySeconds[ch] = TimeComputer::limitToLongestDelay (steadySeconds[ch]);

        if (fillWhenSteady)
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::fill (timeBuffer.getWritePointer (ch), steadySeconds[ch], n);

        return true;
    }

    // renderModulated is tried only with two channels. When it reports success, the remaining
    // stages are skipped.
    if (numChannels == 2 && computer.renderModulated (notes, timeBuffer, n))
        return false;

    // The stages run as base time, glide, modulation from timeBuffer's current contents, then
    // conversion to seconds. Modulation reads timeBuffer before the copy below overwrites it.
    computer.renderBase (notes, n);
    computer.applyGlide (n);
    computer.applyModulation (timeBuffer, n);
    computer.toSeconds (n);

    if (n == 0)
        return false;

    const auto& curve = computer.getCurve();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* in = curve.getReadPointer (ch);
        auto* out = timeBuffer.getWritePointer (ch);

        // Each curve sample is clamped by limitToLongestDelay as it is copied into timeBuffer.
        for (int i = 0; i < n; ++i)
            out[i] = TimeComputer::limitToLongestDelay (in[i]);
    }

    return false;
}
