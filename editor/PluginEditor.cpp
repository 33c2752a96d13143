/*
 * Builds the main plugin window from the EditorLayout tables and keeps it in step with the
 * processor. One loop creates the children in table order, so a row's index is also its child's
 * index; role pointers, name lookups and childFor all rely on this. The constructor then
 * configures knobs, tooltips, groups and parameter attachments in a fixed order. Slider and button
 * listeners switch time units, meters and panels, and set the processor's request flags. A 200 ms
 * timer follows the sample rate, notifies the host of description edits and shares the description
 * field between hover help and the typed program description. That sharing is tracked by
 * fieldText, fieldSource, fieldShowsHelp and fieldHoldsWholeText.
 */
#include "editor/PluginEditor.h"

#include <cmath>

#include "VandrelArtwork.h"
#include "editor/EditorColours.h"
#include "editor/gauges/GaugeDrawing.h"
#include "editor/panels/ExtraParametersEditor.h"
#include "editor/panels/MenuBar.h"
#include "editor/widgets/DescriptionField.h"
#include "editor/widgets/FittedText.h"
#include "editor/widgets/InfoBox.h"
#include "editor/widgets/KeyboardFocus.h"
#include "editor/widgets/LED.h"
#include "editor/widgets/MySlider.h"
#include "editor/widgets/RMeter.h"
#include "engine/VandrelAudioProcessor.h"
#include "engine/state/PresetsHandler.h"

using namespace EditorLayout;

