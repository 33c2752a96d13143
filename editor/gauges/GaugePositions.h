#pragma once

// Position functions of the gauge scales: each maps a scale fraction x (0 at the first tick, 1
// at the last) to the sweep fraction t (0 at the scale's start angle, 1 at its end angle), so
// that every tick stands where its knob points for the value the tick's label names.
using PositionFunction = float (*) (float x);

float identityPosition (float x);
float reversedPosition (float x);

// Dry/wet: the wet share x of the two mixer gains, and the wet gain 48x - 48 dB.
float mixPercentPosition (float x);
float mixDecibelPosition (float x);

// Feedback amplitude whose 1000x passes lose 24 dB; 0 at x = 0 and below.
float rt24Position (float x);

// Position of the 5 s square-root time knob for a delay in seconds.
float timeKnobPosition (double seconds);

// Delay in ms: x of the 5 s range on the square-root knob; the tempo scales mark the length of
// a whole, quarter and sixteenth note at the tempo of their table.
float sqrtPosition (float x);
float wholeNoteTempoPosition (float x);
float quarterNoteTempoPosition (float x);
float sixteenthNoteTempoPosition (float x);

// Tempo sync: half a division past x, between neighbouring divisions.
float syncPosition (float x);

// Fine tune: the knob's symmetric skew 0.75, signed.
float tunePosition (float x);
