#pragma once

#include <vector>

class MySlider;

// Sums up whether any member knob is modified and hands the result to the dependent knobs'
// group flags. The lists are filled once by the main editor; null entries are skipped.
class ControlGroup
{
public:
    void addMember (MySlider* knob);
    void addDependent (MySlider* knob);

    // Recomputes anyModified from the members and returns it; touches no dependent.
    bool evaluate();

    // Recomputes anyModified and, when propagating, gives it to every dependent whose flag
    // differs, repainting only those.
    void update (bool propagate);

    bool anyModified = false;
    std::vector<MySlider*> members;
    std::vector<MySlider*> dependents;
};