namespace
{
// A knob before its attachment gives it the parameter's range.
constexpr double provisionalMaximum = 10.0;
// Only placeholders: createAttachments later replaces the range with the parameter's own, and the
// value box stays hidden through NoTextBox.
constexpr int provisionalBoxWidth = 80;
constexpr int provisionalBoxHeight = 20;

// Velocity-mode dragging.
constexpr int velocityThreshold = 1;
// These are passed to setVelocityModeParameters as its threshold and offset, next to each knob's
// own sensitivity.
constexpr double velocityOffset = 0.03;

// The gain-reduction meter shows the top of its range only.
constexpr float gainReductionFloorDb = -24.0f;

// Room the description field keeps free at the right of its text.
constexpr int fieldRightMargin = 2;

// The single-precision pi the knob arcs are computed with.
constexpr float pi = 3.14159274f;

// Returns an empty string for no component, for one behind a modal window and for one that is not
// a TooltipClient; the caller then falls back to the description.
juce::String tooltipOf (juce::Component* component)
{
    if (component == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        return client->getTooltip();

    return {};
}

juce::RectanglePlacement backgroundPlacement()
{
    // onlyReduceInSize lets the artwork shrink to fit backgroundArea but never scale up beyond its
    // own size.
    return juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}
} // namespace

PluginEditor::PluginEditor (VandrelAudioProcessor& processorToEdit, juce::AudioProcessorValueTreeState& state)
    : processor (processorToEdit),
      parameters (state)
{
    // Must run first: every later step finds children through the table index, by name or by role
    // pointer, and findRoles at the end of buildChildren sets those pointers.
    buildChildren();
    background = juce::Drawable::createFromImageData (VandrelArtwork::EditorBackground_svg,
                                                      (size_t) VandrelArtwork::EditorBackground_svgSize);
    // connectProbes uses gainReductionMeter, a role pointer, so it has to come after
    // buildChildren.
    connectProbes();
    setUpGauges();

    // configureKnobs enlarges the bounds setUpChild gave each knob. The attachments only come
    // afterwards and replace the provisional 0..10 range with the parameter's range.
    configureKnobs();
    finishDescriptionField();
    setHelpTexts();
    fillGroups();
    createAttachments();

    setLookAndFeel (&editorLookAndFeel);
    lockButton->setLookAndFeel (&lockLookAndFeel);

    // These calls run after the attachments so they read the restored parameter values. The
    // time-unit call picks the one visible time knob, overriding the hidden flags from
    // configureSlider, and sets the read-out and gauge type. The ducking call sets the meters'
    // visibility.
    showPanel();
    sliderValueChanged (timeUnitKnob);
    sliderValueChanged (duckingAmountKnob);
    lockButton->setToggleState (processor.isParamLocked (ParamIDs::drywet), juce::dontSendNotification);

    startTimer (helpPeriodMs);
    // Sized last, once every child already has its bounds and state.
    setSize (designWidth, designHeight);
}

PluginEditor::~PluginEditor()
{
    // Stopped first so no tick can touch the field, the host notice or the children while they are
    // being torn down.
    stopTimer();

    // What the user typed last may not have reached its change notice yet.
    keepTypedDescription();
    // Passing true skips the 200 ms quiet period, so an edit made just before closing still
    // reaches the host.
    tellHostAboutDescription (true);

    // The lamps and meters drop their processor probes before the children are destroyed.
    for (const auto& link : probes())
        if (auto* display = dynamic_cast<ProbeDisplay*> (findChild (link.display)))
            display->releaseSource();

    setLookAndFeel (nullptr);

    // Attachments refer to the sliders and buttons, so they are destroyed before the children. The
    // explicit resets make this order independent of the order the members are declared in.
    for (auto& attachment : attachments)
        std::visit ([] (auto& pointer) { pointer.reset(); }, attachment);
    attachments.clear();

    for (auto& child : children)
        child.reset();
    children.clear();

    background.reset();
}

//==============================================================================
void PluginEditor::buildChildren()
{
    children.reserve (EditorLayout::children().size());

    for (const auto& spec : EditorLayout::children())
    {
        // Each child gets the table's position: push_back below keeps children[i] matching row i
        // for withRole, findChild and childFor.
        auto child = createChild (spec);
        addAndMakeVisible (*child);
        child->setName (spec.name);
        // setUpChild runs after addAndMakeVisible and setName, and it is where the bounds are
        // first set.
        setUpChild (*child, spec);
        children.push_back (std::move (child));
    }

    // Every child is built with its own children now: only the text fields among them take keys,
    // and JUCE looks for none of them to focus on its own.
    KeyboardFocus::leaveToTextFields (*this);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    // Role pointers are taken only once every row has a child, because withRole indexes children
    // by the row's table position.
    findRoles();
}

std::unique_ptr<juce::Component> PluginEditor::createChild (const ChildSpec& spec)
{
    switch (spec.kind)
    {
        case ChildKind::gauge:
            return std::make_unique<GaugeDrawing>();
        case ChildKind::infoBox:
            return std::make_unique<InfoBox> (processor);
        case ChildKind::knob:
            return std::make_unique<MySlider> (spec.name);
        case ChildKind::toggle:
        case ChildKind::lockToggle:
            return std::make_unique<juce::ToggleButton> (spec.name);
        case ChildKind::button:
        case ChildKind::moreSettingsButton:
            return std::make_unique<juce::TextButton> (spec.name);
        case ChildKind::led:
            return std::make_unique<LED>();
        case ChildKind::meter:
            return std::make_unique<RMeter>();
        case ChildKind::descriptionField:
            return std::make_unique<DescriptionField> (spec.name);
        case ChildKind::menuBar:
            return std::make_unique<MenuBar> (processor, parameters);
        case ChildKind::advancedPanel:
            return std::make_unique<ExtraParametersEditor> (processor, parameters);
    }

    // Only reached for a ChildKind value outside the enum. Release builds then get an empty
    // component, so the table index stays aligned.
    jassertfalse;
    return std::make_unique<juce::Component>();
}

void PluginEditor::setUpChild (juce::Component& child, const ChildSpec& spec)
{
    if (auto* knob = dynamic_cast<MySlider*> (&child))
    {
        // A placeholder range so the knob has one until its attachment sets the parameter's range.
        knob->setRange (0.0, provisionalMaximum, 0.0);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, provisionalBoxWidth, provisionalBoxHeight);
        // Only rows marked listened report to sliderValueChanged; the others change only through
        // their attachments.
        if (spec.editorListens)
            knob->addListener (this);
    }
    else if (auto* button = dynamic_cast<juce::Button*> (&child))
    {
        const bool isMoreSettings = spec.kind == ChildKind::moreSettingsButton;
        // Only the "More settings" button shows a sign; the others are blank and drawn by the
        // look-and-feel.
        button->setButtonText (isMoreSettings ? juce::translate (moreSettingsClosedText) : juce::String());
        if (spec.editorListens)
            button->addListener (this);
        if (isMoreSettings)
        {
            button->setColour (juce::TextButton::textColourOffId, EditorColours::moreSettingsSign);
            button->setColour (juce::TextButton::textColourOnId, EditorColours::moreSettingsSign);
        }
    }
    else if (auto* field = dynamic_cast<DescriptionField*> (&child))
    {
        field->setMultiLine (false, true);
        field->setReturnKeyStartsNewLine (false);
        field->setReadOnly (false);
        field->setScrollbarsShown (false);
        field->setCaretVisible (true);
        field->setPopupMenuEnabled (false);
        field->setColour (juce::TextEditor::textColourId, EditorColours::descriptionInitial);
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        // Until the first tick shows the program's own description.
        fieldText = juce::translate (PresetsHandler::defaultProgramDescription);
        field->setText (fieldText, true);
    }

