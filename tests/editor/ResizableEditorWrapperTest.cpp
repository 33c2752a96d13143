#include <gtest/gtest.h>

#include <limits>

#include "editor/ResizableEditorWrapper.h"
#include "editor/lookandfeel/MyResizerLookAndFeel.h"
#include "editor/widgets/MySlider.h"
#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/SettingsFileGuard.h"
#include "support/ComponentHarness.h"
#include "support/DamagedSettings.h"
#include "support/JucePrinters.h"
#include "support/ScratchHome.h"

namespace
{
// Its path only: JUCE would read the file.
juce::File settingsFile()
{
    return ResizableEditorWrapper::settingsOptions().getDefaultFile();
}

// What an earlier editor left behind; no value removes the file.
void storeRatio (const juce::var& value)
{
    settingsFile().deleteFile();
    if (value.isVoid())
        return;
    juce::PropertiesFile file (ResizableEditorWrapper::settingsOptions());
    file.setValue (ResizableEditorWrapper::sizeRatioKey, value);
    ASSERT_TRUE (file.save());
}

double storedRatio()
{
    juce::PropertiesFile file (ResizableEditorWrapper::settingsOptions());
    return file.getDoubleValue (ResizableEditorWrapper::sizeRatioKey, -1.0);
}

// What JUCE's corner does when the user drags it to a size.
void dragCornerTo (ResizableEditorWrapper& wrapper, int width, int height)
{
    wrapper.getConstrainer()->resizeStart();
    wrapper.setSize (width, height);
    wrapper.getConstrainer()->resizeEnd();
}

struct WrapperTest : testing::Test
{
    // The tests delete and write the settings file: only ever a scratch HOME's, never the user's.
    void SetUp() override { ASSERT_TRUE (ScratchHome::holds (settingsFile())) << settingsFile().getFullPathName(); }

    void TearDown() override
    {
        if (ScratchHome::holds (settingsFile()))
        {
            settingsFile().deleteFile();
            SettingsFileGuard::damagedCopyOf (settingsFile()).deleteRecursively();
        }
    }

    std::unique_ptr<ResizableEditorWrapper> open()
    {
        return std::make_unique<ResizableEditorWrapper> (processor, processor.parameters);
    }

    VandrelAudioProcessor processor;
};
} // namespace

TEST_F (WrapperTest, OpensAtTheStoredScaleWithTheResetButtonInTheCorner)
{
    const struct
    {
        juce::var stored;
        int width, height;
        const char* text;
        juce::Rectangle<int> button;
    } cases[] {
        { {}, 1060, 525, "100%", { 995, 502, 45, 22 } },
        { 1.0, 1060, 525, "100%", { 995, 502, 45, 22 } },
        { 0.75, 795, 394, "75%", { 741, 377, 34, 16 } }, // 393.75 rounds up
        { 1.5, 1590, 788, "150%", { 1502, 754, 68, 33 } }, // 787.5 rounds to even
        { 2.0, 2120, 1050, "200%", { 2010, 1004, 90, 44 } },
        { 1.2000000476837158, 1272, 630, "120%", { 1198, 603, 54, 26 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString().toStdString());
        storeRatio (c.stored);
        auto wrapper = open();
        EXPECT_EQ (wrapper->getWidth(), c.width);
        EXPECT_EQ (wrapper->getHeight(), c.height);
        EXPECT_EQ (wrapper->getResetButton().getButtonText(), c.text);
        EXPECT_EQ (wrapper->getResetButton().getBounds(), c.button);

        // One transform scales the whole design, whose own layout never changes.
        auto& editor = wrapper->getEditor();
        const auto ratio = (float) c.width / 1060.0f;
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1060, 525));
        EXPECT_EQ (editor.getTransform(), juce::AffineTransform::scale (ratio));
    }
}

