// Functions of pressure with enthalpy or entropy, in the user's units. An
// absolute pressure of zero or below (or NaN) and a NaN enthalpy or
// entropy have no state: NaN. Positive pressures below Pmin or above Pmax
// keep the solvers' clamps to Tmax and Tmin.
#include "solvers/inverse.h"
#include "worksheet/no_state.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfTofPH(double P, double H, int32_t units) {
    double p = fromUserP(P, units);
    double h = fromUserH(H, units);
    if (isNotPositive(p) || isNoNumber(h)) {
        return kNoState;
    }
    return toUserValueT(calcTofPH(p, h), units);
}

double valueOfTofPS(double P, double S, int32_t units) {
    double p = fromUserP(P, units);
    double s = fromUserS(S, units);
    if (isNotPositive(p) || isNoNumber(s)) {
        return kNoState;
    }
    return toUserValueT(calcTofPS(p, s), units);
}

double valueOfHofPS(double P, double S, int32_t units) {
    double p = fromUserP(P, units);
    double s = fromUserS(S, units);
    if (isNotPositive(p) || isNoNumber(s)) {
        return kNoState;
    }
    return toUserValueH(calcHofPS(p, s), units);
}
