#pragma once

#include "standalone/StandaloneWindow.h"

// The standalone program: JUCE's own standalone application (StandaloneFilterApp, same settings file
// ~/.config/Vandrel.settings, same window and behaviour), except that the settings file goes through
// the bounded walk before JUCE opens it and the window loads a saved state as a preset
// (StandaloneWindow). JUCE's application is left out of the build (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP).
class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void anotherInstanceStarted (const juce::String&) override;

    void initialise (const juce::String&) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    // The settings file for JUCE's holder, or null when a damaged one could not be moved aside.
    juce::PropertySet* checkedSettings();

    juce::PropertiesFile::Options options;
    juce::ApplicationProperties appProperties;
    std::unique_ptr<StandaloneWindow> mainWindow;
};
