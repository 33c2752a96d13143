/*
 * Checks how juce::File::getChildFile joins paths, which the product folders rely on. It also
 * checks that the maker, product, user presets and manual paths hang below the documents folder
 * with forward slashes.
 */
#include <gtest/gtest.h>

#include "engine/PluginConstants.h"
#include "engine/platform/PlatformFolders.h"

namespace
{
// The folders are built with juce::File::getChildFile: these are the cases they rely on.
TEST (PlatformFoldersTest, JoinsWithTheSeparatorAndNeverDoublesIt)
{
    EXPECT_EQ (juce::File ("/home/ann/Documents").getChildFile ("Ostrand").getFullPathName(),
               "/home/ann/Documents/Ostrand");
    EXPECT_EQ (juce::File ("/").getChildFile ("Ostrand").getFullPathName(), "/Ostrand");
    // A default-constructed File still gives a root-level child, so an empty base becomes
    // "/Ostrand".
    EXPECT_EQ (juce::File().getChildFile ("Ostrand").getFullPathName(), "/Ostrand");
}

TEST (PlatformFoldersTest, ProductFoldersHangBelowTheDocumentsFolder)
{
    EXPECT_TRUE (documentsPath().isAbsolutePath (documentsPath().getFullPathName()));
    EXPECT_EQ (makerFolder(), documentsPath().getChildFile ("Ostrand"));
    EXPECT_EQ (productFolder(), documentsPath().getChildFile ("Ostrand").getChildFile ("Vandrel"));
    EXPECT_EQ (userPresetsFolder(), productFolder().getChildFile ("User"));
    EXPECT_EQ (manualFile(), productFolder().getChildFile ("Vandrel User Manual.pdf"));
    // No backslash anywhere, so the name was not joined with the wrong separator.
    EXPECT_FALSE (manualFile().getFullPathName().containsChar ('\\'));
}

TEST (PlatformFoldersTest, DocumentsFolderIsAnAbsolutePath)
{
    const auto documents = PlatformFolders::userDocumentsFolder();
    // On this platform an absolute path begins with '/'.
    EXPECT_TRUE (documents.getFullPathName().startsWithChar ('/'));
}
} // namespace
