// Functions of temperature and pressure, in the user's units.
#include "model/state_functions.h"
#include "solvers/inverse.h"
#include "solvers/volume.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfVofTP(double T, double P, int32_t units) {
    return toUserValueV(solveV(fromUserT(T, units), fromUserP(P, units), kStateTP), units);
}

double valueOfHofTP(double T, double P, int32_t units) {
    return toUserValueH(calcHofTP(fromUserT(T, units), fromUserP(P, units)), units);
}

double valueOfSofTP(double T, double P, int32_t units) {
    double t = fromUserT(T, units);
    double v = solveV(t, fromUserP(P, units), kStateTP);
    return toUserValueS(calcSofTV(t, v), units);
}

double valueOfZofTP(double T, double P, int32_t units) {
    double t = fromUserT(T, units);
    double v = solveV(t, fromUserP(P, units), kStateTP);
    return calcZofTV(t, v);
}
