// Worksheet functions of temperature and volume.
#include "model/model_state.h"
#include "model/state_functions.h"
#include "worksheet/fp_state.h"
#include "worksheet/functions.h"
#include "worksheet/result.h"
#include "worksheet/units.h"

XLOPER* QV_STDCALL PofTV(double T, double V, int32_t units) {
    FloatingPointScope definedState(T, V);
    // Both arguments are converted before Z is computed; with units 1, V = 1 m3/kg becomes
    // 16.01846353 ft3/lbm.
    double t = fromUserT(T, units);
    double v = fromUserV(V, units);
    double Z = calcZofTV(t, v);
    // R is read only now: the first model call of the process sets it.
    double P = pressureFromZ(t, v, Z);
    // The pressure is in psia until toUserP converts it, so with units 2 it is reported as gauge,
    // 14.696 lower.
    return toUserP(P, units);
}

XLOPER* QV_STDCALL HofTV(double T, double V, int32_t units) {
    FloatingPointScope definedState(T, V);
    return toUserH(calcHofTV(fromUserT(T, units), fromUserV(V, units)), units);
}

XLOPER* QV_STDCALL SofTV(double T, double V, int32_t units) {
    FloatingPointScope definedState(T, V);
    return toUserS(calcSofTV(fromUserT(T, units), fromUserV(V, units)), units);
}

XLOPER* QV_STDCALL ZofTV(double T, double V, int32_t units) {
    FloatingPointScope definedState(T, V);
    // Only T and V are converted; Z goes to g_result as computed.
    return numResult(calcZofTV(fromUserT(T, units), fromUserV(V, units)));
}
