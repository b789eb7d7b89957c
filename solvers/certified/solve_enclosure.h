// A certified enclosure of the volume that solveV returns, from two interval
// statements about the isotherm: at every volume the searches and the
// bisection can try on one side of the model's root the step goes the one
// way, on the other side the other way. The solver takes those steps
// without evaluating them; the band test of the inverse functions uses the
// enclosure of the saturated volumes instead of solving. The argument is in
// docs/certified_decisions.md (section "The band test").
#pragma once

#include "solvers/certified/isotherm_enclosure.h"
#include "solvers/volume.h"

// [vLo, vHi] holds the volume solveV returns on a row, where usable; vRoot is
// the cheap form's root inside it, and rootWidth the relative half-width of
// the model's own rounding of the pressure around it (roundingWidthAt). It
// rests on two certified sets: at every volume of [vA, a] the evaluated
// pressure is above the target, at every volume of [b, vB] below it, and
// the evaluated slope is negative on all of [vA, vB].
struct SolveEnclosure {
    bool usable;
    double vLo, vHi, vRoot, rootWidth;
    double vA, a, b, vB;
};

// iso: the bounds of the solve's isotherm; row: its row (searchRowOf).
// Without volumeBounds, vLo and vHi are left NaN (the volume solver reads
// only the two sets, and saves the logarithm of their widths); usable is
// the same either way.
SolveEnclosure solveEnclosureOf(const IsothermBounds& iso, const SearchRow& row, bool volumeBounds = true);
