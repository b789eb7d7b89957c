// The entropy and enthalpy of the saturated liquid and vapour at a
// temperature, from the solve of its volume.
#pragma once

#include "model/state_terms.h"
#include "solvers/volume.h"

// calcSofTV(T, solveV(T, 0, mode)) and calcHofTV(T, solveV(T, 0, mode)),
// mode kSaturatedLiquid (liquid) or kSaturatedVapour, bit for bit.
double saturatedEntropyOf(double T, bool liquid);
double saturatedEnthalpyOf(double T, bool liquid);

// calcSofTV(T, v) and calcHofTV(T, v) at the volume v a solve at T on the
// isotherm tt returned, with what it left in last (volume.h).
double entropyOfSolved(double T, double v, const TemperatureTerms& tt, const SolvedTerms& last);
double enthalpyOfSolved(double T, double v, const TemperatureTerms& tt, const SolvedTerms& last);
// calcHofTV(T, v) given S = calcSofTV(T, v).
double enthalpyOfSolvedWithEntropy(double T, double v, const TemperatureTerms& tt, const SolvedTerms& last,
                                   double S);

// Where the solve that returned v on the isotherm tt decided its last step
// (last not formed), forms there what a formed last step leaves (d, t, t'
// and Z by compressibilityWithTermsOf at delta = vc / v, the values
// calcSofTV and calcHofTV form at (T, v)), so that its entropy and
// enthalpy are formed from one evaluation of the state. Off the saturation
// line (last.onIsotherm false, tt not formed) it leaves last as it is.
void formSolvedTermsAt(double v, const TemperatureTerms& tt, SolvedTerms& last);
