#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "VandrelArtwork.h"

// The three embedded drawings, placed exactly as their components paint them, and the main
// editor's layout, so that tests can check where the artwork lands against the controls.
namespace ArtworkTestSupport
{
struct Drawing
{
    const char* fileName;
    const char* data;
    int size;
    juce::Rectangle<float> paintArea; // the rectangle the owning component draws the drawing within
    juce::Colour underlay;            // what the owning component paints underneath
    int width, height;                // the owning component's size
};

inline const Drawing editorBackground { "EditorBackground.svg", VandrelArtwork::EditorBackground_svg,
                                        VandrelArtwork::EditorBackground_svgSize, { -1.0f, 47.0f, 1062.0f, 456.0f },
                                        juce::Colour (0xff191919), 1060, 525 };
inline const Drawing advancedPanel { "AdvancedPanel.svg", VandrelArtwork::AdvancedPanel_svg,
                                     VandrelArtwork::AdvancedPanel_svgSize, { 10.0f, 5.0f, 218.0f, 65.0f },
                                     juce::Colours::black, 256, 80 };
inline const Drawing menuBar { "MenuBar.svg", VandrelArtwork::MenuBar_svg, VandrelArtwork::MenuBar_svgSize,
                               { -1.0f, -1.0f, 1062.0f, 32.0f }, juce::Colours::black, 1060, 30 };

inline const Drawing* const allDrawings[] { &editorBackground, &advancedPanel, &menuBar };

inline std::unique_ptr<juce::Drawable> parse (const Drawing& drawing)
{
    return juce::Drawable::createFromImageData (drawing.data, (size_t) drawing.size);
}

inline juce::RectanglePlacement paintPlacement()
{
    return juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

// The transform drawWithin applies: the drawing's content bounds fitted into the paint area.
inline juce::AffineTransform placementOf (const juce::Drawable& root, const Drawing& drawing)
{
    return paintPlacement().getTransformToFit (root.getDrawableBounds(), drawing.paintArea);
}

inline juce::Drawable* findById (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == id)
            return dynamic_cast<juce::Drawable*> (child);
        if (auto* found = findById (*child, id))
            return found;
    }
    return nullptr;
}

// Bounds of a named shape or group in the owning component's coordinates.
inline juce::Rectangle<float> placedBounds (juce::Drawable& root, const Drawing& drawing, const juce::String& id)
{
    auto* found = findById (root, id);
    if (found == nullptr)
        return {};

    auto bounds = found->getDrawableBounds();
    for (auto* d = found; d != nullptr && d != &root; d = dynamic_cast<juce::Drawable*> (d->getParentComponent()))
        if (d->isTransformed())
            bounds = bounds.transformedBy (d->getTransform());

    return bounds.transformedBy (placementOf (root, drawing));
}

// Every shape (leaf) of the drawing with its placed bounds.
inline void collectShapes (juce::Component& parent, juce::Array<juce::DrawableShape*>& shapes)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* shape = dynamic_cast<juce::DrawableShape*> (child))
            shapes.add (shape);
        collectShapes (*child, shapes);
    }
}

// Paints like the owning component: its underlay, then the drawing within its paint area.
struct Canvas : juce::Component
{
    explicit Canvas (const Drawing& d) : drawing (d), drawable (parse (d)) { setSize (d.width, d.height); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (drawing.underlay);
        if (drawable != nullptr)
            drawable->drawWithin (g, drawing.paintArea, paintPlacement(), 1.0f);
    }

    const Drawing& drawing;
    std::unique_ptr<juce::Drawable> drawable;
};

// The main editor's children where the artwork has to fit around them, in editor pixels.
enum class Kind
{
    bigKnob,    // 120 x 120 as placed; enlarged to (x - 3, y - 2, 126, 160), dial in the top 126 x 126
    smallKnob,  // 40 x 40 as placed; enlarged to (x - 3, y - 2, 46, 80), dial in the top 46 x 46
    button,
    toggle,
    led,
    meter,
    gauge,
    infoBox,
    panel,
    field,
    bar
};

struct Child
{
    const char* name;
    Kind kind;
    juce::Rectangle<float> placed;

    bool isKnob() const { return kind == Kind::bigKnob || kind == Kind::smallKnob; }

    juce::Rectangle<float> bounds() const
    {
        return isKnob() ? juce::Rectangle<float> (placed.getX() - 3, placed.getY() - 2, placed.getWidth() + 6,
                                                  placed.getHeight() + 40)
                        : placed;
    }

    // Centre of a knob's dial: the look-and-feel draws it at the top of the enlarged bounds.
    juce::Point<float> dialCentre() const
    {
        const auto b = bounds();
        const auto radius = b.getWidth() / 2 - 2.5f;
        return { b.getCentreX(), b.getY() + radius + 1.25f };
    }

    float dialRadius() const { return bounds().getWidth() / 2 - 2.5f; }
};

