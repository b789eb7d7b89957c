// Worksheet functions of the saturation line.
#include "model/state_functions.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "worksheet/fp_state.h"
#include "worksheet/functions.h"
#include "worksheet/units.h"

XLOPER* QV_STDCALL Psat(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    // With units 3, Ts = 373.15 K reaches calcPsat as 373.15 × 1.8 − 459.67 = 212 F, and the
    // pressure comes back in MPa.
    return toUserP(calcPsat(fromUserT(Ts, units)), units);
}

XLOPER* QV_STDCALL Tsat(double Ps, int32_t units) {
    FloatingPointScope definedState(Ps);
    // Tsat runs the other way: the pressure is converted in, the temperature out.
    return toUserT(calcTsat(fromUserP(Ps, units)), units);
}

// The saturated states pass the placeholder pressure 0: modes 1 and 2 take
// the saturation pressure from the temperature.
XLOPER* QV_STDCALL Vf(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return toUserV(solveV(fromUserT(Ts, units), 0, kSaturatedLiquid), units);
}

XLOPER* QV_STDCALL Vg(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return toUserV(solveV(fromUserT(Ts, units), 0, kSaturatedVapour), units);
}

XLOPER* QV_STDCALL Hf(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    // The converted temperature is kept in t so that solveV and calcHofTV see the same value; the
    // enthalpy is evaluated at the saturated-liquid volume solveV returns.
    double t = fromUserT(Ts, units);
    return toUserH(calcHofTV(t, solveV(t, 0, kSaturatedLiquid)), units);
}

XLOPER* QV_STDCALL Hg(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    double t = fromUserT(Ts, units);
    return toUserH(calcHofTV(t, solveV(t, 0, kSaturatedVapour)), units);
}

XLOPER* QV_STDCALL Sf(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    // Entropy follows the same path as enthalpy: saturated volume first, then calcSofTV at that
    // temperature and volume.
    double t = fromUserT(Ts, units);
    return toUserS(calcSofTV(t, solveV(t, 0, kSaturatedLiquid)), units);
}

XLOPER* QV_STDCALL Sg(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    double t = fromUserT(Ts, units);
    return toUserS(calcSofTV(t, solveV(t, 0, kSaturatedVapour)), units);
}
