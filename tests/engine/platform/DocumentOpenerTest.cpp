/*
 * Tests DocumentOpener::open against stub xdg-open scripts that record their argument, working
 * directory, parent pid and standard descriptors. The fixture creates a document whose name
 * contains a dollar sign, a semicolon, a quote and spaces, so a path passed through a shell would
 * be split or expanded. The first test checks a detached launch: one argument, the caller's
 * working directory, descriptors on /dev/null, a parent other than this process, and no child or
 * zombie left here. The second test checks that open returns false and starts nothing when the
 * file, or an absolute PATH entry holding an executable opener, is missing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/DocumentOpener.h"
#include "support/ComponentHarness.h"
#include "support/ProcessStubs.h"
#include "support/TemporaryFolder.h"

using namespace ProcessStubs;

namespace
{
class DocumentOpenerTest : public ::testing::Test
{
protected:
    // The document must exist, because the first test expects open to succeed on it.
    void SetUp() override { ASSERT_TRUE (document.create()); }

    TemporaryFolder scratch { "opener" };
    const juce::File folder = scratch.folder;
    const juce::File stubs = folder.getChildFile ("bin");
    const juce::File record = folder.getChildFile ("record.txt");
    // A name a shell would split and expand.
    const juce::File document = folder.getChildFile ("Vandrel User Manual $HOME; it's.pdf");
};
} // namespace

TEST_F (DocumentOpenerTest, RunsTheOpenerDetachedWithThePathAsItsOnlyArgument)
{
    writeScript (stubs, "xdg-open", recordingLines (record));
    // The stub folder goes at the front of PATH, so the stub is found before any installed opener.
    const ScopedPathPrefix path (stubs);
    const ScopedWorkingDirectory cwd (folder);

    ASSERT_TRUE (DocumentOpener::open (document));
    // The opener was started through a child that is already reaped: nothing is left to wait for.
    EXPECT_EQ (children(), std::vector<int> {});

    // The opener runs detached and asynchronously, so its record is polled for up to 5000 ms.
    const auto lines = waitForRecord (record, 5000);
    ASSERT_FALSE (lines.isEmpty());
    // The first and last "arg=" are found at the same index only if exactly one argument was
    // recorded.
    EXPECT_EQ (lines.joinIntoString ("\n").indexOf ("arg="), lines.joinIntoString ("\n").lastIndexOf ("arg="))
        << "one argument expected:\n"
        << lines.joinIntoString ("\n");
    EXPECT_EQ (valueOf (lines, "arg"), document.getFullPathName());
    EXPECT_EQ (valueOf (lines, "cwd"), folder.getFullPathName());
    // A parent other than this process shows that the opener was reparented after its intermediate
    // child ended.
    EXPECT_NE (valueOf (lines, "ppid").getIntValue(), (int) getpid());
    for (const auto* fd : { "fd0", "fd1", "fd2" })
        EXPECT_EQ (valueOf (lines, fd), "/dev/null") << fd;

    // Once the opener has ended, a child of this process would be left as its zombie.
    const auto opener = valueOf (lines, "pid").getIntValue();
    ASSERT_TRUE (ComponentHarness::pumpUntil ([opener] { return hasEnded (opener) == true; }, 5000));
    // A zombie would be left only if the opener had stayed a child of this process.
    EXPECT_EQ (zombieChildren(), std::vector<int> {});
}

TEST_F (DocumentOpenerTest, NothingRunsWithoutTheFileOrAnOpenerOnThePath)
{
    const auto notExecutable = folder.getChildFile ("plain");
    writeScript (notExecutable, "xdg-open", recordingLines (record)).setExecutePermission (false);
    const auto relative = folder.getChildFile ("relative");
    writeScript (relative, "xdg-open", recordingLines (record));
    writeScript (stubs, "xdg-open", recordingLines (record));
    const ScopedWorkingDirectory cwd (folder);
    // A program started here, however detached, would be this process's child from then on.
    const ScopedSubreaper subreaper;

    struct Case
    {
        const char* what;
        juce::String path;
        juce::File file;
    };
    // open must fail on a missing or folder document. It must also fail when the only opener is
    // not executable or sits in a relative PATH entry, and an empty entry must not be read as the
    // working directory.
    const Case cases[] = {
        { "missing document", stubs.getFullPathName(), folder.getChildFile ("missing.pdf") },
        { "document is a folder", stubs.getFullPathName(), folder },
        { "opener not executable", notExecutable.getFullPathName(), document },
        { "opener only in a relative folder", "relative", document },
        { "empty PATH entry means the working directory", ":", document },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.path == ":")
            writeScript (folder, "xdg-open", recordingLines (record));
        const ScopedEnvironment path ("PATH", c.path);
        EXPECT_FALSE (DocumentOpener::open (c.file));
        EXPECT_EQ (children(), std::vector<int> {});
    }
    // No stub ran in any case, because running one would have created the record file.
    EXPECT_FALSE (record.exists());
    EXPECT_EQ (children(), std::vector<int> {});
}
