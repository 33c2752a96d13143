#include "editor/widgets/WindowFocusMemory.h"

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
}

void WindowFocusMemory::mouseUp (const juce::MouseEvent&)
{
    update();
}
