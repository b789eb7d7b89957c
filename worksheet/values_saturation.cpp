// Functions of the saturation line, in the user's units.
#include "model/state_functions.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfPsat(double Ts, int32_t units) {
    return toUserValueP(calcPsat(fromUserT(Ts, units)), units);
}

double valueOfTsat(double Ps, int32_t units) {
    return toUserValueT(calcTsat(fromUserP(Ps, units)), units);
}

// The saturated states pass the placeholder pressure 0: modes 1 and 2 take
// the saturation pressure from the temperature.
double valueOfVf(double Ts, int32_t units) {
    return toUserValueV(solveV(fromUserT(Ts, units), 0, kSaturatedLiquid), units);
}

double valueOfVg(double Ts, int32_t units) {
    return toUserValueV(solveV(fromUserT(Ts, units), 0, kSaturatedVapour), units);
}

double valueOfHf(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    return toUserValueH(calcHofTV(t, solveV(t, 0, kSaturatedLiquid)), units);
}

double valueOfHg(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    return toUserValueH(calcHofTV(t, solveV(t, 0, kSaturatedVapour)), units);
}

double valueOfSf(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    return toUserValueS(calcSofTV(t, solveV(t, 0, kSaturatedLiquid)), units);
}

double valueOfSg(double Ts, int32_t units) {
    double t = fromUserT(Ts, units);
    return toUserValueS(calcSofTV(t, solveV(t, 0, kSaturatedVapour)), units);
}
