#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

// The build typesets the user manual that the menu bar's help button opens.
TEST (UserManual, BuildMakesThePdf)
{
    if (juce::String (VANDREL_MANUAL_PDF).isEmpty())
        GTEST_SKIP() << "configured without groff: this build has no manual";

    const juce::File manual (VANDREL_MANUAL_PDF);
    ASSERT_TRUE (manual.existsAsFile()) << manual.getFullPathName();
    EXPECT_EQ (manual.getFileName(), "Vandrel User Manual.pdf");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (manual.loadFileAsData (bytes));
    ASSERT_GT (bytes.getSize(), 4u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "%PDF");
}
