// Worksheet functions of pressure with enthalpy or entropy.
#include "solvers/inverse.h"
#include "worksheet/fp_state.h"
#include "worksheet/functions.h"
#include "worksheet/units.h"

XLOPER* QV_STDCALL TofPH(double P, double H, int32_t units) {
    FloatingPointScope definedState(P, H);
    // P and H are converted to internal units before the solver and its temperature back after;
    // with units 1, P = 1 bar reaches calcTofPH as 14.50377377 psia.
    return toUserT(calcTofPH(fromUserP(P, units), fromUserH(H, units)), units);
}

XLOPER* QV_STDCALL TofPS(double P, double S, int32_t units) {
    FloatingPointScope definedState(P, S);
    return toUserT(calcTofPS(fromUserP(P, units), fromUserS(S, units)), units);
}

XLOPER* QV_STDCALL HofPS(double P, double S, int32_t units) {
    FloatingPointScope definedState(P, S);
    // toUserH both converts the enthalpy and stores it in g_result.
    return toUserH(calcHofPS(fromUserP(P, units), fromUserS(S, units)), units);
}
