/*
 * Defines the protected constructor and destructor of the abstract probe base.
 */
#include "engine/modulation/Probe.h"

Probe::Probe() noexcept = default;
Probe::~Probe() = default;
