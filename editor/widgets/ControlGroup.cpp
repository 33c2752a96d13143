/*
 * Folds the members' modified state into one flag, and update copies it into each dependent's
 * groupFlag, which MySlider::isActive reads for the group highlight modes.
 */
#include "editor/widgets/ControlGroup.h"

#include "editor/widgets/MySlider.h"

void ControlGroup::addMember (MySlider* knob)
{
    members.push_back (knob);
}

void ControlGroup::addDependent (MySlider* knob)
{
    dependents.push_back (knob);
}

bool ControlGroup::evaluate()
{
    // Reset first, so a group with no members, or only null ones, reports false.
    anyModified = false;

    for (auto* member : members)
        if (member != nullptr && member->isModified())
            anyModified = true;

    return anyModified;
}

void ControlGroup::update (bool propagate)
{
    evaluate();

    if (! propagate)
        return;

    for (auto* dependent : dependents)
    {
        if (dependent != nullptr && dependent->groupFlag != anyModified)
        {
            dependent->groupFlag = anyModified;
            dependent->repaint();
        }
    }
}
