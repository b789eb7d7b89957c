// Worksheet functions of temperature and pressure.
#include "model/state_functions.h"
#include "solvers/inverse.h"
#include "solvers/volume.h"
#include "worksheet/fp_state.h"
#include "worksheet/functions.h"
#include "worksheet/result.h"
#include "worksheet/units.h"

XLOPER* QV_STDCALL VofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    // kStateTP passes the converted pressure itself to solveV, unlike the saturated modes that
    // take the placeholder 0.
    return toUserV(solveV(fromUserT(T, units), fromUserP(P, units), kStateTP), units);
}

XLOPER* QV_STDCALL HofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    return toUserH(calcHofTP(fromUserT(T, units), fromUserP(P, units)), units);
}

XLOPER* QV_STDCALL SofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    double t = fromUserT(T, units);
    // calcSofTV takes temperature and volume, so the volume at T and P is solved first.
    double v = solveV(t, fromUserP(P, units), kStateTP);
    return toUserS(calcSofTV(t, v), units);
}

XLOPER* QV_STDCALL ZofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    double t = fromUserT(T, units);
    double v = solveV(t, fromUserP(P, units), kStateTP);
    // Z has no unit: the result is stored through numResult with no conversion, whatever the units
    // code.
    return numResult(calcZofTV(t, v));
}
