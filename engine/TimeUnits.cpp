#include "engine/TimeUnits.h"
#include "engine/ParameterIDs.h"

const std::array<TimeUnits::Row, TimeUnits::numUnits>& TimeUnits::rows()
{
    using namespace ParamIDs;
    // "BPM" starts from its division's length at the fallback tempo; "MIDI" shows the fine tuning
    // and starts from the "NN" default until a note arrives.
    static const std::array<Row, numUnits> table { {
        { meters, "Meters", " dm", 0.1, &timeMTName, Knob::time, &timeMTName, 2 },
        { samples, "Samples", " smp", 1.0, &timeSmpName, Knob::time, &timeSmpName, 3 },
        { milliseconds, "ms", " ms", 1.0, &timeMS, Knob::time, &timeMS, 4 },
        { tempo, "BPM", " %.", 0.001, &timeBPM, Knob::division, &timeBPM, 5 },
        { hertz, "Hz", " Hz", 1.0, &timeHZ, Knob::time, &timeHZ, 6 },
        { noteNumber, "NN", " cnt", 0.01, &timeNN, Knob::time, &timeNN, 7 },
        { midiNote, "MIDI", " cnt", 0.01, &timeTune, Knob::tuning, &timeNN, 8 },
    } };
    return table;
}
