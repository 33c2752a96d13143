#pragma once

#include <array>
#include <cmath>

// Tempos in beats per minute marked on the time gauge's tempo scales. The quarter and sixteenth
// tables keep every second and every fourth entry of the whole-note table.
namespace TempoTables
{
inline constexpr std::array<int, 17> wholeNoteTempos { 130, 120, 110, 105, 98, 90, 85, 80, 75,
                                                       70,  67,  65,  60,  58, 55, 52, 50 };
inline constexpr std::array<int, 9> quarterNoteTempos { 130, 110, 98, 85, 75, 67, 60, 55, 50 };
inline constexpr std::array<int, 5> sixteenthNoteTempos { 130, 98, 75, 60, 50 };

// The entry at scale fraction x (0 first, 1 last), rounded half to even; fractions outside
// 0..1 and NaN fall on the nearest end.
template <std::size_t size>
int tempoAt (const std::array<int, size>& table, float x)
{
    const auto last = (float) (size - 1);
    const auto index = x >= 0.0f ? std::nearbyint (std::fmin (last * x, last)) : 0.0f;
    return table[(std::size_t) index];
}
} // namespace TempoTables