TEST_F (WrapperTest, KnobsKeepTheirDesignPlaceAtAnyScale)
{
    storeRatio (1.5);
    auto wrapper = open();
    auto& editor = wrapper->getEditor();
    auto* knob = editor.findKnob ("Time (ms)");
    ASSERT_NE (knob, nullptr);
    const auto placed = juce::Point<float> (80.0f, 131.0f);
    EXPECT_EQ (wrapper->getLocalPoint (&editor, placed), juce::Point<float> (120.0f, 196.5f));
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (77, 129, 126, 160));
}

TEST_F (WrapperTest, UnusableStoredRatiosOpenAtAUsableScale)
{
    const struct
    {
        juce::var stored;
        int width;
    } cases[] {
        // Texts as the file could hold them: JUCE reads what is not a number as 0.
        { 0.0, 1060 },     { -1.0, 1060 },     { "not a number", 1060 }, { "nan", 1060 }, { "inf", 1060 },
        { "1e999", 1060 }, { "-1e999", 1060 }, { 1.0e300, 2120 },        { 0.1, 795 },    { 2.5, 2120 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString().toStdString());
        storeRatio (c.stored);
        auto wrapper = open();
        EXPECT_EQ (wrapper->getWidth(), c.width);
        EXPECT_EQ (wrapper->getHeight(), juce::roundToInt (c.width * 525.0 / 1060.0));
    }

    EXPECT_EQ (ResizableEditorWrapper::openingRatio (std::numeric_limits<double>::quiet_NaN()), 1.0);
    EXPECT_EQ (ResizableEditorWrapper::openingRatio (-std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_EQ (ResizableEditorWrapper::openingRatio (0.8), 0.8);
}

TEST_F (WrapperTest, DraggingTheCornerStoresTheScaleAndReopensAtExactlyThatSize)
{
    storeRatio ({});
    {
        auto wrapper = open();
        dragCornerTo (*wrapper, 900, 446);
        EXPECT_EQ (wrapper->sizeSettings()->getDoubleValue (ResizableEditorWrapper::sizeRatioKey),
                   (double) (900.0f / 1060.0f));
        EXPECT_EQ (wrapper->getResetButton().getButtonText(), "85%");
    }

    // Written when the editor closes, read by the next one.
    EXPECT_DOUBLE_EQ (storedRatio(), 0.849056601524353);
    for (int reopening = 0; reopening < 3; ++reopening)
    {
        auto wrapper = open();
        EXPECT_EQ (wrapper->getWidth(), 900);
        EXPECT_EQ (wrapper->getHeight(), 446);
    }
}

// A host laying the view out at nothing or a sliver, or a window beyond the limits, keeps the
// user's scale.
TEST_F (WrapperTest, SizesOutsideTheLimitsAreNotStored)
{
    storeRatio ({});
    auto wrapper = open();
    dragCornerTo (*wrapper, 1590, 788);
    auto* settings = wrapper->sizeSettings();
    ASSERT_EQ (settings->getDoubleValue (ResizableEditorWrapper::sizeRatioKey), 1.5);

    const std::pair<int, int> sizes[] {
        { 0, 0 }, { 100, 50 }, { 794, 393 }, { 2121, 1051 }, { 3840, 2160 }, { 1000, 0 }
    };
    for (const auto& [width, height] : sizes)
    {
        dragCornerTo (*wrapper, width, height);
        EXPECT_EQ (settings->getDoubleValue (ResizableEditorWrapper::sizeRatioKey), 1.5) << width << " x " << height;
    }

    for (const auto& [width, height] : { std::pair { 795, 394 }, std::pair { 2120, 1050 } })
    {
        dragCornerTo (*wrapper, width, height);
        EXPECT_EQ (settings->getDoubleValue (ResizableEditorWrapper::sizeRatioKey), (double) ((float) width / 1060.0f));
    }
}

TEST_F (WrapperTest, ResetButtonReturnsTo100Percent)
{
    storeRatio (1.5);
    auto wrapper = open();
    auto& reset = wrapper->getResetButton();
    EXPECT_EQ (reset.getTooltip(), "Reset plugin window size to 100%");

    reset.triggerClick();
    ComponentHarness::pumpUntil ([&wrapper] { return wrapper->getWidth() == 1060; }, 1000);
    EXPECT_EQ (wrapper->getBounds(), juce::Rectangle<int> (0, 0, 1060, 525));
    EXPECT_EQ (reset.getButtonText(), "100%");
    EXPECT_EQ (wrapper->sizeSettings()->getDoubleValue (ResizableEditorWrapper::sizeRatioKey), 1.0);
}

// A host that keeps the view at a size of its own whatever the editor asks for, as Ardour never
// lets a VST3 window become smaller than it first opened; it answers at once or a moment later.
class RefusingHost : public juce::Component
{
public:
    RefusingHost (juce::Rectangle<int> size, bool answerLater) : imposed (size), later (answerLater) {}

    void childBoundsChanged (juce::Component* child) override
    {
        if (child->getBounds() == imposed)
            return;
        if (! later)
        {
            child->setBounds (imposed);
            ++answers;
            return;
        }
        juce::MessageManager::callAsync ([child = SafePointer<juce::Component> (child), this] {
            if (child != nullptr)
                child->setBounds (imposed);
            ++answers;
        });
    }

    const juce::Rectangle<int> imposed;
    const bool later;
    int answers = 0;
};

// The reset button is the user's own request: the next opening is at 100 % even when the host
// keeps the window at its size, and that size is not stored.
TEST_F (WrapperTest, ResetStoresFullSizeWhateverSizeTheHostKeeps)
{
    for (const bool answerLater : { false, true })
    {
        SCOPED_TRACE (answerLater ? "host answers later" : "host answers at once");
        storeRatio (1.2283);
        {
            auto wrapper = open();
            RefusingHost host (wrapper->getBounds(), answerLater);
            host.addAndMakeVisible (*wrapper);
            ASSERT_EQ (wrapper->getWidth(), 1302);

            wrapper->buttonClicked (&wrapper->getResetButton());
            ASSERT_TRUE (ComponentHarness::pumpUntil ([&host] { return host.answers > 0; }, 1000));

            EXPECT_EQ (wrapper->getBounds(), host.imposed);
            EXPECT_EQ (wrapper->sizeSettings()->getDoubleValue (ResizableEditorWrapper::sizeRatioKey), 1.0);
            host.removeChildComponent (wrapper.get());
        }
        EXPECT_EQ (storedRatio(), 1.0);
        EXPECT_EQ (open()->getWidth(), 1060);
    }
}

// A host shows the editor at sizes of its own: Ardour reopens a window at the size it remembers
// for it. They are shown, and the user's choice stays stored.
TEST_F (WrapperTest, SizesTheHostSetsAreShownButNotStored)
{
    for (const auto& stored : { juce::var(), juce::var (1.0), juce::var (0.8) })
    {
        SCOPED_TRACE (stored.toString().toStdString());
        storeRatio (stored);
        {
            auto wrapper = open();
            for (const auto& [width, height] : { std::pair { 1325, 656 }, std::pair { 1060, 525 } })
            {
                wrapper->setSize (width, height);
                EXPECT_EQ (wrapper->getResetButton().getButtonText(),
                           ResizableEditorWrapper::resetButtonText ((float) width / 1060.0f));
            }
        }
        EXPECT_EQ (storedRatio(), stored.isVoid() ? -1.0 : (double) stored);
    }
}

// After a reset, the size the user then drags the corner to is remembered again.
TEST_F (WrapperTest, DraggingTheCornerAfterAResetIsStoredAgain)
{
    storeRatio (1.5);
    auto wrapper = open();
    {
        RefusingHost host (wrapper->getBounds(), false);
        host.addAndMakeVisible (*wrapper);
        wrapper->buttonClicked (&wrapper->getResetButton());
        host.removeChildComponent (wrapper.get());
    }
    ASSERT_EQ (wrapper->sizeSettings()->getDoubleValue (ResizableEditorWrapper::sizeRatioKey), 1.0);

    dragCornerTo (*wrapper, 1272, 630);
    EXPECT_DOUBLE_EQ (wrapper->sizeSettings()->getDoubleValue (ResizableEditorWrapper::sizeRatioKey),
                      (double) (1272.0f / 1060.0f));
}

TEST_F (WrapperTest, WindowKeepsTheDesignsProportionsWithinItsLimits)
{
    storeRatio ({});
    auto wrapper = open();
    EXPECT_TRUE (wrapper->isResizable());

    auto* constrainer = wrapper->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1060.0 / 525.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 795);
    EXPECT_EQ (constrainer->getMinimumHeight(), 393);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2120);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1050);

    // The corner is JUCE's resizer drawn by our look; the reset button shows only its text.
    EXPECT_NE (dynamic_cast<MyResizerLookAndFeel*> (&wrapper->getLookAndFeel()), nullptr);
    EXPECT_EQ (&wrapper->getResetButton().getLookAndFeel(), &wrapper->getLookAndFeel());
    EXPECT_EQ (&wrapper->getEditor().findKnob ("Glide")->getLookAndFeel() == &wrapper->getLookAndFeel(), false);
    EXPECT_EQ (wrapper->getResetButton().findColour (juce::TextButton::textColourOffId).getARGB(), 0xff555555u);

    int corners = 0;
    for (auto* c : wrapper->getChildren())
        corners += dynamic_cast<juce::ResizableCornerComponent*> (c) != nullptr ? 1 : 0;
    EXPECT_EQ (corners, 1);
}

