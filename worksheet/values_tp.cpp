// Functions of temperature and pressure, in the user's units. A
// temperature at or below absolute zero or an absolute pressure of zero or
// below (either NaN included) has no state: NaN.
#include "model/state_functions.h"
#include "solvers/inverse.h"
#include "solvers/volume.h"
#include "worksheet/no_state.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfVofTP(double T, double P, int32_t units) {
    double t = fromUserT(T, units);
    double p = fromUserP(P, units);
    if (isNoStateAt(t, p)) {
        return kNoState;
    }
    return toUserValueV(solveV(t, p, kStateTP), units);
}

double valueOfHofTP(double T, double P, int32_t units) {
    double t = fromUserT(T, units);
    double p = fromUserP(P, units);
    if (isNoStateAt(t, p)) {
        return kNoState;
    }
    return toUserValueH(calcHofTP(t, p), units);
}

double valueOfSofTP(double T, double P, int32_t units) {
    double t = fromUserT(T, units);
    double p = fromUserP(P, units);
    if (isNoStateAt(t, p)) {
        return kNoState;
    }
    double v = solveV(t, p, kStateTP);
    return toUserValueS(calcSofTV(t, v), units);
}

double valueOfZofTP(double T, double P, int32_t units) {
    double t = fromUserT(T, units);
    double p = fromUserP(P, units);
    if (isNoStateAt(t, p)) {
        return kNoState;
    }
    double v = solveV(t, p, kStateTP);
    return calcZofTV(t, v);
}
