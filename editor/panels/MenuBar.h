#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <memory>

#include "editor/lookandfeel/MyLookAndFeelMenu.h"
#include "editor/panels/MenuBarDialogs.h"
#include "engine/state/PresetHandlerListener.h"

class VandrelAudioProcessor;

// The strip across the top of the editor: undo and redo, the program name, panic, the presets
// menu, previous and next preset, load and save, and the user manual. It is the presets handler's
// listener while it exists. Dialogs run asynchronously, one at a time, owned by the bar: while
// one is open, Load, Save and Presets clicks are ignored.
class MenuBar : public juce::Component, public PresetHandlerListener, public juce::Button::Listener
{
public:
    // One button of the bar: component name, bounds, tooltip (empty for none).
    struct ButtonSpec
    {
        const char* name;
        juce::Rectangle<int> bounds;
        const char* tooltip;
        std::unique_ptr<juce::TextButton> MenuBar::*member;
    };

    // The buttons in the order they are built: undo, redo, previous, next, load, save, help,
    // presets, panic (the name label comes after redo).
    static const std::array<ButtonSpec, 9>& buttonTable();

    static constexpr int width = 1060;
    static constexpr int height = 30;
    static inline const juce::Rectangle<int> nameLabelBounds { 120, 0, 560, 30 };

    // The drawing, frame stroke included, fits this area at its own size.
    static inline const juce::Rectangle<float> drawingArea { -1.0f, -1.0f, 1062.0f, 32.0f };

    inline static const juce::String presetPattern { "*.xml" };
    inline static const juce::String loadTitle { "Select preset to load..." };
    inline static const juce::String saveTitle { "Select save position..." };
    static constexpr int randomizeItemId = -1;
    static constexpr int defaultItemId = -2;

    // With the desktop's dialogs.
    MenuBar (VandrelAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters);
    MenuBar (VandrelAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
             std::unique_ptr<MenuBarDialogs> dialogs);
    ~MenuBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    void presetNameChanged (const juce::String& newName) override;
    void buttonClicked (juce::Button* button) override;

    // Rescans the preset folders: one sub-menu per folder, then "Randomize" and "Default".
    void rebuildPresetsMenu();

    const juce::PopupMenu& getPresetsMenu() const noexcept { return presetsMenu; }
    bool isDialogOpen() const noexcept { return dialogOpen; }

private:
    void buildButtons();
    void buildNameLabel();

    void stepPreset (int direction);
    void showFileDialog (MenuBarDialogs::FileMode mode);
    void showPresetsMenu();
    void openManual();

    void loadChosen (const juce::File& file);
    void saveChosen (const juce::File& file);
    void menuItemChosen (int itemId);
    void writePreset (const juce::File& file);
    void finishFileDialog();

    VandrelAudioProcessor* processor;
    juce::AudioProcessorValueTreeState* parameters;
    MyLookAndFeelMenu menuLookAndFeel;
    juce::PopupMenu presetsMenu;
    std::unique_ptr<juce::TextButton> undoButton;
    std::unique_ptr<juce::TextButton> redoButton;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextButton> previousButton;
    std::unique_ptr<juce::TextButton> nextButton;
    std::unique_ptr<juce::TextButton> loadButton;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> helpButton;
    std::unique_ptr<juce::TextButton> presetsButton;
    std::unique_ptr<juce::TextButton> panicButton;
    std::unique_ptr<juce::Drawable> background;

    std::unique_ptr<MenuBarDialogs> dialogs;
    bool dialogOpen = false;

    JUCE_DECLARE_NON_COPYABLE (MenuBar)
};
