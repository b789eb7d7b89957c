// Certified comparisons of a target with the property of a solved state:
// calcHofTV (or calcSofTV) at the volume solveV returns on one row, without
// solving. The certified enclosure of that volume (solve_enclosure.h) holds
// it; the property's values over the enclosure are bounded first by the
// cheap bound near a value (property_near_value.h), and only where that does
// not settle the comparison by the tight forms (property_bounds.h). A
// temperature-bisection midpoint whose target lies outside them is decided
// (rule 2), and so is the band test. The argument is in
// docs/certified_decisions.md (sections "The band test" and "Rule 2").
#pragma once

#include <cstdint>

#include "solvers/certified/rounded_interval.h"
#include "solvers/certified/solve_enclosure.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/volume.h"

// The side of every value of the property over an enclosure that a target
// lies on: above (X greater than every value), below, or not certain.
enum class TargetSide { unknown, above, below };

// Is X above (wantAbove) or below every value of the property at T over
// [vLo, vHi]? atInside is the property's value at one volume inside. The
// cheap bound first, the tight forms where it does not settle it; unknown
// where neither does.
TargetSide targetAgainstPropertyOver(IsobarProperty property, double T, double vLo, double vHi, double atInside,
                                     double X, bool wantAbove);

// The same against the property of solveV(T, P, 3)'s volume, the property
// at one volume of the enclosure steering: where it lies more than
// clearance from X, X is compared with the bounds on that side; side is
// unknown otherwise, and enclosed false where the enclosure is not
// certified. The value at the enclosure's lower end first, its cheap bound
// formed from the same vectors; where that does not settle it, the value
// at the enclosure's root, with the cheap bound and the tight forms.
struct StepComparison {
    TargetSide side;
    bool enclosed;
    bool clear;          // the value inside the enclosure lies more than clearance from X
    double atEnclosure;  // that value, at the lower end or the root (NaN where not enclosed)
};
StepComparison targetAgainstStepByItsEnclosure(IsobarProperty property, double T, double P, double X,
                                               double clearance);

// lo <= the property of solveV's volume on row (at T, on the isotherm of
// iso) <= hi from the tight forms; NaN ends where the enclosure is not
// certified.
Interval solvedPropertyBounds(IsobarProperty property, double T, const IsothermBounds& iso, const SearchRow& row);

// The same for solveV(T, P, 3), forming the isotherm's bounds.
Interval stepPropertyBounds(IsobarProperty property, double T, double P);

// Where the comparisons were settled, in the counting build.
struct PropertyBoundCounts {
    uint64_t comparisons;   // comparisons with an enclosure's property
    uint64_t byCheapBound;  // settled by the cheap bound
    uint64_t byTightForms;  // settled by the tight forms after it
};
#ifdef QUORVEX_COUNT_EVALUATIONS
#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((visibility("default")))
#endif
extern PropertyBoundCounts g_propertyBoundCounts;
#endif
