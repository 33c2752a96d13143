#include "editor/widgets/MySlider.h"

#include "engine/ParameterText.h"

MySlider::MySlider (const juce::String& name) : juce::Slider (name)
{
}

MySlider::~MySlider()
{
    stopTimer();
}

bool MySlider::isModified (double value, float reference, bool visible) noexcept
{
    return visible && value != (double) reference;
}

bool MySlider::isModified() const noexcept
{
    return isModified (getValue(), reference, isVisible());
}

bool MySlider::isActive() const noexcept
{
    switch (highlightMode)
    {
        case always:
            return true;
        case never:
            return false;
        case whenGroup:
            return groupFlag;
        case whenGroupAndModified:
            return groupFlag && isModified();
        case whenGroupOrUnmodified:
            return groupFlag || ! isModified();
        default:
            return isModified();
    }
}

juce::Slider::TextEntryBoxPosition MySlider::valueBoxPositionFor (int width, int height) noexcept
{
    return width > height ? juce::Slider::TextBoxRight : juce::Slider::TextBoxBelow;
}

int MySlider::valueBoxWidthFor (int width) noexcept
{
    return juce::jlimit (minValueBoxWidth, maxValueBoxWidth, width);
}

void MySlider::showValueBox (bool shouldShow)
{
    // JUCE rebuilds the box only when the style changes, so calling this on every tick is cheap.
    const auto position = shouldShow ? valueBoxPositionFor (getWidth(), getHeight()) : juce::Slider::NoTextBox;
    setTextBoxStyle (position, false, valueBoxWidthFor (getWidth()), valueBoxHeight);
}

void MySlider::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    startTimer (hoverPeriodMs);
}

void MySlider::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    startTimer (hoverPeriodMs);
}

void MySlider::timerCallback()
{
    // Moving onto the value box is an exit from the knob, but the box must stay: hence the
    // children count as over.
    const bool over = isMouseOver (true);
    const auto* box = findValueBox();
    const bool editing = box != nullptr && box->isBeingEdited();

    if (! over && ! editing)
        stopTimer();

    showValueBox (hovered || over || editing);
}

juce::Label* MySlider::findValueBox() const noexcept
{
    // Asked by type, not by JUCE's class name, which differs between compilers.
    juce::Label* box = nullptr;

    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;

    return box;
}

void MySlider::readTypedTextsAs (const juce::RangedAudioParameter& parameter) noexcept
{
    typedTextsParameter = &parameter;
}

double MySlider::getValueFromText (const juce::String& text)
{
    if (typedTextsParameter == nullptr)
        return juce::Slider::getValueFromText (text);

    // JUCE sets the knob only when the value differs from its own, and shows the value again.
    const auto value = ParameterText::normalisedValue (*typedTextsParameter, text, getTextValueSuffix());
    return value.has_value() ? (double) typedTextsParameter->convertFrom0to1 (*value) : getValue();
}
