// Certified bounds of the property of a solved state: calcHofTV (or
// calcSofTV) at the volume solveV returns on one row, without solving. The
// certified enclosure of that volume (solve_enclosure.h) holds it, and the
// bounds of the evaluated property over the enclosure (property_bounds.h)
// hold its property. A temperature-bisection midpoint whose target lies
// outside them is decided (rule 2), and so is the band test. The argument is
// in docs/certified_decisions.md (sections "The band test" and "Rule 2").
#pragma once

#include "solvers/certified/rounded_interval.h"
#include "solvers/certified/solve_enclosure.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/volume.h"

// lo <= the property of solveV's volume on row (at T, on the isotherm of
// iso) <= hi; NaN ends where the enclosure is not certified.
Interval solvedPropertyBounds(IsobarProperty property, double T, const IsothermBounds& iso, const SearchRow& row);

// The same for solveV(T, P, 3), forming the isotherm's bounds.
Interval stepPropertyBounds(IsobarProperty property, double T, double P);
