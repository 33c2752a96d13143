/*
 * Checks that SafeFileWriter::replaceContent swaps a file's whole content, and that a failed call
 * leaves the target and its folder as they were. Each test gets its own scratch folder, so
 * entries() counting one shows nothing was left beside the target.
 */
#include <gtest/gtest.h>

#include "engine/platform/SafeFileWriter.h"
#include "support/TemporaryFolder.h"

namespace
{
class SafeFileWriterTest : public ::testing::Test
{
protected:
    // Everything in the folder, hidden files included.
    int entries() const { return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(); }

    bool write (const juce::File& target, const juce::String& text)
    {
        return SafeFileWriter::replaceContent (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    TemporaryFolder scratch { "writer" };
    const juce::File folder = scratch.folder;
};
} // namespace

TEST_F (SafeFileWriterTest, ReplacesTheWholeContentAndLeavesNothingElse)
{
    const auto target = folder.getChildFile ("preset.xml");
    ASSERT_TRUE (write (target, "new file"));
    EXPECT_EQ (target.loadFileAsString(), "new file");

    // Forty thousand bytes of old text, so a write that only overwrote the start would leave old
    // bytes after "short".
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old ", 10000)));
    ASSERT_TRUE (write (target, "short"));
    EXPECT_EQ (target.loadFileAsString(), "short");

    ASSERT_TRUE (SafeFileWriter::replaceContent (target, nullptr, 0));
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (entries(), 1);
}

TEST_F (SafeFileWriterTest, AFailureLeavesTheTargetAsItWas)
{
    const auto inTheWay = folder.getChildFile ("folder.xml");
    ASSERT_TRUE (inTheWay.getChildFile ("kept.txt").create());

    // Three ways to fail: a missing parent folder, a folder with content in the target's place,
    // and a juce::File with no path.
    const juce::File targets[] = {
        folder.getChildFile ("missing").getChildFile ("preset.xml"),
        inTheWay,
        juce::File(),
    };
    for (const auto& target : targets)
    {
        SCOPED_TRACE (target.getFullPathName());
        EXPECT_FALSE (write (target, "new"));
    }
    EXPECT_TRUE (inTheWay.getChildFile ("kept.txt").existsAsFile());
    // The one entry is the folder in the way, since the count does not look inside it.
    EXPECT_EQ (entries(), 1);
}
