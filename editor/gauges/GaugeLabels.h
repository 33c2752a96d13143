#pragma once

#include <juce_core/juce_core.h>

// Label functions of the gauge scales: the text printed at the major tick at scale fraction x of
// a scale from minValue to maxValue; an empty text prints nothing. A fraction outside 0..1, a
// non-finite range or a value that cannot be printed gives an empty text.
using LabelFunction = juce::String (*) (float x, float minValue, float maxValue);

// The value, in general form with up to six significant digits.
juce::String plainLabel (float x, float minValue, float maxValue);

// Dry/wet: percent without 10 and 90; dB from -15 up, and "-oo" at -48.
juce::String percentLabel (float x, float minValue, float maxValue);
juce::String decibelLabel (float x, float minValue, float maxValue);

// Distance: metres and the sound's travel time in ms, both on the distance knob's x^4 curve.
juce::String metersLabel (float x, float minValue, float maxValue);
juce::String metersMsLabel (float x, float minValue, float maxValue);

// Samples: multiples of 1024 samples, and the value (in seconds) as ms.
juce::String kiloSamplesLabel (float x, float minValue, float maxValue);
juce::String samplesMsLabel (float x, float minValue, float maxValue);

// Frequency: Hz and the period in ms, both on the frequency knob's x^(10/3) curve.
juce::String hertzLabel (float x, float minValue, float maxValue);
juce::String hertzMsLabel (float x, float minValue, float maxValue);

// Feedback: passes to lose 24 dB (1, 3, 5, 7, 11, 21 and "oo").
juce::String rt24Label (float x, float minValue, float maxValue);

// Delay in ms: whole seconds, and the tempos of the three tempo tables.
juce::String secondsLabel (float x, float minValue, float maxValue);
juce::String wholeNoteTempoLabel (float x, float minValue, float maxValue);
juce::String quarterNoteTempoLabel (float x, float minValue, float maxValue);
juce::String sixteenthNoteTempoLabel (float x, float minValue, float maxValue);

// Tempo sync: the division's name, with dotted and triplet divisions as "d" and "t".
juce::String syncLabel (float x, float minValue, float maxValue);

// Note number: the octave of each C (-2 for note 0).
juce::String octaveLabel (float x, float minValue, float maxValue);

// Fine tune: signed semitones, and the frequency ratio of that many semitones.
juce::String semitoneLabel (float x, float minValue, float maxValue);
juce::String ratioLabel (float x, float minValue, float maxValue);
