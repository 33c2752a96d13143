#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ComponentHarness.h"
#include "support/ProcessStubs.h"

using namespace ProcessStubs;

namespace
{
bool lists (const std::optional<std::vector<int>>& pids, int pid)
{
    return pids.has_value() && std::count (pids->begin(), pids->end(), pid) == 1;
}
} // namespace

// What the checks on child processes answer is read from the system, never assumed: a child
// started here shows, as a zombie once it ends, and is gone once reaped.
TEST (ProcessStubs, ListAChildUntilItIsReaped)
{
    const auto child = fork();
    if (child == 0)
        _exit (0);
    ASSERT_GT (child, 0);

    EXPECT_TRUE (ComponentHarness::pumpUntil ([child] { return lists (zombieChildren(), child); }, 5000));
    EXPECT_TRUE (lists (children(), child));
    EXPECT_TRUE (processExists (child));

    waitpid (child, nullptr, 0);
    const auto after = children();
    ASSERT_TRUE (after.has_value());
    EXPECT_FALSE (lists (after, child));
    EXPECT_FALSE (processExists (child));
}