    // Knobs are enlarged later by configureSlider, which works from these bounds.
    child.setBounds (spec.bounds);
}

void PluginEditor::findRoles()
{
    for (const auto& unit : TimeUnits::rows())
        timeKnobs[(size_t) unit.unit] = findKnob (timeKnobsByUnit()[(size_t) unit.unit]);

    timeUnitKnob = withRole<MySlider> (Role::timeUnitKnob);
    timeDeltaKnob = withRole<MySlider> (Role::timeDeltaKnob);
    modAmountKnob = withRole<MySlider> (Role::modAmountKnob);
    glideKnob = withRole<MySlider> (Role::glideKnob);
    lfoFreqKnob = withRole<MySlider> (Role::lfoFreqKnob);
    lfoSpeedKnob = withRole<MySlider> (Role::lfoSpeedKnob);
    duckingAmountKnob = withRole<MySlider> (Role::duckingAmountKnob);
    fxTopologyKnob = withRole<MySlider> (Role::fxTopologyKnob);
    hpfKnob = withRole<MySlider> (Role::hpfKnob);
    lpfKnob = withRole<MySlider> (Role::lpfKnob);
    saturationKnob = withRole<MySlider> (Role::saturationKnob);
    saturationTypeKnob = withRole<MySlider> (Role::saturationTypeKnob);

    timeGauge = withRole<GaugeDrawing> (Role::timeGauge);
    infoBox = withRole<InfoBox> (Role::infoBox);
    extraEditor = withRole<juce::Component> (Role::extraEditor);
    lfoSyncButton = withRole<juce::Button> (Role::lfoSyncButton);
    testButton = withRole<juce::Button> (Role::testButton);
    tapButton = withRole<juce::Button> (Role::tapButton);
    moreSettingsButton = withRole<juce::Button> (Role::moreSettingsButton);
    lockButton = withRole<juce::Button> (Role::lockButton);
    sideChainMeter = withRole<RMeter> (Role::sideChainMeter);
    gainReductionMeter = withRole<RMeter> (Role::gainReductionMeter);
    descriptionEditor = withRole<DescriptionField> (Role::descriptionEditor);
}

// Every role sits on exactly one row of its class (the layout tests check it); a row that breaks
// that stops a debug build here.
template <typename Child>
Child* PluginEditor::withRole (Role role) const
{
    const auto index = EditorLayout::indexOf (role);
    // An index equal to the table size (no row with the role), or a child of another class, yields
    // null and trips the assertion.
    auto* child = index < children.size() ? dynamic_cast<Child*> (children[index].get()) : nullptr;
    jassert (child != nullptr);
    return child;
}

juce::Component& PluginEditor::childFor (const ChildSpec& spec) const
{
    // The spec must be an element of the children() table, such as a pointer from knobs() or
    // findBoundTo. Its distance from data() is the row index, and at() throws if the editor has no
    // child there.
    return *children.at ((size_t) (&spec - EditorLayout::children().data()));
}

