#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor/ResizableEditorWrapper.h"
#include "editor/panels/MenuBar.h"
#include "editor/widgets/MySlider.h"
#include "engine/PluginConstants.h"
#include "support/ComponentHarness.h"
#include "support/FreshProcess.h"
#include "support/ProcessStubs.h"
#include "support/ProcessorHarness.h"
#include "support/ScratchDocuments.h"
#include "support/TemporaryFolder.h"
#include "support/XDisplay.h"

// The editor comes and goes as a host opens and closes it, while the audio thread processes and
// a host's automation moves parameters from yet another thread.
namespace
{
class BusyProcessor
{
public:
    explicit BusyProcessor (ProcessorHarness& h) : harness (h)
    {
        audio = std::thread ([this] { processAudio(); });
        automation = std::thread ([this] { automate(); });
    }

    ~BusyProcessor()
    {
        running = false;
        audio.join();
        automation.join();
    }

    std::atomic<int> blocks { 0 };

private:
    void processAudio()
    {
        juce::AudioBuffer<float> buffer (4, harness.blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (running)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);
            {
                const juce::ScopedLock lock (harness.processor.getCallbackLock());
                harness.processor.processBlock (buffer, midi);
            }
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    void automate()
    {
        // The parameters whose changes the editor reacts to, and a few it only shows.
        const juce::String ids[] { ParamIDs::timeUnit, ParamIDs::timeMS,   ParamIDs::timeHZ,     ParamIDs::duckAmt,
                                   ParamIDs::lfoSync,  ParamIDs::feedback, ParamIDs::Saturation, ParamIDs::timeModAmt };
        juce::Random random (2);
        while (running)
        {
            for (const auto& id : ids)
                if (auto* parameter = harness.processor.parameters.getParameter (id))
                    parameter->setValueNotifyingHost (random.nextFloat());
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    ProcessorHarness& harness;
    std::atomic<bool> running { true };
    std::thread audio, automation;
};

std::vector<const Probe*> editorProbes (VandrelAudioProcessor& p)
{
    return { &p.outputProbeLeft,    &p.outputProbeRight,       &p.lfoProbeLeft, &p.lfoProbeRight,
             p.getSideChainProbe(), p.getGainReductionProbe(), &p.pitchProbe };
}

int popUpWindows()
{
    int count = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (juce::Desktop::getInstance().getComponent (i)->getName() != "Vandrel editor")
            ++count;
    return count;
}

MenuBar& menuBarOf (juce::AudioProcessorEditor& editor)
{
    return dynamic_cast<MenuBar&> (*dynamic_cast<ResizableEditorWrapper&> (editor).getEditor().findChild ("Menu bar"));
}

void pressMenuBarButton (juce::AudioProcessorEditor& editor, const juce::String& buttonName)
{
    for (auto* c : menuBarOf (editor).getChildren())
        if (c->getName() == buttonName)
            if (auto* button = dynamic_cast<juce::Button*> (c))
                button->triggerClick();
}

// JUCE's Linux file chooser finds only that program (none: JUCE's own browser), whatever the
// machine has installed, for as long as it lives. JUCE decides once per process whether there is
// any: the test runs alone in a process of its own (FreshProcess).
class OnlyChooser
{
public:
    explicit OnlyChooser (const juce::String& program) { ProcessStubs::writeWhichFindingOnly (stubs.folder, program); }

private:
    TemporaryFolder stubs { "bin" };
    const ProcessStubs::ScopedPathPrefix path { stubs.folder };
};
} // namespace

TEST (EditorLifecycle, OpensAndClosesFiftyTimesWhileAudioAndAutomationRun)
{
    ProcessorHarness harness (48000.0, 256);
    const bool withWindow = ComponentHarness::hasDisplay();
    ASSERT_TRUE (withWindow || ! ComponentHarness::displayRequired()) << "no X server";
    BusyProcessor busy (harness);

    for (int opening = 0; opening < 50; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor.createEditorIfNeeded());
        ASSERT_NE (dynamic_cast<ResizableEditorWrapper*> (editor.get()), nullptr);
        std::unique_ptr<ComponentHarness::DesktopWindow> window;
        if (withWindow)
            window = std::make_unique<ComponentHarness::DesktopWindow> (*editor, juce::Point<int> { 50, 50 });

        // Timers, attachment updates and repaints run while the threads keep going.
        ComponentHarness::pumpMessages (opening % 10 == 0 ? 250 : 20);
        if (opening % 10 == 5)
            ComponentHarness::render (*editor);

        window.reset();
        editor.reset();
        EXPECT_EQ (harness.processor.getActiveEditor(), nullptr);
    }

    EXPECT_GT (busy.blocks.load(), 50);
    for (const auto* probe : editorProbes (harness.processor))
        EXPECT_FALSE (probe->isActive());
}

// A host may close the editor whatever is open on top of it. The file dialogs are JUCE's own
// browser here; zenity's are the next test's.
TEST (EditorLifecycle, ClosesWhileAMenuADialogOrAValueBoxIsOpen)
{
    VANDREL_SKIP_WITHOUT_DISPLAY();
    if (! FreshProcess::runsHere())
        return;
    const OnlyChooser jucesOwnBrowser ({});
    ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable());

