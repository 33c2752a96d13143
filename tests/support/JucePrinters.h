/*
 * GoogleTest finds PrintTo by argument-dependent lookup, so these overloads live in namespace juce
 * beside the types they print.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>
#include <ostream>

// Readable values in failed expectations.
namespace juce
{
template <typename T>
void PrintTo (const Rectangle<T>& r, std::ostream* os)
{
    *os << "(" << r.toString() << ")";
}

template <typename T>
void PrintTo (const Point<T>& p, std::ostream* os)
{
    *os << "(" << p.toString() << ")";
}

// The quotes make an empty string or trailing spaces visible.
inline void PrintTo (const String& s, std::ostream* os)
{
    *os << "\"" << s << "\"";
}
} // namespace juce