void PluginEditor::connectProbes()
{
    for (const auto& link : probes())
        if (auto* display = dynamic_cast<ProbeDisplay*> (findChild (link.display)))
            display->setSource (link.probeOf (processor));

    gainReductionMeter->setInverted (true);
    // With inversion and a -24 dB floor, the meter shows only reductions between 0 and -24 dB.
    gainReductionMeter->setMinDb (gainReductionFloorDb);
}

void PluginEditor::setUpGauges()
{
    // Every gauge gets its type before any gauge gets its centre.
    for (const auto& spec : gauges())
        dynamic_cast<GaugeDrawing&> (*findChild (spec.name)).setType (spec.type);
    for (const auto& spec : gauges())
        dynamic_cast<GaugeDrawing&> (*findChild (spec.name)).setCentre (spec.centre.x, spec.centre.y);

    // Recorded so that followSampleRate only pushes a rate to the gauge when it differs from this
    // value.
    shownSampleRate = processor.getSampleRate();
    timeGauge->setSampleRate (shownSampleRate);
}

void PluginEditor::configureKnobs()
{
    for (const auto* spec : EditorLayout::knobs())
    {
        const auto& knob = spec->knob;
        // A null suffix becomes an empty string, which configureSlider takes as "no suffix" and
        // leaves the slider's suffix unset.
        configureSlider (&dynamic_cast<MySlider&> (childFor (*spec)), knob.arc,
                         knob.suffix != nullptr ? juce::String (knob.suffix) : juce::String(), knob.shownAtStart,
                         knob.sensitivity, knob.accent, knob.reference, knob.highlightMode);
    }
}

void PluginEditor::configureSlider (MySlider* knob, float arc, juce::String suffix, bool shownAtStart,
                                    float sensitivity, bool accent, float reference, int highlightMode)
{
    // half is arc/2. With the default 1.5, the rotary range runs from 1.25π to 2.75π, that is
    // ±0.75π around 2π, which is twelve o'clock in JUCE's clockwise angles. The final true stops
    // the knob at its ends instead of wrapping.
    const float half = arc - arc * 0.5f;
    knob->setRotaryParameters ((2.0f - half) * pi, (half + 2.0f) * pi, true);

    knob->setVelocityBasedMode (true);
    // The offset and threshold are shared by all knobs; the modifier mask lets the user hold ctrl,
    // alt or command to switch velocity mode off while dragging.
    knob->setVelocityModeParameters ((double) sensitivity, velocityThreshold, velocityOffset, true,
                                     juce::ModifierKeys::ctrlAltCommandModifiers);

    if (suffix.isNotEmpty())
        knob->setTextValueSuffix (suffix);

    // Enlarges from the current bounds, so this must run only once per knob, or the knob grows
    // again.
    knob->setBounds (enlargedKnobBounds (knob->getBounds()));

    knob->accent = accent;
    knob->reference = reference;
    knob->highlightMode = highlightMode;

    // The hidden time and LFO-speed knobs stay hidden until switchTimeUnit or the LFO-sync button
    // chooses which knob of each shared spot is shown.
    knob->setVisible (shownAtStart);
}

void PluginEditor::finishDescriptionField()
{
    descriptionEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    descriptionEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // Both callbacks send edits to keepTypedDescription: one on each change, the other through
    // descriptionFocused when focus arrives.
    descriptionEditor->onTextChange = [this] { keepTypedDescription(); };
    descriptionEditor->onFocusGained = [this] { descriptionFocused(); };
}

void PluginEditor::setHelpTexts()
{
    for (const auto& help : helpTexts())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (findChild (help.control)))
            client->setTooltip (help.text);
}

void PluginEditor::fillGroups()
{
    for (const auto& spec : EditorLayout::groups())
    {
        // groups is indexed by GroupId, so the table's own order only sets the order in which
        // groups are filled.
        auto& group = groups[(size_t) spec.group];
        for (const auto* name : spec.members)
            group.addMember (findKnob (name));
        for (const auto* name : spec.dependents)
            group.addDependent (findKnob (name));
    }
}

