// A cheap bound of calcHofTV (or calcSofTV) over a narrow interval of
// volumes on one isotherm, from its value at one volume inside: the change
// of the exact function of the evaluated delta, bounded by an upper bound of
// |dX/d ln delta| times the interval's log-width, plus the rounding of the
// two evaluations, bounded a priori from the absolute values of their terms
// and the depth of their operations. It costs about one evaluation and
// settles every comparison with a target that is not very close; the tight
// forms of property_bounds.h serve the rest. The argument is in
// docs/certified_decisions.md (section "The cheap bound near a value").
#pragma once

#include "model/state_terms.h"
#include "solvers/certified/rounded_interval.h"
#include "solvers/certified/temperature_bisection.h"

// The most rounding factors (1 + e)^(+-1) that one monomial of calcHofTV's
// (calcSofTV's) expanded result carries: a sum adds one to the larger count
// of its operands, a product or a quotient adds the two counts and one;
// delta, E, v and the values of T alone are inputs, maths::log of delta one
// rounding. tests/model/operation_depth_test.cpp counts them on a twin of
// the evaluation.
constexpr int kEnthalpyRoundings = 42;
constexpr int kEntropyRoundings = 35;
// The same for the elements of the vectors t, t', t'' and tTr.
constexpr int kTermRoundings = 21;
// The rounding factors the slope's own formation adds to an element's
// (property_near_value.cpp, slopeSumsAt and the sums after it): at most 7
// for one term's part, 28 for the sum of the 29 parts, 10 for the sums and
// products that follow, and 3 for the coefficient R Tabs / J; rounded up.
constexpr int kSlopeRoundings = 50;

// lo <= isobarPropertyOfTV(property, T, v) <= hi for every double v in
// [vLo, vHi], given atInside = isobarPropertyOfTV(property, T, w) for one
// double w in [vLo, vHi]. NaN ends where not formed (vHi / vLo above 1 +
// 2^-20, or a value not finite).
Interval propertyNearValue(IsobarProperty property, double T, double vLo, double vHi, double atInside);

// The same bound where it settles whether X lies above (wantAbove) or below
// every value: the slope at the interval's end is formed only where the
// bound from the absolute sums alone does not settle it.
Interval propertyNearValueFor(IsobarProperty property, double T, double vLo, double vHi, double atInside, double X,
                              bool wantAbove);

// The model's values at (T, vLo): delta = fl(vc / vLo), the largest delta of
// an interval [vLo, vHi], where the bound forms its sums and its slope. The
// property's value at vLo and its bound over [vLo, vHi] share them.
struct TermsAtLowEnd {
    TemperatureTerms tt;
    DensityTerms d;
    double t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms], tTr[kResidualTerms];
    double Z;
};

// isobarPropertyOfTV(property, T, vLo), bit for bit, the values it is formed
// from left in at.
double propertyAtLowEnd(IsobarProperty property, double T, double vLo, TermsAtLowEnd& at);

// propertyNearValueFor(property, T, vLo, vHi, atLow, X, wantAbove) where
// atLow = propertyAtLowEnd(property, T, vLo, at): the same interval, from the
// values already in at.
Interval propertyNearLowEndFor(IsobarProperty property, double T, double vLo, double vHi, double atLow,
                               TermsAtLowEnd& at, double X, bool wantAbove);
