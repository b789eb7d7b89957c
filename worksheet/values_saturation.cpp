// Functions of the saturation line, in the user's units. A NaN argument
// gives NaN; every other value, infinities and pressures of zero or below
// included, is clamped to the ends of the line by the solvers.
#include "solvers/saturated_states.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "worksheet/no_state.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfPsat(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    if (isNoNumber(t)) {
        return kNoState;
    }
    return toUserValueP(calcPsat(t), units);
}

double valueOfTsat(double Ps, int32_t units) {
    double p = fromUserP(Ps, units);
    if (isNoNumber(p)) {
        return kNoState;
    }
    return toUserValueT(calcTsat(p), units);
}

// The saturated states pass the placeholder pressure 0: modes 1 and 2 take
// the saturation pressure from the temperature.
double valueOfVf(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    if (isNoNumber(t)) {
        return kNoState;
    }
    return toUserValueV(solveV(t, 0, kSaturatedLiquid), units);
}

double valueOfVg(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    if (isNoNumber(t)) {
        return kNoState;
    }
    return toUserValueV(solveV(t, 0, kSaturatedVapour), units);
}

double valueOfHf(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    if (isNoNumber(t)) {
        return kNoState;
    }
    return toUserValueH(saturatedEnthalpyOf(t, true), units);
}

double valueOfHg(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    if (isNoNumber(t)) {
        return kNoState;
    }
    return toUserValueH(saturatedEnthalpyOf(t, false), units);
}

double valueOfSf(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    if (isNoNumber(t)) {
        return kNoState;
    }
    return toUserValueS(saturatedEntropyOf(t, true), units);
}

double valueOfSg(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    if (isNoNumber(t)) {
        return kNoState;
    }
    return toUserValueS(saturatedEntropyOf(t, false), units);
}