// The user's own configuration folder; never a folder shared by all users.
TEST_F (WrapperTest, SettingsLiveInTheUsersConfigurationFolder)
{
    storeRatio ({});
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto expected = home.getChildFile (".config/Vandrel/Vandrel.settings");
    {
        auto wrapper = open();
        EXPECT_EQ (wrapper->sizeSettings()->getFile(), expected);
        dragCornerTo (*wrapper, 1272, 630);
    }
    EXPECT_TRUE (expected.existsAsFile());
    EXPECT_TRUE (expected.loadFileAsString().contains ("sizeRatio"));

    const auto options = ResizableEditorWrapper::settingsOptions();
    EXPECT_EQ (options.applicationName, "Vandrel");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (juce::File ("/var/Vandrel").exists());
    EXPECT_FALSE (juce::File ("/var/.Vandrel").exists());
    EXPECT_FALSE (juce::File ("/var/~").exists());
}

// A damaged settings file must never keep an editor from opening: it is kept aside, the editor opens
// at full size, and a fresh file is written.
TEST_F (WrapperTest, ADamagedSettingsFileIsKeptAsideAndTheEditorOpensAtFullSize)
{
    const auto damaged = SettingsFileGuard::damagedCopyOf (settingsFile());
    for (const auto& c : DamagedSettings::cases())
    {
        SCOPED_TRACE (c.name);
        DamagedSettings::write (settingsFile(), c.text);
        {
            auto wrapper = open();
            EXPECT_EQ (wrapper->getBounds(), juce::Rectangle<int> (0, 0, 1060, 525));
            wrapper->buttonClicked (&wrapper->getResetButton());
        }
        EXPECT_TRUE (DamagedSettings::contentOf (damaged) == c.text);
        EXPECT_EQ (SettingsFileGuard::check (settingsFile(), SettingsFileGuard::editorLimits()),
                   SettingsFileGuard::Verdict::passed);
        EXPECT_EQ (storedRatio(), 1.0);
    }
}

// Where it cannot be moved aside, the file is neither read nor written.
TEST_F (WrapperTest, ADamagedFileThatCannotBeMovedIsLeftAlone)
{
    ASSERT_TRUE (SettingsFileGuard::damagedCopyOf (settingsFile()).getChildFile ("inside").create());
    const auto text = DamagedSettings::cases().front().text;
    DamagedSettings::write (settingsFile(), text);
    {
        auto wrapper = open();
        EXPECT_EQ (wrapper->getBounds(), juce::Rectangle<int> (0, 0, 1060, 525));
        EXPECT_EQ (wrapper->sizeSettings(), nullptr);
        wrapper->buttonClicked (&wrapper->getResetButton());
        wrapper->setSize (1272, 630);
    }
    EXPECT_TRUE (DamagedSettings::contentOf (settingsFile()) == text);
}
