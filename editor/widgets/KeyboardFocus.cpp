/*
 * Keeps the keyboard focus off everything but text fields. takesText sorts components,
 * leaveToTextFields clears the focus flags down a tree, and the traverser stops JUCE from picking
 * a default target.
 */
#include "editor/widgets/KeyboardFocus.h"

namespace KeyboardFocus
{
namespace
{
struct TraverserWithoutDefault : juce::KeyboardFocusTraverser
{
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
};
} // namespace

bool takesText (const juce::Component& component)
{
    if (dynamic_cast<const juce::TextEditor*> (&component) != nullptr)
        return true;
    if (const auto* label = dynamic_cast<const juce::Label*> (&component))
        return label->isEditable();
    return false;
}

void leaveToTextFields (juce::Component& root)
{
    if (takesText (root))
        return;

    root.setWantsKeyboardFocus (false);
    root.setMouseClickGrabsKeyboardFocus (false);

    // Only children present now are visited; components added later keep their own flags.
    for (auto* child : root.getChildren())
        leaveToTextFields (*child);
}

std::unique_ptr<juce::ComponentTraverser> traverserWithoutDefault()
{
    return std::make_unique<TraverserWithoutDefault>();
}
} // namespace KeyboardFocus
