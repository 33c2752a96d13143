/*
 * Tests NativePaths on raw byte paths. readableName turns bytes into a juce::String and shows each
 * byte outside valid UTF-8 as U+FFFD. listFolder returns each entry with its raw path, readable
 * name and folder flag, following symlinks. readFile fills a block from a regular file up to a
 * byte limit and leaves it empty otherwise, and isRegularFile makes the same distinction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/NativePaths.h"
#include "support/JucePrinters.h"
#include "support/TemporaryFolder.h"

namespace
{
// The Unicode replacement character, U+FFFD.
const auto bad = juce::String::charToString (0xfffd);

// Builds expected strings from bytes that are valid UTF-8.
juce::String utf8 (const char* bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes));
}

void writeFile (const std::string& path, const std::string& content)
{
    // POSIX open takes the bytes unchanged, so a Latin-1 name reaches the file system as written.
    const auto fd = open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An ASSERT failure here returns only from this helper, not from the test that called it.
    ASSERT_GE (fd, 0) << path;
    ASSERT_EQ (write (fd, content.data(), content.size()), (ssize_t) content.size());
    close (fd);
}
} // namespace

TEST (NativePaths, NamesThatAreNotUtf8ShowEachBadByteAsAReplacement)
{
    const struct
    {
        std::string bytes;
        juce::String shown;
    } cases[] {
        { "", "" },
        { "Warm.xml", "Warm.xml" },
        { "\xc3\xa9t\xc3\xa9", utf8 ("\xc3\xa9t\xc3\xa9") }, // two-byte
        { "\xe2\x9c\x93", utf8 ("\xe2\x9c\x93") }, // three-byte
        { "\xf0\x9f\x8e\xb8", utf8 ("\xf0\x9f\x8e\xb8") }, // four-byte
        { "Caf\xe9.xml", "Caf" + bad + ".xml" }, // Latin-1
        { "\xff\xfe", bad + bad }, // never in UTF-8
        { "\xc3", bad }, // cut short at the end
        { "\xe2\x9c", bad + bad }, // cut short at the end
        { "\xe2\x9c"
          "a",
          bad + bad + "a" }, // cut short by a plain byte
        { "\xc0\xaf", bad + bad }, // overlong "/"
        { "\xed\xa0\x80", bad + bad + bad }, // a surrogate
        { "\xf4\x90\x80\x80", bad + bad + bad + bad }, // past U+10FFFF
        { "\x80"
          "a",
          bad + "a" }, // a stray continuation byte
    };

    // A cut-short, overlong, surrogate or out-of-range sequence gives one replacement per byte,
    // not per sequence; for example "\xe2\x9c" gives two.
    for (const auto& c : cases)
        EXPECT_EQ (NativePaths::readableName (c.bytes), c.shown) << c.bytes;
}

TEST (NativePaths, ListsAFolderAsTheFileSystemNamesItsEntries)
{
    TemporaryFolder scratch ("native-paths");
    const auto root = scratch.folder.getFullPathName().toStdString();
    writeFile (root + "/Caf\xe9.xml", "latin-1");
    writeFile (root + "/plain.xml", "plain");
    const auto latinFolder = root + "/Ma\xf1" + "ana";
    ASSERT_EQ (mkdir (latinFolder.c_str(), 0755), 0);
    // A symlink to a folder is listed under its own name and counted as a folder.
    ASSERT_EQ (symlink (latinFolder.c_str(), (root + "/link").c_str()), 0);

    auto entries = NativePaths::listFolder (root);
    // Sorted by raw bytes because listing order is not fixed. Uppercase sorts before lowercase, so
    // the order is Caf…, Ma…, link, plain.xml.
    std::sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b) { return a.path < b.path; });
    ASSERT_EQ (entries.size(), 4u);

    const struct
    {
        std::string path;
        juce::String name;
        bool isFolder;
    } expected[] {
        { root + "/Caf\xe9.xml", "Caf" + bad + ".xml", false },
        { latinFolder, "Ma" + bad + "ana", true },
        { root + "/link", "link", true },
        { root + "/plain.xml", "plain.xml", false },
    };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].path, expected[i].path);
        EXPECT_EQ (entries[i].name, expected[i].name);
        EXPECT_EQ (entries[i].isFolder, expected[i].isFolder) << entries[i].path;
    }

    EXPECT_TRUE (NativePaths::listFolder (root + "/missing").empty());
    // A missing path and a regular file both list as empty.
    EXPECT_TRUE (NativePaths::listFolder (root + "/plain.xml").empty());
}

TEST (NativePaths, ReadsRegularFilesUpToTheLimitAndNothingElse)
{
    TemporaryFolder scratch ("native-paths");
    const auto root = scratch.folder.getFullPathName().toStdString();
    writeFile (root + "/Caf\xe9.xml", "0123456789");
    // A FIFO with no writer, which a blocking open for reading would wait on.
    ASSERT_EQ (mkfifo ((root + "/pipe").c_str(), 0600), 0);

    juce::MemoryBlock block;
    EXPECT_TRUE (NativePaths::readFile (root + "/Caf\xe9.xml", 100, block));
    EXPECT_EQ (block.toString(), "0123456789");
    // A limit below the file size still succeeds and keeps only the first 4 bytes.
    EXPECT_TRUE (NativePaths::readFile (root + "/Caf\xe9.xml", 4, block));
    EXPECT_EQ (block.toString(), "0123");
    EXPECT_TRUE (NativePaths::isRegularFile (root + "/Caf\xe9.xml"));

    // Not regular files: nothing read, and a FIFO without a writer is not waited on.
    for (const auto& path : { root + "/pipe", root, root + "/missing", std::string ("/dev/zero") })
    {
        // "stale" is added before each call, to show that a failed read empties the block.
        block.append ("stale", 5);
        EXPECT_FALSE (NativePaths::readFile (path, 100, block)) << path;
        EXPECT_EQ (block.getSize(), 0u) << path;
        EXPECT_FALSE (NativePaths::isRegularFile (path)) << path;
    }
}