void PluginEditor::createAttachments()
{
    attachments.reserve (attachmentOrder().size());

    for (const auto* parameterID : attachmentOrder())
    {
        const auto* spec = findBoundTo (*parameterID);
        // A listed parameter that no row binds is skipped rather than given an attachment.
        if (spec == nullptr)
            continue;

        auto& control = childFor (*spec);
        if (spec->kind == ChildKind::knob)
        {
            auto& knob = dynamic_cast<MySlider&> (control);
            attachments.emplace_back (std::make_unique<SliderAttachment> (parameters, *parameterID, knob));
            // Runs after the attachment exists, so text typed into the knob is parsed with the
            // bound parameter's own conversion.
            knob.readTypedTextsAs (*parameters.getParameter (*parameterID));
        }
        else
            attachments.emplace_back (
                std::make_unique<ButtonAttachment> (parameters, *parameterID, dynamic_cast<juce::Button&> (control)));
    }
}

void PluginEditor::showPanel()
{
    // Exactly one of the two panels, which share the same spot, is visible at a time.
    infoBox->setVisible (! showAdvanced);
    extraEditor->setVisible (showAdvanced);
}

juce::Component* PluginEditor::findChild (const juce::String& name) const noexcept
{
    const auto& table = EditorLayout::children();
    // Bounded by both sizes, so a name whose row has no child yet gives null instead of indexing
    // past children.
    for (size_t i = 0; i < table.size() && i < children.size(); ++i)
        if (name == table[i].name)
            return children[i].get();
    return nullptr;
}

juce::Component* PluginEditor::findChild (Role role) const noexcept
{
    const auto index = EditorLayout::indexOf (role);
    // Null when no row has the role (indexOf returns the table size) or when that child does not
    // exist.
    return index < children.size() ? children[index].get() : nullptr;
}

MySlider* PluginEditor::findKnob (const juce::String& name) const noexcept
{
    return dynamic_cast<MySlider*> (findChild (name));
}

std::unique_ptr<juce::ComponentTraverser> PluginEditor::createKeyboardFocusTraverser()
{
    return KeyboardFocus::traverserWithoutDefault();
}

void PluginEditor::focusOfChildComponentChanged (FocusChangeType)
{
    windowFocusMemory.update();
}

//==============================================================================
void PluginEditor::sliderValueChanged (juce::Slider* slider)
{
    // Also called directly by the constructor with the time-unit and ducking knobs to set up the
    // first view.
    if (slider == timeUnitKnob)
        switchTimeUnit();
    else if (slider == duckingAmountKnob)
        showDuckingMeters();
    else if (std::find (timeKnobs.begin(), timeKnobs.end(), slider) != timeKnobs.end())
        updateDelayLabel (static_cast<MySlider*> (slider));
}

void PluginEditor::updateDelayLabel (MySlider* knob)
{
    // A hidden time knob moved by automation leaves the read-out alone.
    if (knob->isVisible())
        infoBox->setDelayText (knob->getTextFromValue (knob->getValue()));
}

void PluginEditor::switchTimeUnit()
{
    // The choice knob's value is rounded to the nearest unit: for example, 2.4 shows unit 2 only.
    const int unit = juce::roundToInt (timeUnitKnob->getValue());
    const auto view = timeUnitView (unit);

    for (size_t i = 0; i < timeKnobs.size(); ++i)
        timeKnobs[i]->setVisible (view.has_value() && (int) i == unit);

    // The delta and modulation knobs share the time knob's unit. An undefined unit clears their
    // suffix, and the gauge keeps its last type.
    const auto suffix = view.has_value() ? view->suffix : juce::String();
    timeDeltaKnob->setTextValueSuffix (suffix);
    modAmountKnob->setTextValueSuffix (suffix);

    auto text = undefinedUnitText;
    if (view.has_value())
    {
        auto* shown = timeKnobs[(size_t) unit];
        text = shown->getTextFromValue (shown->getValue());
        timeGauge->setType (view->gaugeType);
    }
    infoBox->setDelayText (text);
}

void PluginEditor::showDuckingMeters()
{
    // Strictly above zero: an amount of exactly 0 hides both meters.
    const bool ducking = duckingAmountKnob->getValue() > 0.0;
    sideChainMeter->setVisible (ducking);
    gainReductionMeter->setVisible (ducking);
}

