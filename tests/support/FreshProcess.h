#pragma once

// JUCE takes some decisions once per process (whether a desktop file chooser exists, for one): a
// test that depends on them runs alone in a process of its own, whatever ran before it. Under
// CTest every test has its own process already; a run of several tests in one process hands such
// a test to a new process of the same program.
namespace FreshProcess
{
// True when the current test is the only one this process runs: it goes on here. Otherwise
// runs it alone in a new process of this program, fails unless that run passed, and returns
// false: the caller returns at once.
bool runsHere();
} // namespace FreshProcess
