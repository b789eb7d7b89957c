// The nineteen exported worksheet functions: each computes in the defined
// floating-point state and returns its number in g_result.
#include "worksheet/fp_state.h"
#include "worksheet/functions.h"
#include "worksheet/result.h"
#include "worksheet/values.h"

XLOPER* QV_STDCALL PofTV(double T, double V, int32_t units) {
    // The scope's member initializer sets the defined state before its constructor body pins T and
    // V, so neither argument enters arithmetic under the caller's rounding or flush-to-zero; units
    // is an integer and needs no pin.
    FloatingPointScope definedState(T, V);
    // The return expression, numResult included, completes before definedState's destructor
    // restores the caller's MXCSR and exception flags, so every operation of the call runs in the
    // defined state.
    return numResult(valueOfPofTV(T, V, units));
}

XLOPER* QV_STDCALL HofTV(double T, double V, int32_t units) {
    FloatingPointScope definedState(T, V);
    return numResult(valueOfHofTV(T, V, units));
}

XLOPER* QV_STDCALL SofTV(double T, double V, int32_t units) {
    FloatingPointScope definedState(T, V);
    return numResult(valueOfSofTV(T, V, units));
}

XLOPER* QV_STDCALL ZofTV(double T, double V, int32_t units) {
    FloatingPointScope definedState(T, V);
    return numResult(valueOfZofTV(T, V, units));
}

XLOPER* QV_STDCALL Psat(double Ts, int32_t units) {
    // Functions of one temperature or pressure pin only that one double.
    FloatingPointScope definedState(Ts);
    return numResult(valueOfPsat(Ts, units));
}

XLOPER* QV_STDCALL Tsat(double Ps, int32_t units) {
    FloatingPointScope definedState(Ps);
    return numResult(valueOfTsat(Ps, units));
}

XLOPER* QV_STDCALL Vf(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return numResult(valueOfVf(Ts, units));
}

XLOPER* QV_STDCALL Vg(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return numResult(valueOfVg(Ts, units));
}

XLOPER* QV_STDCALL Hf(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return numResult(valueOfHf(Ts, units));
}

XLOPER* QV_STDCALL Hg(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return numResult(valueOfHg(Ts, units));
}

XLOPER* QV_STDCALL Sf(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return numResult(valueOfSf(Ts, units));
}

XLOPER* QV_STDCALL Sg(double Ts, int32_t units) {
    FloatingPointScope definedState(Ts);
    return numResult(valueOfSg(Ts, units));
}

XLOPER* QV_STDCALL VofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    return numResult(valueOfVofTP(T, P, units));
}

XLOPER* QV_STDCALL HofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    return numResult(valueOfHofTP(T, P, units));
}

XLOPER* QV_STDCALL SofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    return numResult(valueOfSofTP(T, P, units));
}

XLOPER* QV_STDCALL ZofTP(double T, double P, int32_t units) {
    FloatingPointScope definedState(T, P);
    // valueOfZofTP returns the compressibility without conversion, so the units code changes only
    // how T and P are read.
    return numResult(valueOfZofTP(T, P, units));
}

XLOPER* QV_STDCALL TofPH(double P, double H, int32_t units) {
    FloatingPointScope definedState(P, H);
    // valueOfTofPH tests the pressure after conversion: with units 2, P = -14.696 psig becomes 0
    // psia and gives NaN, which Excel shows as #NUM!.
    return numResult(valueOfTofPH(P, H, units));
}

XLOPER* QV_STDCALL TofPS(double P, double S, int32_t units) {
    FloatingPointScope definedState(P, S);
    return numResult(valueOfTofPS(P, S, units));
}

XLOPER* QV_STDCALL HofPS(double P, double S, int32_t units) {
    FloatingPointScope definedState(P, S);
    // valueOfHofPS converts the solved enthalpy back with toUserValueH; g_result holds it only
    // until the next worksheet call.
    return numResult(valueOfHofPS(P, S, units));
}