void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button == lfoSyncButton)
    {
        const bool synced = lfoSyncButton->getToggleState();
        lfoFreqKnob->setVisible (! synced);
        lfoSpeedKnob->setVisible (synced);
    }
    else if (button == testButton)
    {
        // These only set atomic request flags on the processor; the processor is left to act on
        // them.
        processor.testImpulseRequested.store (true);
    }
    else if (button == tapButton)
    {
        processor.tapRequested.store (true);
    }
    else if (button == moreSettingsButton)
    {
        showAdvanced = ! showAdvanced;
        showPanel();
        // The sign flips with the panel: ">" while closed, "<" while the advanced panel shows.
        moreSettingsButton->setButtonText (
            juce::translate (showAdvanced ? moreSettingsOpenText : moreSettingsClosedText));
    }
    else if (button == lockButton)
    {
        processor.setParamLocked (ParamIDs::drywet, lockButton->getToggleState());
    }
}

//==============================================================================
void PluginEditor::updateKnobDimming()
{
    // Writes and repaints only when the flag actually changes, so each paint asks for repaints
    // only of the knobs whose state moved.
    auto setFlag = [] (MySlider* knob, bool flag) {
        if (knob->groupFlag != flag)
        {
            knob->groupFlag = flag;
            knob->repaint();
        }
    };

    const bool timeModified = groups[timeGroup].evaluate();
    setFlag (timeUnitKnob, timeModified || modAmountKnob->isModified());
    // Glide is lit when the time group is modified or when the time unit is still at its
    // reference.
    setFlag (glideKnob, timeModified || ! timeUnitKnob->isModified());

    for (const auto id : { modulationGroup, shapeGroup, duckingGroup, feedbackGroup })
        groups[id].update (true);

    // The topology knob is lit only when the filter group is modified and either the feedback
    // group or the knob itself is modified.
    setFlag (fxTopologyKnob,
             groups[filterGroup].evaluate() && (groups[feedbackGroup].evaluate() || fxTopologyKnob->isModified()));

    // These read isActive of the knob whose flag was set just above, so this sequence keeps its
    // order.
    for (auto* knob : { hpfKnob, lpfKnob, saturationKnob })
        setFlag (knob, fxTopologyKnob->isActive());

    setFlag (saturationTypeKnob, saturationKnob->isActive());
}

void PluginEditor::paint (juce::Graphics& g)
{
    // Dimming is recomputed on each repaint of the editor, before anything is drawn.
    updateKnobDimming();

    g.fillAll (EditorColours::background);
    g.setColour (juce::Colours::black);

    if (background != nullptr)
        background->drawWithin (g, backgroundArea, backgroundPlacement(), 1.0f);

    g.setColour (EditorColours::creditLine);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), creditFontHeight, juce::Font::plain)
                   .withTypefaceStyle ("Bold"));
    g.drawText (juce::translate (creditText), creditArea, juce::Justification::centredRight, true);
}

//==============================================================================
void PluginEditor::timerCallback()
{
    // Runs every helpPeriodMs (200 ms), set by startTimer in the constructor.
    followSampleRate();
    tellHostAboutDescription (false);
    showHoverHelp();
}

void PluginEditor::showHoverHelp()
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A touch source counts as hovering nothing, so the field falls back to the program
    // description.
    auto* under = source.isTouch() ? nullptr : source.getComponentUnderMouse();

    // Over another window of the process: leave the field as it is.
    if (under != nullptr && getParentComponent() != nullptr && under->getPeer() != getPeer())
        return;

    const auto tip = tooltipOf (under);
    // An empty tooltip means the program description is shown instead.
    const auto text = tip.isNotEmpty() ? tip : processor.presetsHandler.programDescription.get();
    // Against what the field stands for: a description changed elsewhere shows at the next tick,
    // and one left after editing is shown again from its start.
    const bool changed = text != fieldSource || under != hoveredComponent || fieldHoldsWholeText;

    hoveredComponent = under;
    shownHelpText = tip;

    if (descriptionEditor->hasKeyboardFocus (true))
    {
        // The user is typing: only a help text takes the field away.
        if (tip.isEmpty())
            return;
        // The hovered control has help, so typing stops and the help text replaces the edit;
        // showInField keeps what was typed first.
        descriptionEditor->giveAwayKeyboardFocus();
    }

    if (changed)
        showInField (text, tip.isNotEmpty());
}

