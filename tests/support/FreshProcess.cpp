/*
 * Reruns a test alone when this process runs several: it starts this same program filtered to that
 * one test, and turns the child's exit code and printed summary into expectations on the calling
 * test.
 */
#include "support/FreshProcess.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace FreshProcess
{
bool runsHere()
{
    const auto& unit = *testing::UnitTest::GetInstance();
    // A process that runs only this test has taken no per-process decision before it, so the test
    // goes on here.
    if (unit.test_to_run_count() == 1)
        return true;

    const auto* test = unit.current_test_info();
    const juce::StringArray command {
        // The kernel's own link: JUCE's answer may be relative to a working directory since left.
        juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName(),
        juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name()
    };
    juce::ChildProcess child;
    if (! child.start (command))
    {
        ADD_FAILURE() << "cannot start " << command.joinIntoString (" ");
        return false;
    }

    // Reading all output before waiting drains the pipe, so a child that prints a lot cannot block
    // while this process waits on it.
    const auto output = child.readAllProcessOutput();
    EXPECT_TRUE (child.waitForProcessToFinish (60000));
    EXPECT_EQ (child.getExitCode(), 0u);
    // A skipped child run fails this check as well as a failed one.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.") && ! output.contains ("[  SKIPPED ]"))
        << "alone in a new process:\n"
        << output;
    return false;
}
} // namespace FreshProcess
