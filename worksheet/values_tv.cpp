// Functions of temperature and volume, in the user's units.
#include "model/model_state.h"
#include "model/state_functions.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfPofTV(double T, double V, int32_t units) {
    double t = fromUserT(T, units);
    double v = fromUserV(V, units);
    double Z = calcZofTV(t, v);
    // R is read only now: the first model call of the process sets it.
    double P = pressureFromZ(t, v, Z);
    return toUserValueP(P, units);
}

double valueOfHofTV(double T, double V, int32_t units) {
    return toUserValueH(calcHofTV(fromUserT(T, units), fromUserV(V, units)), units);
}

double valueOfSofTV(double T, double V, int32_t units) {
    return toUserValueS(calcSofTV(fromUserT(T, units), fromUserV(V, units)), units);
}

double valueOfZofTV(double T, double V, int32_t units) {
    return calcZofTV(fromUserT(T, units), fromUserV(V, units));
}
