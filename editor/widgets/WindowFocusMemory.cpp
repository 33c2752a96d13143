#include "editor/widgets/WindowFocusMemory.h"

#include "editor/widgets/KeyboardFocus.h"

namespace
{
// JUCE keeps the component to give the focus back to in a private member of the window's peer,
// and sets it only when the window loses the focus. Access is not checked in an explicit
// instantiation, so the one below may name that member; it defines the function that hands out
// a pointer to it.
struct PeerFocusMemory
{
    using Member = juce::WeakReference<juce::Component> juce::ComponentPeer::*;
    friend Member memberOf (PeerFocusMemory);
};

template <typename Tag, typename Tag::Member member>
struct MemberOf
{
    friend typename Tag::Member memberOf (Tag) { return member; }
};

template struct MemberOf<PeerFocusMemory, &juce::ComponentPeer::lastFocusedComponent>;

void setPeerMemory (juce::ComponentPeer& peer, juce::Component* component)
{
    peer.*memberOf (PeerFocusMemory {}) = component;
}

// Often enough that the keys typed right after the click find the field.
constexpr int watchIntervalMs = 20;

// Gaining the focus anew may move a text field's caret (the description puts its text back and
// selects a text the system wrote): the caret and selection stay where the click put them.
void focusKeepingCaret (juce::TextEditor& text)
{
    const auto caret = text.getCaretPosition();
    const auto selection = text.getHighlightedRegion();
    text.grabKeyboardFocus();

    if (selection.isEmpty())
        text.setCaretPosition (caret);
    else
        text.setHighlightedRegion (selection);
}
} // namespace

WindowFocusMemory::WindowFocusMemory (juce::Component& rootToFollow) : root (rootToFollow)
{
    root.addMouseListener (this, true);
}

WindowFocusMemory::~WindowFocusMemory()
{
    root.removeMouseListener (this);
}

void WindowFocusMemory::update()
{
    auto* peer = root.getPeer();
    if (peer == nullptr)
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && root.isParentOf (focused))
        setPeerMemory (*peer, focused);
    else if (focused == nullptr && peer->isFocused())
        setPeerMemory (*peer, nullptr);
}

void WindowFocusMemory::mouseDown (const juce::MouseEvent&)
{
    update();
    // A new click ends the watch over the last one.
    stopWatching();
}

void WindowFocusMemory::mouseUp (const juce::MouseEvent& event)
{
    update();

    auto* field = textFieldAround (event.originalComponent);
    auto* label = dynamic_cast<juce::Label*> (field);
    // Only a click that put the user into the field: a value box it opened.
    if (field == nullptr || event.mods.isPopupMenu() || (label != nullptr && ! label->isBeingEdited()))
        return;

    clickedField = field;
    clickedAtMs = juce::Time::getMillisecondCounter();
    startTimer (watchIntervalMs);
}

juce::Component* WindowFocusMemory::textFieldAround (juce::Component* component) const
{
    // The outermost: a value box rather than the text editor it shows while edited.
    juce::Component* field = nullptr;
    for (; component != nullptr && component != &root; component = component->getParentComponent())
        if (KeyboardFocus::takesText (*component))
            field = component;
    return field;
}

void WindowFocusMemory::timerCallback()
{
    auto* field = clickedField.getComponent();
    auto* peer = root.getPeer();
    if (field == nullptr || peer == nullptr || ! field->isShowing()
        || juce::Time::getMillisecondCounter() - clickedAtMs > (juce::uint32) takeBackPeriodMs)
    {
        stopWatching();
        return;
    }

    if (peer->isFocused())
    {
        // The user, or the editor, has moved the focus on since: the click is over.
        if (! field->hasKeyboardFocus (true))
            stopWatching();
        return;
    }

    stopWatching();
    // The user still points at the field: nobody but the host chose to leave it.
    const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    if (field->reallyContains (field->getLocalPoint (nullptr, pointer), true))
        takeFocusBack (*field);
}

void WindowFocusMemory::stopWatching()
{
    clickedField = nullptr;
    stopTimer();
}

void WindowFocusMemory::takeFocusBack (juce::Component& field)
{
    auto* peer = root.getPeer();
    // JUCE would not focus a component of a window that has not got the focus itself.
    peer->grabFocus();
    if (! peer->isFocused())
        return;

    if (auto* label = dynamic_cast<juce::Label*> (&field))
    {
        // A value box closes when its text editor loses the focus with the window.
        if (auto* text = label->getCurrentTextEditor())
            focusKeepingCaret (*text);
        else
            label->showEditor();
    }
    else if (auto* text = dynamic_cast<juce::TextEditor*> (&field))
    {
        focusKeepingCaret (*text);
    }
    update();
}
