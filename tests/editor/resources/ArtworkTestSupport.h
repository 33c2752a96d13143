#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "VandrelArtwork.h"
#include "editor/EditorColours.h"
#include "editor/EditorLayout.h"

// The three embedded drawings, placed exactly as their components paint them, and the main
// editor's layout as the artwork sees it, so that tests can check where the artwork lands
// against the controls.
namespace ArtworkTestSupport
{
struct Drawing
{
    const char* fileName;
    const char* data;
    int size;
    juce::Rectangle<float> paintArea; // the rectangle the owning component draws the drawing within
    juce::Colour underlay; // what the owning component paints underneath
    int width, height; // the owning component's size
};

inline const Drawing editorBackground { "EditorBackground.svg",
                                        VandrelArtwork::EditorBackground_svg,
                                        VandrelArtwork::EditorBackground_svgSize,
                                        EditorLayout::backgroundArea,
                                        EditorColours::background,
                                        EditorLayout::designWidth,
                                        EditorLayout::designHeight };
inline const Drawing advancedPanel { "AdvancedPanel.svg",
                                     VandrelArtwork::AdvancedPanel_svg,
                                     VandrelArtwork::AdvancedPanel_svgSize,
                                     { 10.0f, 5.0f, 218.0f, 65.0f },
                                     juce::Colours::black,
                                     256,
                                     80 };
inline const Drawing menuBar { "MenuBar.svg",
                               VandrelArtwork::MenuBar_svg,
                               VandrelArtwork::MenuBar_svgSize,
                               { -1.0f, -1.0f, 1062.0f, 32.0f },
                               juce::Colours::black,
                               1060,
                               30 };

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
    bigKnob, // 120 x 120 as placed; enlarged to (x - 3, y - 2, 126, 160), dial in the top 126 x 126
    smallKnob, // 40 x 40 as placed; enlarged to (x - 3, y - 2, 46, 80), dial in the top 46 x 46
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

inline Kind kindOf (const EditorLayout::ChildSpec& spec, juce::Rectangle<int> placed)
{
    using EditorLayout::ChildKind;
    switch (spec.kind)
    {
        case ChildKind::knob:
            return placed.getWidth() > 100 ? Kind::bigKnob : Kind::smallKnob;
        case ChildKind::gauge:
            return Kind::gauge;
        case ChildKind::infoBox:
            return Kind::infoBox;
        case ChildKind::toggle:
        case ChildKind::lockToggle:
            return Kind::toggle;
        case ChildKind::button:
        case ChildKind::moreSettingsButton:
            return Kind::button;
        case ChildKind::led:
            return Kind::led;
        case ChildKind::meter:
            return Kind::meter;
        case ChildKind::menuBar:
            return Kind::bar;
        case ChildKind::advancedPanel:
            return Kind::panel;
        case ChildKind::descriptionField:
            return Kind::field;
    }
    return Kind::panel;
}

// The editor's own children, from its tables; of the knobs that share a place (the seven time
// knobs, the two LFO rate knobs) only the first, which the artwork labels.
inline const std::vector<Child>& editorChildren()
{
    static const std::vector<Child> children = [] {
        std::vector<Child> list;
        std::vector<juce::Rectangle<int>> knobPlaces;
        for (const auto& spec : EditorLayout::children())
        {
            const auto placed = spec.bounds;
            if (spec.kind == EditorLayout::ChildKind::knob)
            {
                if (std::find (knobPlaces.begin(), knobPlaces.end(), placed) != knobPlaces.end())
                    continue;
                knobPlaces.push_back (placed);
            }
            list.push_back ({ spec.name, kindOf (spec, placed), placed.toFloat() });
        }
        return list;
    }();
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
    return gauge.placed.getPosition()
           + juce::Point<float> (116.0f, juce::String (gauge.name) == "DryWet gauge" ? 119.0f : 118.5f);
}
} // namespace ArtworkTestSupport
