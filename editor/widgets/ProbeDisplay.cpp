/*
 * Each timer tick asks the subclass whether its picture changed and repaints only then; the
 * ProbeLink switches the probe on and off.
 */
#include "editor/widgets/ProbeDisplay.h"

#include "engine/modulation/Probe.h"

ProbeDisplay::ProbeDisplay()
{
    startTimer (refreshPeriodMs);
}

ProbeDisplay::~ProbeDisplay()
{
    stopTimer();
}

void ProbeDisplay::setSource (Probe* probe)
{
    source.attach (probe);
}

void ProbeDisplay::releaseSource()
{
    source.release();
}

void ProbeDisplay::timerCallback()
{
    if (pictureChanged())
        repaint();
}
