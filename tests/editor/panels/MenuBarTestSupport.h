/*
 * FakeDialogs stands in for MenuBarDialogs: it shows nothing, and for each request it records the
 * request in a shared DialogScript and keeps the callback there. A test then replies with
 * answer(), which takes the kept callback and runs it later through the message loop. The script
 * is held by shared_ptr, so it outlives the fake, whose destructor sets destroyed. click,
 * childNamed and buttonNamed find buttons by name and press them the way a user would.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

#include "editor/panels/MenuBar.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/ComponentHarness.h"

// Dialogs answered by the test. The script outlives the bar, so a test can still answer after
// the bar is gone.
struct DialogScript
{
    std::vector<MenuBarDialogs::FileRequest> fileRequests;
    // Only the latest callback is kept, so a second request before an answer replaces the first.
    std::function<void (const juce::File&)> pendingFile;

    std::vector<juce::PopupMenu> menus;
    // Not owned; it is left pointing at the component even after that component is deleted.
    juce::Component* menuTarget = nullptr;
    std::function<void (int)> pendingMenu;

    std::vector<juce::File> replaceQuestions;
    std::function<void (bool)> pendingReplace;

    std::vector<juce::File> openedDocuments;
    bool destroyed = false;
};

class FakeDialogs : public MenuBarDialogs
{
public:
    explicit FakeDialogs (std::shared_ptr<DialogScript> s) : script (std::move (s)) {}
    // Lets a test check that the bar released its dialogs when it was destroyed.
    ~FakeDialogs() override { script->destroyed = true; }

    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onChosen) override
    {
        script->fileRequests.push_back (request);
        script->pendingFile = std::move (onChosen);
    }

    void chooseMenuItem (const juce::PopupMenu& menu, juce::Component& attachedTo,
                         std::function<void (int)> onChosen) override
    {
        script->menus.push_back (menu);
        script->menuTarget = &attachedTo;
        script->pendingMenu = std::move (onChosen);
    }

    void confirmReplace (const juce::File& existing, std::function<void (bool)> onAnswer) override
    {
        script->replaceQuestions.push_back (existing);
        script->pendingReplace = std::move (onAnswer);
    }

    void openDocument (const juce::File& document) override { script->openedDocuments.push_back (document); }

private:
    std::shared_ptr<DialogScript> script;
};

namespace MenuBarTestSupport
{
// Runs fn later through the message loop, as a real dialog answers, and waits for it.
template <typename Fn>
void deliverLater (Fn&& fn)
{
    // The flag is shared rather than captured by reference, so a callback that runs after
    // pumpUntil gave up still writes to a live bool.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([fn = std::forward<Fn> (fn), delivered]() mutable {
        fn();
        *delivered = true;
    });
    // Being an ASSERT in a void helper, a timeout after 2000 ms ends only this helper, not the
    // calling test.
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return *delivered; }, 2000));
}

template <typename Answer, typename Value>
void answer (Answer& pending, Value value)
{
    ASSERT_TRUE (pending != nullptr) << "no dialog is waiting";
    // std::exchange empties pending before delivery, so answering twice fails the "no dialog is
    // waiting" check, and a new dialog that the callback opens can store its own callback without
    // it being overwritten.
    deliverLater ([callback = std::exchange (pending, {}), value] { callback (value); });
}

// A real click, through the button's own message.
inline void click (juce::Button& button)
{
    struct Watcher : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { clicked = true; }
        bool clicked = false;
    } watcher;

    const auto name = button.getName();
    // Becomes null if the click deletes the button, for example by closing its dialog.
    const juce::Component::SafePointer<juce::Button> alive (&button);
    button.addListener (&watcher);
    button.triggerClick();
    // EXPECT rather than ASSERT, so the listener is still removed when the click times out.
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return watcher.clicked; }, 2000)) << name;
    // A dialog's button may be gone with its dialog.
    if (alive != nullptr)
        alive->removeListener (&watcher);
}

template <typename ComponentType = juce::Component>
ComponentType* childNamed (juce::Component& parent, const juce::String& name)
{
    // Searches direct children only and stops at the first name match; if that child is not a
    // ComponentType the result is null, even when a later child with that name would fit.
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return dynamic_cast<ComponentType*> (child);
    return nullptr;
}

inline juce::Button& buttonNamed (juce::Component& parent, const juce::String& name)
{
    auto* button = childNamed<juce::Button> (parent, name);
    if (button == nullptr)
        throw std::runtime_error (("no button " + name).toStdString());
    return *button;
}
} // namespace MenuBarTestSupport
