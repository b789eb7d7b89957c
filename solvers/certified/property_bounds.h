// Bounds of the enthalpy and the entropy as calcHofTV and calcSofTV evaluate
// them, over an interval of volumes on one isotherm: the same operations in
// the same order on first-order forms (first_order_form.h), each of which
// holds the evaluated double of its operation at every volume of the
// interval, roundings included; so for every v in [vLo, vHi] the double
// calcHofTV(T, v) returns lies in [lo, hi]. With a
// certified enclosure of the volume solveV returns (solve_enclosure.h) this
// settles a comparison of the solved state's property with a target without
// the solve. The argument is in docs/certified_decisions.md (section "Bounds
// of h and s over an enclosure").
#pragma once

#include "solvers/certified/first_order_form.h"
#include "solvers/certified/temperature_bisection.h"

// lo <= calcHofTV(T, v) <= hi (calcSofTV for the entropy) for every double v
// in [vLo, vHi], 0 < vLo <= vHi. NaN ends where an evaluation is not finite.
Interval isobarPropertyOver(IsobarProperty property, double T, double vLo, double vHi);
// The first-order forms the bounds come from (first_order_form.h): for a
// point interval, x0 is the model's value at vLo, bit for bit.
FirstOrder enthalpyOver(double T, double vLo, double vHi);
FirstOrder entropyOver(double T, double vLo, double vHi);
