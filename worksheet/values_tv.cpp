// Functions of temperature and volume, in the user's units. A temperature
// at or below absolute zero or a volume of zero or below (either NaN
// included) has no state: NaN.
#include "model/model_state.h"
#include "model/state_functions.h"
#include "worksheet/no_state.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfPofTV(double T, double V, int32_t units) {
    double t = fromUserT(T, units);
    double v = fromUserV(V, units);
    if (isNoStateAt(t, v)) {
        return kNoState;
    }
    double Z = calcZofTV(t, v);
    // R is read only now: the first model call of the process sets it.
    double P = pressureFromZ(t, v, Z);
    return toUserValueP(P, units);
}

double valueOfHofTV(double T, double V, int32_t units) {
    double t = fromUserT(T, units);
    double v = fromUserV(V, units);
    if (isNoStateAt(t, v)) {
        return kNoState;
    }
    return toUserValueH(calcHofTV(t, v), units);
}

double valueOfSofTV(double T, double V, int32_t units) {
    double t = fromUserT(T, units);
    double v = fromUserV(V, units);
    if (isNoStateAt(t, v)) {
        return kNoState;
    }
    return toUserValueS(calcSofTV(t, v), units);
}

double valueOfZofTV(double T, double V, int32_t units) {
    double t = fromUserT(T, units);
    double v = fromUserV(V, units);
    if (isNoStateAt(t, v)) {
        return kNoState;
    }
    return calcZofTV(t, v);
}
