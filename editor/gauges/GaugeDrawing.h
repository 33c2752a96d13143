#pragma once

#include "editor/gauges/GaugeDials.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The printed dial around one of the big knobs: rings, ticks, numbers and unit names that read the
// knob's angle as the quantity it sets. Transparent and passive: its owner sets the centre, the
// gauge type (GaugeTypes) and, for the samples dial, the sample rate.
class GaugeDrawing : public juce::Component
{
public:
    // Used for a sample rate that is not a finite rate of at least 1 Hz.
    static constexpr double fallbackSampleRate = 44100.0;

    GaugeDrawing();
    ~GaugeDrawing() override;

    // Each setter repaints, also when the value is unchanged.
    void setCentre (float x, float y);
    void setType (int type);
    void setSampleRate (double rate);

    juce::Point<float> getCentre() const { return { centreX, centreY }; }
    int getType() const { return gaugeType; }
    double getSampleRate() const { return sampleRate; }

    // What paint draws, as data: the current type's elements and the marks of its scales.
    std::vector<GaugeElement> elements() const;
    std::vector<ScaleMarks> scaleMarks() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void drawScale (juce::Graphics& g, const GaugeScale& scale);
    void drawRing (juce::Graphics& g, float startAngle, float endAngle);
    void drawNoteScale (juce::Graphics& g, float radius, float startAngle, float endAngle, juce::Colour colour,
                        juce::String unit);
    void drawFeedbackGauge (juce::Graphics& g);
    void drawMillisecondsGauge (juce::Graphics& g);
    void drawSyncGauge (juce::Graphics& g);

private:
    void drawElements (juce::Graphics& g, const std::vector<GaugeElement>& dial);
    void drawMarks (juce::Graphics& g, const ScaleMarks& marks);
    void drawBands (juce::Graphics& g, const GaugeBands& bands);
    void drawArcs (juce::Graphics& g, const GaugeArcs& arcs);
    void drawCaption (juce::Graphics& g, const GaugeCaption& caption);

    float centreX = 0.0f;
    float centreY = 0.0f;
    double sampleRate = fallbackSampleRate;
    int gaugeType = GaugeTypes::dryWet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GaugeDrawing)
};
