/*
 * Builds the advanced panel from two static tables, one with a row per control and one with a
 * caption per toggle. The constructor first creates every widget, then attaches each control to
 * its parameter, and then sets the look, the drag sensitivity and the tooltips. Each of these
 * passes walks the knob and toggle vectors in step with the control table, so the nth knob row
 * pairs with the nth knob. The destructor removes the look before it releases the attachments and
 * widgets. paint draws the panel artwork.
 */
#include "editor/panels/ExtraParametersEditor.h"

#include "engine/PluginConstants.h"
#include "engine/VandrelAudioProcessor.h"
#include "VandrelArtwork.h"

// Each row holds a name, whether it is a knob, its bounds, a parameter ID, a drag sensitivity and
// a tooltip; toggles never read their sensitivity. The row order fixes the order of the knob and
// toggle vectors, which the later passes rely on.
const std::array<ExtraParametersEditor::ControlSpec, 9>& ExtraParametersEditor::controlTable()
{
    static const std::array<ControlSpec, 9> table { {
        { "Interpolation quality",
          true,
          { 9, 18, 16, 16 },
          "interpolation",
          4.0f,
          "Fractional delay interpolation algorythm" },
        { "Glide smoothing",
          true,
          { 9, 58, 16, 16 },
          "timeSmtRatio",
          0.8f,
          "Additional smoothing of delay time gliding (as a percentage of Glide Time)" },
        { "Stair steps",
          true,
          { 89, 18, 16, 16 },
          "numSteps",
          1.5f,
          "Number of steps for the \"Stair\" Modulation Waveform" },
        { "AM Phase",
          true,
          { 89, 38, 16, 16 },
          "amLen",
          0.8f,
          "Amplitude Modulation shape tweak (fade in/out time as a funcion of modulation period)" },
        { "Log glide",
          false,
          { 10, 39, 14, 14 },
          "timeLinSmoothing",
          0.0f,
          "Linear or logarithmic delay time gliding" },
        { "Ext ducking side chain",
          false,
          { 180, 39, 14, 14 },
          "duckSide",
          0.0f,
          "Enables external side-chain for the Ducker and the Sidechain Modulation Waveform" },
        { "Knee", true, { 179, 18, 16, 16 }, "duckKnee", 0.8f, "Ducker Knee hardness (from soft to hard)" },
        { "Rectify side chain",
          false,
          { 90, 59, 14, 14 },
          "rectSCinLFO",
          0.0f,
          "Rectify and filter the side-chain for the Sidechain Modulation Waveform (i.e. compute the envelope)" },
        { "Mono input",
          false,
          { 180, 59, 14, 14 },
          "monoInput",
          0.0f,
          "Mix the signal to mono before feeding it into the delay (the dry signal is unaffected)" },
    } };
    return table;
}

// Each caption row gives its label's name and bounds, and the name of the toggle whose tooltip the
// caption takes.
const std::array<ExtraParametersEditor::CaptionSpec, 4>& ExtraParametersEditor::captionTable()
{
    static const std::array<CaptionSpec, 4> table { {
        { "Mono mix", { 194, 59, 48, 14 }, "Mono input" },
        { "Ext-SC", { 194, 39, 48, 14 }, "Ext ducking side chain" },
        { "Rectify SC", { 104, 59, 56, 14 }, "Rectify side chain" },
        { "Log glide", { 24, 39, 48, 14 }, "Log glide" },
    } };
    return table;
}

