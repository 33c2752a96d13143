#include "engine/TimeUnits.h"
#include "engine/ParameterIDs.h"

const std::array<TimeUnits::Row, TimeUnits::numUnits>& TimeUnits::rows()
{
    using namespace ParamIDs;
    // "BPM" starts from its division's length at the fallback tempo; "MIDI" shows the fine tuning
    // and starts from the "NN" default until a note arrives.
    static const std::array<Row, numUnits> table { {
        { meters, "Meters", " dm", &timeMTName, &timeMTName, 2 },
        { samples, "Samples", " smp", &timeSmpName, &timeSmpName, 3 },
        { milliseconds, "ms", " ms", &timeMS, &timeMS, 4 },
        { tempo, "BPM", " %.", &timeBPM, &timeBPM, 5 },
        { hertz, "Hz", " Hz", &timeHZ, &timeHZ, 6 },
        { noteNumber, "NN", " cnt", &timeNN, &timeNN, 7 },
        { midiNote, "MIDI", " cnt", &timeTune, &timeNN, 8 },
    } };
    return table;
}
