// The band test of calcTofPH, calcTofPS and calcHofPS (is the target between
// the property of the saturated liquid and of the saturated vapour at Ts?)
// decided without the two saturated volume solves where that is certain.
//
// For each saturated state, a certified enclosure of the volume solveV(Ts, 0,
// mode) returns is formed from interval statements about the isotherm
// (isotherm_enclosure.h): every volume the searches and the bisection can try
// on one side of the model's root goes the one way, every volume on the other
// side the other way, so the bisection's last midpoint lies within a few
// parts in 1e9 of the root. The bounds of the evaluated property over that
// enclosure (property_bounds.h) then hold the exact band value; a target
// outside them is decided. The argument is in docs/certified_decisions.md (section "The band test").
#pragma once

#include "solvers/certified/solve_enclosure.h"
#include "solvers/certified/temperature_bisection.h"

enum class BandSide { unknown, belowLiquid, inside, aboveVapour };

// Where X lies against [Xf, Xg], the band test's values at Ts. Xf and Xg are
// the model property at the two roots (NaN where not formed), each within
// the certified bounds that hold the band test's value; they steer the
// temperature enclosure.
struct BandDecision {
    BandSide side;
    double Xf, Xg;
};

// unknown when not certain: then the band test is executed exactly.
BandDecision saturationBandOf(double Ts, double X, IsobarProperty property);
// The same at the saturation temperature of s, from its pressure and
// isotherm (which the exact band test then reads as well).
BandDecision saturationBandOf(const SaturationIsotherm& s, double X, IsobarProperty property);

// The band is decided up to this fraction of Pc.
constexpr double kBandHighestPressureOverPc = 0.9;