    ProcessorHarness harness (48000.0, 256);
    BusyProcessor busy (harness);

    enum class OnTop
    {
        presetsMenu,
        loadDialog,
        saveDialog,
        popUpMenu,
        messageBox,
        valueBoxBeingEdited
    };
    for (const auto onTop : { OnTop::presetsMenu, OnTop::loadDialog, OnTop::saveDialog, OnTop::popUpMenu,
                              OnTop::messageBox, OnTop::valueBoxBeingEdited })
    {
        SCOPED_TRACE ((int) onTop);
        std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor.createEditorIfNeeded());
        editor->setName ("Vandrel editor");
        auto window = std::make_unique<ComponentHarness::DesktopWindow> (*editor, juce::Point<int> { 50, 50 });
        // In front with the keyboard focus, as a window the user has just clicked: JUCE closes a
        // menu at once when none of its windows has the focus.
        editor->toFront (true);
        ComponentHarness::pumpMessages (50);
        auto& main = dynamic_cast<ResizableEditorWrapper&> (*editor).getEditor();
        auto* knob = main.findKnob ("Feedback");
        ASSERT_NE (knob, nullptr);

        auto clickInMenuBar = [&editor] (const char* buttonName) {
            pressMenuBarButton (*editor, buttonName);
            EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return popUpWindows() > 0; }, 5000)) << buttonName;
            EXPECT_TRUE (menuBarOf (*editor).isDialogOpen()) << buttonName;
        };

        switch (onTop)
        {
            // The menu bar's own: its presets menu and its file choosers.
            case OnTop::presetsMenu:
                clickInMenuBar ("Presets button");
                break;
            case OnTop::loadDialog:
                clickInMenuBar ("Load button");
                break;
            case OnTop::saveDialog:
                clickInMenuBar ("Save button");
                break;

            case OnTop::popUpMenu:
            {
                juce::PopupMenu menu;
                menu.addItem (1, "One");
                menu.addItem (2, "Two");
                menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (knob));
                EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return popUpWindows() > 0; }, 2000));
                break;
            }
            case OnTop::messageBox:
                juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                                  .withIconType (juce::MessageBoxIconType::NoIcon)
                                                  .withTitle ("Question")
                                                  .withMessage ("Still there?")
                                                  .withButton ("OK")
                                                  .withAssociatedComponent (&main),
                                              nullptr);
                EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return popUpWindows() > 0; }, 2000));
                break;
            case OnTop::valueBoxBeingEdited:
                knob->showValueBox (true);
                ASSERT_NE (knob->findValueBox(), nullptr);
                knob->findValueBox()->showEditor();
                EXPECT_TRUE (knob->findValueBox()->isBeingEdited());
                break;
        }

        ComponentHarness::pumpMessages (250);
        window.reset();
        editor.reset();
        ComponentHarness::pumpMessages (250);

        // The menu bar closes what it opened; what else stayed open goes now, with nothing
        // left to point at.
        if (onTop == OnTop::loadDialog || onTop == OnTop::saveDialog || onTop == OnTop::presetsMenu)
        {
            EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return popUpWindows() == 0; }, 2000));
        }
        juce::PopupMenu::dismissAllActiveMenus();
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                alert->exitModalState (0);
        ComponentHarness::pumpMessages (250);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }

    for (const auto* probe : editorProbes (harness.processor))
        EXPECT_FALSE (probe->isActive());
}

