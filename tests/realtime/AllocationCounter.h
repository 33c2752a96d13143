#pragma once

// Counts heap allocations made by the calling thread between start() and stop().
namespace AllocationCounter
{
bool isAvailable();
void start();
long stop();
} // namespace AllocationCounter
