/*
 * Builds the top strip's buttons from a table and routes their clicks to undo and redo, preset
 * stepping, file load and save, the presets menu, the manual and a panic reset. It also keeps the
 * name label in step with the presets handler. The bar registers as the handler's listener in the
 * constructor and withdraws only its own registration in the destructor. File choosers, the
 * replace prompt and the presets menu go through the dialogs object. dialogOpen blocks a second
 * one until the answer arrives, and each answer reaches the bar through a SafePointer, so an
 * answer that comes after the bar is deleted is skipped.
 */
#include "editor/panels/MenuBar.h"

#include "editor/EditorColours.h"
#include "editor/panels/NativeMenuBarDialogs.h"
#include "editor/widgets/FittedText.h"
#include "VandrelArtwork.h"
#include "engine/PluginConstants.h"
#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/SafeFileWriter.h"
#include "engine/state/StateBlob.h"

namespace
{
// The file a typed name stands for: the name with ".xml" unless it already ends so.
juce::File withPresetExtension (const juce::File& file)
{
    // For example "Pad" becomes "Pad.xml" and "Pad.xml" is kept, while "Pad.txt" becomes
    // "Pad.txt.xml", since the whole file name is extended.
    return file.hasFileExtension ("xml") ? file : file.getSiblingFile (file.getFileName() + ".xml");
}

// The folder itself, or the nearest one above it that exists: a chooser takes a path that does
// not exist (the user folder before the first save, a folder deleted since) for a file's name.
juce::File nearestExistingFolder (juce::File folder)
{
    // The root is its own parent, so the climb stops there. With only /home/u existing,
    // /home/u/Presets/Old climbs two steps to /home/u, and a path to a file climbs to its folder.
    while (! folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    return folder;
}
} // namespace

// Bounds are absolute within the 1060 by 30 bar, and x 120 to 680 is left for the name label. The
// member pointer lets the constructor and buildButtons reach each button through its row. Previous
// and next have empty tooltips.
const std::array<MenuBar::ButtonSpec, 9>& MenuBar::buttonTable()
{
    static const std::array<ButtonSpec, 9> table { {
        { "Undo button", { 0, 0, 60, 30 }, "Undo last action", &MenuBar::undoButton },
        { "Redo button", { 60, 0, 60, 30 }, "Redo last undone action", &MenuBar::redoButton },
        { "Previous button", { 820, 0, 40, 30 }, "", &MenuBar::previousButton },
        { "Next button", { 860, 0, 40, 30 }, "", &MenuBar::nextButton },
        { "Load button", { 900, 0, 60, 30 }, "Load preset from XML file", &MenuBar::loadButton },
        { "Save button",
          { 960, 0, 60, 30 },
          "Save preset to XML file (the file name will be copied to the preset metadata as preset name)",
          &MenuBar::saveButton },
        { "Help button",
          { 1020, 0, 40, 30 },
          "Open user guide (if present in the user documents folder)",
          &MenuBar::helpButton },
        { "Presets button",
          { 740, 0, 80, 30 },
          "Show presets list (if present in the user documents folder)",
          &MenuBar::presetsButton },
        { "Panic button",
          { 700, 0, 40, 30 },
          "Panic button: reset internal state to a stable configuration",
          &MenuBar::panicButton },
    } };
    return table;
}

MenuBar::MenuBar (VandrelAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : MenuBar (processorToUse, parametersToUse, nullptr)
{
}

// A null dialogs argument falls back to the desktop dialogs, with this bar as their owner.
MenuBar::MenuBar (VandrelAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& parametersToUse,
                  std::unique_ptr<MenuBarDialogs> dialogsToUse)
    : processor (&processorToUse),
      parameters (&parametersToUse),
      dialogs (dialogsToUse != nullptr ? std::move (dialogsToUse) : std::make_unique<NativeMenuBarDialogs> (*this))
{
    setName ("Menu bar");
    buildButtons();
    background =
        juce::Drawable::createFromImageData (VandrelArtwork::MenuBar_svg, (size_t) VandrelArtwork::MenuBar_svgSize);

    // The buttons exist by now, because buildButtons ran first. Otherwise these dereferences would
    // hit null pointers.
    for (const auto& spec : buttonTable())
        (this->*spec.member)->setTooltip (spec.tooltip);

    // presetNameChanged dereferences nameLabel, so the bar registers and asks for a notification
    // only after buildButtons has created the label.
    processor->presetsHandler.listener.store (this);
    processor->presetsHandler.notifyListener();
    rebuildPresetsMenu();

    setLookAndFeel (&menuLookAndFeel);
    presetsMenu.setLookAndFeel (&menuLookAndFeel);

    setSize (width, height);
}

MenuBar::~MenuBar()
{
    // Only our own registration: a newer bar may have replaced it.
    PresetHandlerListener* self = this;
    // self is a local variable because compare_exchange_strong takes the expected value by
    // reference and overwrites it on a mismatch.
    processor->presetsHandler.listener.compare_exchange_strong (self, nullptr);

    // Closes a pending chooser (and its helper) before anything it could answer to goes.
    dialogs.reset();

    // Both the bar and the menu drop their pointer here, so nothing still refers to
    // menuLookAndFeel when that member is destroyed.
    setLookAndFeel (nullptr);
    presetsMenu.setLookAndFeel (nullptr);

    undoButton.reset();
    redoButton.reset();
    nameLabel.reset();
    previousButton.reset();
    nextButton.reset();
    loadButton.reset();
    saveButton.reset();
    helpButton.reset();
    presetsButton.reset();
    panicButton.reset();
    background.reset();
}

void MenuBar::buildButtons()
{
    for (const auto& spec : buttonTable())
    {
        // spec.member points to a MenuBar field, so this->*spec.member is that unique_ptr itself,
        // and assigning to it fills the field.
        auto& button = this->*spec.member;
        button = std::make_unique<juce::TextButton> (spec.name);
        addAndMakeVisible (*button);
        button->setButtonText ({});
        button->addListener (this);
        button->setColour (juce::TextButton::buttonColourId, EditorColours::menuButton);
        button->setBounds (spec.bounds);

        // Creating the label right after redo makes it the third child, between redo and previous.
        if (spec.member == &MenuBar::redoButton)
            buildNameLabel();
    }
}

void MenuBar::buildNameLabel()
{
    nameLabel = std::make_unique<juce::Label> ("Name label", juce::translate ("Default program"));
    addAndMakeVisible (*nameLabel);
    nameLabel->setFont (
        juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setEditable (false, false, false);
    nameLabel->setColour (juce::Label::textColourId, EditorColours::programName);
    nameLabel->setBounds (nameLabelBounds);
}

void MenuBar::paint (juce::Graphics& g)
{
    // drawingArea reaches one pixel past each edge of the bar, and onlyReduceInSize keeps the
    // drawing at its own size. The black fill shows wherever the drawing leaves gaps.
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::black);
    if (background != nullptr)
        background->drawWithin (g, drawingArea,
                                juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
}

void MenuBar::presetNameChanged (const juce::String& newName)
{
    // Only what the label can show, as JUCE draws it: squeezed down to its minimum scale first.
    auto minimumScale = nameLabel->getMinimumHorizontalScale();
    // When the label's own scale is not positive, the font's default minimum is used instead.
    if (minimumScale <= 0.0f)
        minimumScale = juce::Font::getDefaultMinimumHorizontalScaleFactor();
    const auto textArea = nameLabel->getBorderSize().subtractedFrom (nameLabel->getLocalBounds());
    const auto font = nameLabel->getLookAndFeel().getLabelFont (*nameLabel);

    // The limit is the widest text the label can show once squeezed. For example, a text area 550
    // pixels wide and a scale of 0.5 keep up to 1100 pixels of text and cut longer names.
    nameLabel->setText (FittedText::cutToWidth (newName, font, (float) textArea.getWidth() / minimumScale),
                        juce::sendNotification);
}

void MenuBar::rebuildPresetsMenu()
{
    // The two fixed items use negative ids, which leaves positive ids to presets. menuItemChosen
    // reads a positive id as the preset index plus one.
    processor->presetsHandler.scanPresets (&presetsMenu);
    presetsMenu.addSeparator();
    presetsMenu.addItem (randomizeItemId, "Randomize", true, false);
    presetsMenu.addItem (defaultItemId, "Default", true, false);
}

void MenuBar::buttonClicked (juce::Button* button)
{
    // Undo and redo use the parameter state's undo manager without a null check, so that state
    // must have been built with one.
    if (button == undoButton.get())
        parameters->undoManager->undo();
    else if (button == redoButton.get())
        parameters->undoManager->redo();
    else if (button == previousButton.get())
        stepPreset (-1);
    else if (button == nextButton.get())
        stepPreset (1);
    else if (button == loadButton.get())
        showFileDialog (MenuBarDialogs::FileMode::load);
    else if (button == saveButton.get())
        showFileDialog (MenuBarDialogs::FileMode::save);
    else if (button == helpButton.get())
        openManual();
    else if (button == presetsButton.get())
        showPresetsMenu();
    else if (button == panicButton.get())
        processor->requestReset (VandrelAudioProcessor::Reset::panic);
}

void MenuBar::stepPreset (int direction)
{
    auto& handler = processor->presetsHandler;
    const auto count = handler.presetFiles.size();
    // With no presets the arrows do nothing, which also keeps the modulo below from dividing by
    // zero.
    if (count == 0)
        return;

    // The index moves even when the file then fails to load.
    handler.currentPresetIndex = (handler.currentPresetIndex + direction + count) % count;
    handler.loadPreset (handler.currentPresetIndex);
}

void MenuBar::showFileDialog (MenuBarDialogs::FileMode mode)
{
    if (dialogOpen)
        return;

    const auto saving = mode == MenuBarDialogs::FileMode::save;
    // Made now so that a first save starts inside it.
    if (saving)
        userPresetsFolder().createDirectory();

    // A save proposes the program's own name.
    const auto fileName =
        saving ? PresetsHandler::presetFileNameFor (processor->presetsHandler.programName.get()) : juce::String();

    // Only finishFileDialog clears this again, and it is reached from loadChosen or saveChosen
    // once the answer arrives.
    dialogOpen = true;
    // The chooser starts in the folder last loaded from or saved to, climbed up to one that
    // exists. The pattern limits the listing to .xml files.
    dialogs->chooseFile ({ mode, saving ? saveTitle : loadTitle, nearestExistingFolder (processor->presetFolder),
                           presetPattern, fileName },
                         [safeThis = SafePointer<MenuBar> (this), saving] (const juce::File& file) {
                             // The SafePointer becomes null when the bar is deleted, so a late
                             // answer returns without touching it.
                             if (safeThis == nullptr)
                                 return;
                             if (saving)
                                 safeThis->saveChosen (file);
                             else
                                 safeThis->loadChosen (file);
                         });
}

void MenuBar::loadChosen (const juce::File& file)
{
    // The empty file means the dialog was cancelled. The folder is remembered whatever
    // loadPresetFile makes of the file.
    if (file != juce::File())
    {
        processor->presetsHandler.loadPresetFile (file);
        processor->presetFolder = file.getParentDirectory();
    }
    finishFileDialog();
}

void MenuBar::saveChosen (const juce::File& file)
{
    if (file == juce::File())
    {
        finishFileDialog();
        return;
    }

    // The folder is remembered before writing, so the next chooser starts there even when this
    // write is declined or fails.
    processor->presetFolder = file.getParentDirectory();
    const auto target = withPresetExtension (file);

    // The chooser asked about the name it returned, not about the one with the extension added.
    if (target != file && target.existsAsFile())
    {
        // dialogOpen stays set through the prompt, and finishFileDialog runs after either answer.
        dialogs->confirmReplace (target, [safeThis = SafePointer<MenuBar> (this), target] (bool replace) {
            if (safeThis == nullptr)
                return;
            if (replace)
                safeThis->writePreset (target);
            safeThis->finishFileDialog();
        });
        return;
    }

    writePreset (target);
    finishFileDialog();
}

void MenuBar::writePreset (const juce::File& file)
{
    auto& handler = processor->presetsHandler;
    const auto name = PresetsHandler::presetNameOf (file);

    // The blob carries the new name before the name is taken: a failed write keeps the old one.
    juce::MemoryBlock blob;
    StateBlob::write (parameters->copyState(), name, handler.programDescription.get(), blob);
    // On a failed write the program name is not changed and the host is not told.
    if (! SafeFileWriter::replaceContent (file, blob.getData(), blob.getSize()))
        return;

    handler.setProgramName (name);
    // The host is told that non-parameter state changed, because the name is saved in the state
    // blob and is not a parameter.
    processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

void MenuBar::finishFileDialog()
{
    dialogOpen = false;
    // Rebuilding after every file dialog lists a preset that was just saved.
    rebuildPresetsMenu();
}

void MenuBar::showPresetsMenu()
{
    if (dialogOpen)
        return;

    dialogOpen = true;
    // A dismissed menu answers 0, which menuItemChosen uses only to clear dialogOpen.
    dialogs->chooseMenuItem (presetsMenu, *presetsButton, [safeThis = SafePointer<MenuBar> (this)] (int itemId) {
        if (safeThis != nullptr)
            safeThis->menuItemChosen (itemId);
    });
}

void MenuBar::menuItemChosen (int itemId)
{
    dialogOpen = false;

    auto& handler = processor->presetsHandler;
    if (itemId == randomizeItemId)
        processor->loadRandomProgram();
    else if (itemId == defaultItemId)
        processor->loadDefaultProgram();
    else if (itemId > 0 && handler.loadPreset (itemId - 1))
        handler.currentPresetIndex = itemId - 1;
}

void MenuBar::openManual()
{
    // Only an existing file is handed to the document opener, so a missing guide makes the button
    // do nothing.
    if (manualFile().existsAsFile())
        dialogs->openDocument (manualFile());
}