void PluginEditor::showInField (const juce::String& text, bool isHelpText)
{
    // An edit whose change notice is still on its way is kept before a help text replaces it.
    keepTypedDescription();

    // Only what the field can show is put in it: its drawing lays out every character it holds.
    const auto textWidth = descriptionEditor->getWidth() - descriptionEditor->getBorder().getLeftAndRight()
                           - descriptionEditor->getLeftIndent() - fieldRightMargin;
    putInField (FittedText::cutToWidth (text, descriptionEditor->getFont(), (float) textWidth),
                isHelpText ? EditorColours::descriptionHelp : EditorColours::descriptionText);

    // fieldSource is the whole text, not the cut one, so the next tick's comparison is not fooled
    // by the cutting.
    fieldSource = text;
    fieldShowsHelp = isHelpText;
    fieldHoldsWholeText = false;
}

void PluginEditor::putInField (const juce::String& text, juce::Colour colour)
{
    descriptionEditor->setColour (juce::TextEditor::textColourId, colour);
    // false sends no change notice, and applyColourToAllText recolours text already laid out as
    // well as new text.
    descriptionEditor->setText (text, false);
    descriptionEditor->applyColourToAllText (colour, true);
    // JUCE leaves the caret at the end, which scrolls a long text to its end.
    descriptionEditor->setCaretPosition (0);
    // Records exactly what was put in, so a later getText that differs can only be user typing.
    fieldText = text;
}

void PluginEditor::keepTypedDescription()
{
    // JUCE reports an edit one message late: by then the field may hold a help text, which is
    // never a description. Only text that differs from what the editor put there was typed.
    const auto text = descriptionEditor->getText();
    // Text in help mode, or text equal to what the editor put there, is not stored as a
    // description.
    if (fieldShowsHelp || text == fieldText)
        return;

    fieldText = text;
    fieldSource = text;
    // The host is not told now: tellHostAboutDescription does it once edits have paused for
    // helpPeriodMs.
    processor.presetsHandler.setProgramDescription (text, false);
    hostNoticePending = true;
    lastDescriptionEditMs = juce::Time::getMillisecondCounter();
}

void PluginEditor::descriptionFocused()
{
    // Typing starts from the whole current description, never from a help text left in the field.
    keepTypedDescription();
    const auto description = processor.presetsHandler.programDescription.get();
    putInField (description, EditorColours::descriptionText);
    fieldSource = description;
    fieldShowsHelp = false;
    // fieldHoldsWholeText makes the next hover tick count as a change, so leaving the field
    // redraws the description, cut and from its start.
    fieldHoldsWholeText = true;

    // A text the system wrote is replaced by what the user types; the user's own is edited
    // where the click lands.
    descriptionEditor->setSelectAllWhenFocused (PresetsHandler::isSystemDescription (description));
}

void PluginEditor::tellHostAboutDescription (bool evenIfRecent)
{
    if (! hostNoticePending)
        return;
    // Unsigned subtraction stays correct across counter wrap. For example, an edit at 1000 ms
    // checked at 1150 ms waits, and one checked at 1350 ms notifies.
    if (! evenIfRecent && juce::Time::getMillisecondCounter() - lastDescriptionEditMs < (juce::uint32) helpPeriodMs)
        return;

    hostNoticePending = false;
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

void PluginEditor::followSampleRate()
{
    const auto rate = processor.getSampleRate();
    // NaN never equals itself, so without the explicit check an unknown rate would be pushed to
    // the gauge on every tick.
    if (rate == shownSampleRate || (std::isnan (rate) && std::isnan (shownSampleRate)))
        return;

    shownSampleRate = rate;
    timeGauge->setSampleRate (rate);
}
