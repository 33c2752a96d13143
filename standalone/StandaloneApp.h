#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// The standalone program: JUCE's own standalone application (StandaloneFilterApp, same settings file
// ~/.config/Vandrel.settings, same window and behaviour), except that the settings file goes through
// the bounded walk before JUCE opens it. JUCE's application is left out of the build
// (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP).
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
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