// zenity, as the desktop has it, behind Load and Save: closing the editor, or the host unloading
// the plug-in, ends the dialog's process, so nothing can be answered afterwards.
TEST (EditorLifecycle, ClosingOrUnloadingEndsAnOpenZenityDialog)
{
    VANDREL_SKIP_WITHOUT_DISPLAY();
    VANDREL_SKIP_WITHOUT_PROGRAM ("zenity");
    if (! FreshProcess::runsHere())
        return;
    const ScratchDocuments documents;
    ASSERT_TRUE (documents.available()) << "the presets root must lie in a scratch HOME";
    const OnlyChooser zenity ("zenity");
    ASSERT_TRUE (juce::FileChooser::isPlatformDialogAvailable());
    // zenity's file chooser writes its settings while it runs: into memory, not into the desktop's.
    const ProcessStubs::ScopedEnvironment settings ("GSETTINGS_BACKEND", "memory");

    const struct
    {
        const char* button;
        juce::String title;
        bool unload;
    } cases[] { { "Load button", MenuBar::loadTitle, false },
                { "Save button", MenuBar::saveTitle, false },
                { "Load button", MenuBar::loadTitle, true },
                { "Save button", MenuBar::saveTitle, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + (c.unload ? ", plug-in unloaded" : ", editor closed"));
        auto harness = std::make_unique<ProcessorHarness> (48000.0, 256);
        auto busy = std::make_unique<BusyProcessor> (*harness);
        std::unique_ptr<juce::AudioProcessorEditor> editor (harness->processor.createEditorIfNeeded());
        auto window = std::make_unique<ComponentHarness::DesktopWindow> (*editor, juce::Point<int> { 50, 50 });

        pressMenuBarButton (*editor, c.button);
        ASSERT_TRUE (ComponentHarness::pumpUntil (
            [&] { return XDisplay::viewableWindowsTitled (c.title.toRawUTF8()) == 1; }, 10000));
        EXPECT_TRUE (menuBarOf (*editor).isDialogOpen());
        const auto helpers = ProcessStubs::children();
        ASSERT_EQ (helpers.value_or (std::vector<int> {}).size(), 1u);
        const auto helper = helpers->front();
        EXPECT_EQ (ProcessStubs::processName (helper), "zenity");

        window.reset();
        editor.reset();
        if (c.unload)
        {
            busy.reset();
            harness.reset();
        }

        // Ended and reaped at once; its window goes as the server learns of it.
        EXPECT_FALSE (ProcessStubs::processExists (helper));
        EXPECT_EQ (ProcessStubs::children(), std::vector<int> {});
        EXPECT_TRUE (ComponentHarness::pumpUntil (
            [&] { return XDisplay::viewableWindowsTitled (c.title.toRawUTF8()) == 0; }, 5000));

        ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
        EXPECT_EQ (userPresetsFolder().findChildFiles (juce::File::findFiles, true, "*").size(), 0);
        if (harness != nullptr)
        {
            EXPECT_EQ (harness->processor.presetFolder, userPresetsFolder());
        }
    }
}
