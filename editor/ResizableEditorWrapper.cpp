#include "editor/ResizableEditorWrapper.h"

#include <cmath>

#include "editor/EditorColours.h"
#include "editor/EditorLayout.h"
#include "editor/widgets/KeyboardFocus.h"
#include "engine/PluginConstants.h"
#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/SettingsFileGuard.h"

namespace
{
constexpr float resetButtonWidth = 45.0f;
constexpr float resetButtonHeight = 22.0f;
constexpr int resetButtonRightMargin = 20;

// What the files of settingsOptions() may hold: on Linux the editor has a file of its own, elsewhere
// its per-user file is the standalone program's.
const BoundedXml::Limits& settingsLimits()
{
#if JUCE_LINUX || JUCE_BSD
    return SettingsFileGuard::editorLimits();
#else
    return SettingsFileGuard::standaloneLimits();
#endif
}
} // namespace

ResizableEditorWrapper::ResizableEditorWrapper (VandrelAudioProcessor& processorToEdit,
                                                juce::AudioProcessorValueTreeState& parameters)
    : juce::AudioProcessorEditor (processorToEdit),
      editor (processorToEdit, parameters),
      resetButton (juce::String())
{
    addAndMakeVisible (editor);
    addAndMakeVisible (resetButton);

    resetButton.setColour (juce::TextButton::textColourOffId, EditorColours::resizer);
    resetButton.addListener (this);
    resetButton.setTooltip (resetTooltip);

    setLookAndFeel (&resizerLookAndFeel);

    appProperties.setStorageParameters (settingsOptions());

    limits.setFixedAspectRatio ((double) EditorLayout::designWidth / EditorLayout::designHeight);
    limits.setSizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    limits.onDragStart = [this] { userDragsCorner = true; };
    limits.onDragEnd = [this] { userDragsCorner = false; };
    setConstrainer (&limits);

    double ratio = 1.0;
    if (auto* settings = sizeSettings())
        ratio = openingRatio (settings->getDoubleValue (sizeRatioKey, 1.0));

    setResizable (true, true);
    // The reset button and the corner are the wrapper's own: no keys for them either.
    KeyboardFocus::leaveToTextFields (*this);

    const auto size = sizeFor (ratio);
    setSize (size.getWidth(), size.getHeight());
}

ResizableEditorWrapper::~ResizableEditorWrapper()
{
    setLookAndFeel (nullptr);
    resetButton.removeListener (this);
}

double ResizableEditorWrapper::openingRatio (double stored) noexcept
{
    if (! std::isfinite (stored) || stored <= 0.0)
        return 1.0;
    return juce::jlimit (minRatio, maxRatio, stored);
}

juce::Rectangle<int> ResizableEditorWrapper::sizeFor (double ratio) noexcept
{
    // Rounded, so that a window reopens at exactly the size it was closed at.
    return { juce::roundToInt (ratio * EditorLayout::designWidth),
             juce::roundToInt (ratio * EditorLayout::designHeight) };
}

bool ResizableEditorWrapper::isRememberedSize (int width, int height) noexcept
{
    return width >= minWidth && width <= maxWidth && height > 0;
}

juce::Rectangle<int> ResizableEditorWrapper::resetButtonBounds (int windowWidth, int windowHeight) noexcept
{
    const auto ratio = (float) windowWidth / (float) EditorLayout::designWidth;
    const auto w = juce::roundToInt (ratio * resetButtonWidth);
    const auto h = juce::roundToInt (ratio * resetButtonHeight);
    const auto y = juce::roundToInt ((float) windowHeight - ((float) h - 3.0f * ratio) - 4.0f * ratio);
    return { windowWidth - w - resetButtonRightMargin, y, w, h };
}

juce::String ResizableEditorWrapper::resetButtonText (float ratio)
{
    return juce::String (juce::roundToInt ((double) ratio * 100.0)) + "%";
}

juce::PropertiesFile::Options ResizableEditorWrapper::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support";
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = settingsSaveDelayMs;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
#if JUCE_LINUX || JUCE_BSD
    // The all-users file would land under /var, writable only by root: the user's own
    // configuration folder instead (the same path for both of JUCE's files).
    options.commonToAllUsers = false;
    options.folderName = juce::File ("~/.config").getChildFile (productName).getFullPathName();
#else
    options.commonToAllUsers = true;
#endif
    return options;
}

juce::PropertiesFile* ResizableEditorWrapper::sizeSettings()
{
    if (! settingsReadable.has_value())
        settingsReadable = SettingsFileGuard::checkFilesOf (settingsOptions(), settingsLimits());
    if (! *settingsReadable)
        return nullptr;

#if JUCE_LINUX || JUCE_BSD
    return appProperties.getUserSettings();
#else
    return appProperties.getCommonSettings (true);
#endif
}

void ResizableEditorWrapper::resized()
{
    const auto ratio = (float) getWidth() / (float) EditorLayout::designWidth;

    // Only the user's own choice is remembered: a host reopens a window at a size of its own
    // (Ardour at the one it remembers, and never smaller than the window first was).
    if (userDragsCorner && isRememberedSize (getWidth(), getHeight()))
        storeRatio ((double) ratio);

    editor.setTransform (juce::AffineTransform::scale (ratio));
    editor.setBounds (0, 0, EditorLayout::designWidth, EditorLayout::designHeight);

    resetButton.setButtonText (resetButtonText (ratio));
    resetButton.setBounds (resetButtonBounds (getWidth(), getHeight()));
}

void ResizableEditorWrapper::storeRatio (double ratio)
{
    if (auto* settings = sizeSettings())
        settings->setValue (sizeRatioKey, ratio);
}

void ResizableEditorWrapper::buttonClicked (juce::Button* button)
{
    if (button != &resetButton)
        return;

    storeRatio (1.0);
    setSize (EditorLayout::designWidth, EditorLayout::designHeight);
}
