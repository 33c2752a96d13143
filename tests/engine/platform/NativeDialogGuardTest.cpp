#include <gtest/gtest.h>
#include <csignal>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/platform/NativeDialogGuard.h"
#include "support/ComponentHarness.h"
#include "support/ProcessStubs.h"
#include "support/TemporaryFolder.h"

using namespace ProcessStubs;

namespace
{
class NativeDialogGuardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.getChildFile ("start").createDirectory()); }

    TemporaryFolder scratch { "guard" };
    const juce::File folder = scratch.folder;
};

// What JUCE's chooser does: move the process, set WINDOWID, start a helper that lives on.
int actLikeTheChooser (const juce::File& startFolder, const juce::String& helper)
{
    startFolder.setAsCurrentWorkingDirectory();
    setenv ("WINDOWID", "4242", 1);
    const auto pid = fork();
    if (pid == 0)
    {
        const auto path = helper.toStdString();
        execl (path.c_str(), path.c_str(), nullptr);
        _exit (127);
    }
    return (int) pid;
}

// A helper that ends the way a threaded one (zenity is a GTK program) may: its main thread is
// gone, so /proc shows it as a zombie, while another thread is still ending, so it cannot be
// reaped yet.
int startHelperWhoseLastThreadEndsLater (const juce::String& helperName)
{
    const auto pid = fork();
    if (pid == 0)
    {
        prctl (PR_SET_NAME, helperName.toRawUTF8());
        pthread_t last;
        pthread_create (
            &last, nullptr,
            [] (void*) -> void* {
                usleep (100 * 1000);
                _exit (0);
            },
            nullptr);
        // The main thread alone, without unwinding into the test that forked it.
        syscall (SYS_exit, 0);
    }
    return (int) pid;
}
} // namespace

TEST_F (NativeDialogGuardTest, PutsBackTheWorkingDirectoryAndWindowId)
{
    const ScopedWorkingDirectory cwd (folder);
    for (const auto* windowId : { "", "host-window" })
    {
        SCOPED_TRACE (windowId);
        const ScopedEnvironment variable ("WINDOWID", windowId);
        NativeDialogGuard guard;
        const auto helper = actLikeTheChooser (folder.getChildFile ("start"), "/bin/true");
        guard.restore();

        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), folder);
        EXPECT_EQ (juce::String (std::getenv ("WINDOWID")), windowId);
        ASSERT_EQ (children(), std::vector<int> { helper });
        waitpid (helper, nullptr, 0);
    }
}

TEST_F (NativeDialogGuardTest, ReapsAKilledHelperAndNothingElse)
{
    const auto helper = writeScript (folder, "zenity", "while :; do sleep 0.1; done");
    const auto other = writeScript (folder, "other", "touch started; while :; do sleep 0.1; done");
    const ScopedWorkingDirectory cwd (folder);
    const ScopedEnvironment variable ("WINDOWID", "");

    NativeDialogGuard guard;
    const auto helperPid = actLikeTheChooser (folder, helper.getFullPathName());
    const auto otherPid = actLikeTheChooser (folder, other.getFullPathName());
    guard.restore();
    // The other one must have become "other": until then it still looks like a helper to be.
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return folder.getChildFile ("started").exists(); }, 5000));

    kill (helperPid, SIGKILL);
    kill (otherPid, SIGKILL);
    guard.reapHelpers (2000);
    EXPECT_FALSE (processExists (helperPid));

    // Not a chooser helper: whoever started it reaps it.
    ASSERT_TRUE (ComponentHarness::pumpUntil (
        [] {
            const auto zombies = zombieChildren();
            return zombies.has_value() && ! zombies->empty();
        },
        5000));
    EXPECT_EQ (zombieChildren(), std::vector<int> { otherPid });
    waitpid (otherPid, nullptr, 0);
}

TEST_F (NativeDialogGuardTest, WaitsForAHelperWhoseLastThreadEndsAfterItsMainOne)
{
    const ScopedWorkingDirectory cwd (folder);
    NativeDialogGuard guard;
    const auto helper = startHelperWhoseLastThreadEndsLater ("zenity");
    guard.restore();
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return hasEnded (helper) == true; }, 5000));

    guard.reapHelpers (5000);
    EXPECT_FALSE (processExists (helper));
    EXPECT_EQ (children(), std::vector<int> {});
    if (processExists (helper))
        waitpid (helper, nullptr, 0);
}