inline const std::vector<Child>& editorChildren()
{
    static const std::vector<Child> children {
        { "DryWet gauge", Kind::gauge, { 804, 72, 232, 208 } },
        { "Feedback gauge", Kind::gauge, { 544, 72, 232, 208 } },
        { "Time gauge", Kind::gauge, { 24, 72, 232, 208 } },
        { "Details panel", Kind::infoBox, { 280, 110, 240, 80 } },
        { "Time (ms)", Kind::bigKnob, { 80, 131, 120, 120 } },
        { "Feedback", Kind::bigKnob, { 600, 131, 120, 120 } },
        { "Dry Wet", Kind::bigKnob, { 860, 131, 120, 120 } },
        { "Glide", Kind::smallKnob, { 40, 330, 40, 40 } },
        { "Time unit", Kind::smallKnob, { 120, 330, 40, 40 } },
        { "Level delta", Kind::smallKnob, { 40, 420, 40, 40 } },
        { "Time delta", Kind::smallKnob, { 120, 420, 40, 40 } },
        { "Mod amount", Kind::smallKnob, { 300, 330, 40, 40 } },
        { "LFO freq.", Kind::smallKnob, { 380, 330, 40, 40 } },
        { "Phase delta", Kind::smallKnob, { 300, 420, 40, 40 } },
        { "Input gain", Kind::smallKnob, { 480, 210, 40, 40 } },
        { "LFO shape", Kind::smallKnob, { 460, 330, 40, 40 } },
        { "AM amount", Kind::smallKnob, { 460, 420, 40, 40 } },
        { "HPF freq.", Kind::smallKnob, { 560, 330, 40, 40 } },
        { "Saturation", Kind::smallKnob, { 640, 330, 40, 40 } },
        { "X-Talk", Kind::smallKnob, { 560, 420, 40, 40 } },
        { "Saturation type", Kind::smallKnob, { 640, 420, 40, 40 } },
        { "LPF freq.", Kind::smallKnob, { 720, 330, 40, 40 } },
        { "FX topology", Kind::smallKnob, { 720, 420, 40, 40 } },
        { "Stereo width", Kind::smallKnob, { 820, 420, 40, 40 } },
        { "Channels polarity", Kind::smallKnob, { 900, 420, 40, 40 } },
        { "Ducking release", Kind::smallKnob, { 980, 330, 40, 40 } },
        { "Output gain", Kind::smallKnob, { 980, 420, 40, 40 } },
        { "MIDI to Test", Kind::toggle, { 359, 219, 22, 22 } },
        { "MIDI to Tap", Kind::toggle, { 209, 429, 22, 22 } },
        { "Mute", Kind::toggle, { 419, 219, 22, 22 } },
        { "LFO sync", Kind::toggle, { 389, 429, 22, 22 } },
        { "Test", Kind::button, { 279, 209, 42, 42 } },
        { "Tap tempo", Kind::button, { 199, 329, 42, 42 } },
        { "LFO left led", Kind::led, { 485, 295, 10, 10 } },
        { "LFO right led", Kind::led, { 501, 295, 10, 10 } },
        { "Output left led", Kind::led, { 1005, 55, 10, 10 } },
        { "Output right led", Kind::led, { 1021, 55, 10, 10 } },
        { "Menu bar", Kind::bar, { 0, 0, 1060, 30 } },
        { "Additional params", Kind::panel, { 280, 110, 256, 80 } },
        { "More settings", Kind::button, { 500, 113, 17, 17 } },
        { "Gain reduction meter", Kind::meter, { 808, 316, 64, 64 } },
        { "Side chain meter", Kind::meter, { 888, 316, 64, 64 } },
        { "Ducking threshold", Kind::smallKnob, { 900, 330, 40, 40 } },
        { "Ducking amount", Kind::smallKnob, { 820, 330, 40, 40 } },
        { "DW Lock", Kind::toggle, { 999, 244, 18, 18 } },
        { "Program description", Kind::field, { 16, 500, 968, 25 } },
    };
    return children;
}

inline const Child& child (const juce::String& name)
{
    for (const auto& c : editorChildren())
        if (name == c.name)
            return c;
    jassertfalse;
    return editorChildren().front();
}

// Where the gauges' ticks and numbers lie, as radii around the gauge centre (in gauge
// coordinates, the centres are (116, 118.5), and (116, 119) for the dry/wet gauge).
struct GaugeBands
{
    static constexpr float innerNumbersFrom = 65.5f; // 9 px numbers centred at radius 72
    static constexpr float innerTicksFrom = 79.0f;
    static constexpr float outerTicksTo = 101.0f;
    static constexpr float outerNumbersTo = 113.0f; // numbers centred at radius 108
};

inline juce::Point<float> gaugeCentre (const Child& gauge)
{
    return gauge.placed.getPosition() + juce::Point<float> (116.0f, juce::String (gauge.name) == "DryWet gauge" ? 119.0f : 118.5f);
}
} // namespace ArtworkTestSupport
