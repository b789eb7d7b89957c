// How far the property of the volume solveV(T, P, 3) returns can lie from
// the property at a Newton root of the same isotherm, as far as the call
// itself proves it. A temperature-bisection midpoint is decided by its own
// root only where the target lies farther from the root's value than this
// bound: where the isotherm is
// flat (next to the critical point) the volumes at which the evaluated
// pressure equals P spread over a relative width far beyond Newton's
// tolerance, and the root says nothing about the step. The derivation is in
// docs/certified_decisions.md (section "Temperature bisection", "Rule 2 and
// the conditioning of the root").
#pragma once

#include "solvers/certified/temperature_bisection.h"

// The pieces of the bound at (T, P) around the root vN, for the tests and the
// derivation: w, the relative half-width around vN outside which every
// evaluated pressure of the certified sets lies on its side of P; W, the
// last bracket's log-width; D, the bound used for |d property / d ln v|.
struct RootConditioning {
    bool certified;  // the two sets around vN hold
    double w;
    double W;
    double D;
    double deviation;  // D (2 w + W): the bound on |property(step) - property(vN)|, less rounding
};

// XN: the property at vN (isobarPropertyOfTV).
RootConditioning rootConditioningOf(IsobarProperty property, double T, double P, double vN, double XN);

// The distance from XN beyond which a target is on the same side of the
// step's value as of XN: the deviation plus the evaluations' rounding
// (taken as half the margin); infinity where the sets are not certified.
double rootDecisionDistance(IsobarProperty property, double T, double P, double vN, double XN, double margin);
