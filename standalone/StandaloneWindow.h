#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// JUCE's standalone window, same menu and behaviour, except that "Load a saved state..." reads the
// chosen file as the preset loader does (a regular file, at most a state's size) instead of JUCE's
// whole read, which never ends on a FIFO or a device and allocates whatever size a file has.
class StandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    using juce::StandaloneFilterWindow::StandaloneFilterWindow;

private:
    // The Options button.
    void buttonClicked (juce::Button*) override;

    static void menuResult (int result, StandaloneWindow* window);

    // JUCE's StandalonePluginHolder::askUserToLoadState, reading through PresetsHandler.
    void askUserToLoadState();
    void loadState (const juce::File& file);

    std::unique_ptr<juce::FileChooser> stateFileChooser;
};
