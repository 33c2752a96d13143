/*
 * Replaces the Options button's menu so that loading a saved state goes through the processor's
 * preset loader, while every other item goes to JUCE's handleMenuResult. The choice arrives
 * asynchronously through ModalCallbackFunction::forComponent. askUserToLoadState keeps the file
 * chooser in a member while its dialog is open. loadState then tries
 * PresetsHandler::loadPresetFile and shows a warning only for a file that cannot be read at all.
 */
#include "standalone/StandaloneWindow.h"

#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/NativePaths.h"

namespace
{
// Ids 1, 2 and 4 are passed to JUCE's handleMenuResult, so they keep the numbers it switches on;
// only this id is handled here.
constexpr int loadStateItem = 3;
}

void StandaloneWindow::buttonClicked (juce::Button*)
{
    juce::PopupMenu m;
    m.addItem (1, TRANS ("Audio/MIDI Settings..."));
    m.addSeparator();
    m.addItem (2, TRANS ("Save current state..."));
    m.addItem (loadStateItem, TRANS ("Load a saved state..."));
    m.addSeparator();
    m.addItem (4, TRANS ("Reset to default state"));

    m.showMenuAsync (juce::PopupMenu::Options(), juce::ModalCallbackFunction::forComponent (menuResult, this));
}

void StandaloneWindow::menuResult (int result, StandaloneWindow* window)
{
    // forComponent passes null when the window was deleted before the menu closed.
    if (window == nullptr)
        return;

    if (result == loadStateItem)
        window->askUserToLoadState();
    else
        window->handleMenuResult (result);
}

void StandaloneWindow::askUserToLoadState()
{
    // Kept in a member because launchAsync returns at once, and the chooser must live until its
    // callback runs.
    stateFileChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), pluginHolder->getLastFile(),
                                                            juce::StandalonePluginHolder::getFilePatterns ({}));

    stateFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                   [this] (const juce::FileChooser& chooser) {
                                       // A cancelled dialog gives an empty File: the last folder
                                       // and the state stay as they were.
                                       if (chooser.getResult() == juce::File())
                                           return;

                                       pluginHolder->setLastFile (chooser);
                                       loadState (chooser.getResult());
                                   });
}

void StandaloneWindow::loadState (const juce::File& file)
{
    auto* processor = dynamic_cast<VandrelAudioProcessor*> (getAudioProcessor());
    // When the cast fails or the loader refuses, the state is left unchanged and the file is
    // checked only to decide on the warning.
    if (processor != nullptr && processor->presetsHandler.loadPresetFile (file))
        return;

    // A file the state loader refuses (one too large for a state among them) changes nothing, as in
    // a host; JUCE's warning stays for what cannot be read at all.
    const auto readable = NativePaths::isRegularFile (file.getFullPathName().toStdString()) && file.hasReadAccess();
    // For example, a missing path, a folder or a file without read access gets the warning; a
    // readable file that the loader refused gets none.
    if (! readable)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error whilst loading"),
                                                TRANS ("Couldn't read from the specified file!"));
}