ExtraParametersEditor::ExtraParametersEditor (VandrelAudioProcessor& processorToUse,
                                              juce::AudioProcessorValueTreeState& parametersToUse)
    : processor (processorToUse),
      parameters (parametersToUse)
{
    setName ("Extra parameters editor");

    // Labels are indexed into the caption table, so there must be no more labels than its four
    // rows.
    for (size_t i = 0; i < labels.size(); ++i)
    {
        const auto& spec = captionTable()[i];
        auto& label = labels[i];
        // The caption row's name becomes the component name; the label's shown text stays empty.
        label = std::make_unique<juce::Label> (spec.name, juce::String());
        addAndMakeVisible (*label);
        label->setJustificationType (juce::Justification::centredLeft);
        // The label cannot be edited by a single or a double click.
        label->setEditable (false, false, false);
        label->setBounds (spec.bounds);
    }

    for (const auto& spec : controlTable())
    {
        if (spec.isKnob)
        {
            // The 0..10 range holds only until the attachment below gives the knob its parameter's
            // range.
            auto& knob = *knobs.emplace_back (std::make_unique<MySlider> (spec.name));
            addAndMakeVisible (knob);
            knob.setRange (0.0, 10.0, 0.0);
            knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
            knob.setBounds (spec.bounds);
        }
        else
        {
            auto& toggle = *toggles.emplace_back (std::make_unique<juce::ToggleButton> (spec.name));
            addAndMakeVisible (toggle);
            // The button gets no text of its own; its caption is a separate label.
            toggle.setButtonText ({});
            toggle.setBounds (spec.bounds);
        }
    }

    // This yields null if the data does not parse, and paint checks for that.
    background = juce::Drawable::createFromImageData (VandrelArtwork::AdvancedPanel_svg,
                                                      (size_t) VandrelArtwork::AdvancedPanel_svgSize);

    // Through the parameter state, so that the menu bar's Undo undoes these changes too.
    auto knob = knobs.begin();
    auto toggle = toggles.begin();
    for (const auto& spec : controlTable())
    {
        if (spec.isKnob)
        {
            // The knob iterator advances only on knob rows and the toggle iterator only on toggle
            // rows.
            knobAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                parameters, spec.parameterID, **knob));
            (*knob++)->readTypedTextsAs (*parameters.getParameter (spec.parameterID));
        }
        else
            toggleAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
                parameters, spec.parameterID, **toggle++));
    }

    // The look is set on the panel, and JUCE children without a look of their own use their
    // parent's.
    setLookAndFeel (&extraLookAndFeel);

    knob = knobs.begin();
    // Each knob receives the sensitivity of its own row, matched by table order.
    for (const auto& spec : controlTable())
        if (spec.isKnob)
            configureExtraSlider (**knob++, spec.sensitivity);

    knob = knobs.begin();
    toggle = toggles.begin();
    for (const auto& spec : controlTable())
    {
        if (spec.isKnob)
            (*knob++)->setTooltip (spec.tooltip);
        else
            (*toggle++)->setTooltip (spec.tooltip);
    }

    // Captions are matched to toggles by component name, so each caption row's toggleName must
    // equal the name in a control row.
    for (size_t i = 0; i < labels.size(); ++i)
        for (const auto& t : toggles)
            if (t->getName() == captionTable()[i].toggleName)
                labels[i]->setTooltip (t->getTooltip());

    setSize (width, height);
}

ExtraParametersEditor::~ExtraParametersEditor()
{
    // The look is cleared first so that no child still uses it when the member goes away. The
    // attachments are released before the knobs and toggles they refer to.
    setLookAndFeel (nullptr);
    knobAttachments.clear();
    toggleAttachments.clear();
    for (auto& label : labels)
        label.reset();
    knobs.clear();
    toggles.clear();
    background.reset();
}

void ExtraParametersEditor::configureExtraSlider (MySlider& knob, float sensitivity)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    // The sweep runs from pi to 3pi, one full turn starting at six o'clock, and stops at both
    // ends.
    knob.setRotaryParameters (pi, 3.0f * pi, true);
    knob.setVelocityBasedMode (true);
    // Velocity drag uses the row's sensitivity, a threshold of 1 and an offset of 0.03, and ctrl,
    // alt or command switches the drag mode.
    knob.setVelocityModeParameters ((double) sensitivity, 1, 0.03, true, juce::ModifierKeys::ctrlAltCommandModifiers);

    // Wider by the caption, so that the caption answers to the pointer as the knob.
    const auto bounds = knob.getBounds();
    // For example, a 16 × 16 knob at (9, 18) becomes 74 × 17 at (10, 18). That area is wide, so
    // KnobGeometry places a 6 px radius at (7.25, 8.5) on its left.
    knob.setBounds (bounds.getX() + 1, bounds.getY(), bounds.getWidth() + 58, bounds.getHeight() + 1);
}

void ExtraParametersEditor::paint (juce::Graphics& g)
{
    // Nothing is filled: the editor's display shows through.
    g.setColour (juce::Colours::black);
    if (background != nullptr)
        background->drawWithin (g, drawingArea,
                                juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
}
