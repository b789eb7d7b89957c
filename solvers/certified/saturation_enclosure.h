// Certified outcomes of calcTsat's comparisons P > calcPsat(T): at one
// temperature from a cheap form of the vapour-pressure equation, and for
// whole ranges of temperature from an enclosure of the crossing, the
// equation's ln(Psat / Pc) rising with T. Derivation: the comments of
// saturation_enclosure.cpp and docs/certified_decisions.md, section 6.
#pragma once

#include "solvers/certified/decided.h"

// P > calcPsat(T) for Tt < T < Tc, with L = log(P / Pc) as rounded.
Decided pressureAbovePsat(double T, double L);

// Midpoints in [Tt, aboveUpTo] have P > calcPsat(mid); those in
// [notAboveFrom, Tc] have P <= calcPsat(mid). Empty ranges when the
// enclosure could not be certified.
struct TsatEnclosure {
    double aboveUpTo;
    double notAboveFrom;
};
TsatEnclosure tsatEnclosureOf(double L);

// The outcome of the step at mid as the enclosure settles it.
inline Decided tsatStepOf(const TsatEnclosure& e, double mid) {
    if (mid <= e.aboveUpTo) return Decided::yes;
    if (mid >= e.notAboveFrom) return Decided::no;
    return Decided::unknown;
}
