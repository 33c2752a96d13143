/*
 * Builds the standalone program around StandaloneWindow. The constructor sets where the properties
 * file lives (under ~/.config on Linux and BSD). initialise hands the window the settings returned
 * by checkedSettings, which gives null when SettingsFileGuard::checkFilesOf refuses the files and
 * blanks a saved state that SettingsFileGuard::isDecodableState rejects. shutdown destroys the
 * window before writing the settings. systemRequestedQuit saves the plug-in state, then keeps
 * retrying itself until no modal component is left open.
 */
#include "standalone/StandaloneApp.h"

#include "engine/platform/SettingsFileGuard.h"

namespace
{
// The key holding the plug-in state in the user settings; checkedSettings blanks it when it cannot
// be decoded.
constexpr const char* stateKey = "filterState";
} // namespace

StandaloneApp::StandaloneApp()
{
    options.applicationName = getApplicationName();
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
#else
    options.folderName = "";
#endif

    appProperties.setStorageParameters (options);
}

const juce::String StandaloneApp::getApplicationName()
{
    return juce::CharPointer_UTF8 (JucePlugin_Name);
}

const juce::String StandaloneApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

bool StandaloneApp::moreThanOneInstanceAllowed()
{
    return true;
}

void StandaloneApp::anotherInstanceStarted (const juce::String&)
{
}

juce::PropertySet* StandaloneApp::checkedSettings()
{
    // When the guard refuses the files, the window is given null in place of a settings set.
    if (! SettingsFileGuard::checkFilesOf (options, SettingsFileGuard::standaloneLimits()))
        return nullptr;

    // Emptied rather than removed: JUCE would fall back to the all-users file, on Linux the same file.
    auto* settings = appProperties.getUserSettings();
    if (const auto state = settings->getValue (stateKey);
        state.isNotEmpty() && ! SettingsFileGuard::isDecodableState (state))
        settings->setValue (stateKey, juce::String());
    return settings;
}

void StandaloneApp::initialise (const juce::String&)
{
    mainWindow = std::make_unique<StandaloneWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        checkedSettings(), false);

    mainWindow->setVisible (true);
}

void StandaloneApp::shutdown()
{
    mainWindow = nullptr;
    // saveIfNeeded writes the file only when a value has changed since the last save.
    appProperties.saveIfNeeded();
}

void StandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // cancelAllModalComponents returns true while some were open; they close asynchronously, so
    // the quit is retried after 100 ms, saving the state again each time, until none is left.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        // The lambda captures nothing and looks the application up again, so a call arriving after
        // the instance is gone does nothing.
        juce::Timer::callAfterDelay (100, [] {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }
    else
    {
        quit();
    }
}

JUCE_CREATE_APPLICATION_DEFINE (StandaloneApp)
