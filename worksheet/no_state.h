// Arguments at which the model has no state, tested in internal units
// (after the conversion, so a gauge pressure of -14.696 psig is zero
// absolute). The worksheet functions answer NaN for them, which Excel shows
// as #NUM!, rather than a number computed from them: a NaN argument, an
// absolute pressure or a specific volume of zero or below, and, for the
// functions of a state (not of the saturation line, which clamps), a
// temperature at or below absolute zero. Each test is written so that NaN
// fails its comparison and counts as no state.
#pragma once

#include <limits>

inline constexpr double kNoState = std::numeric_limits<double>::quiet_NaN();

// NaN: no number at all.
inline bool isNoNumber(double x) {
    return !(x == x);
}

// Zero, negative or NaN: no absolute pressure or specific volume.
inline bool isNotPositive(double x) {
    return !(x > 0);
}

// At or below absolute zero (-459.67 F), or NaN: no temperature of a state.
inline bool isNotAboveAbsoluteZero(double T) {
    return !(T + 459.67 > 0);
}

// A state given by its temperature and its absolute pressure or specific
// volume: none at or below absolute zero, nor where the pressure or the
// volume is not positive.
inline bool isNoStateAt(double t, double pressureOrVolume) {
    return isNotAboveAbsoluteZero(t) || isNotPositive(pressureOrVolume);
}
