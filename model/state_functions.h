// State functions of temperature (F) and specific volume (ft3/lbm).
#pragma once

#include "model/model_state.h"
#include "model/state_terms.h"

double calcZofTV(double T, double v);     // compressibility factor
double calcDPDVofTV(double T, double v);  // (dP/dv) at constant T, psia per ft3/lbm
double calcAofTV(double T, double v);     // Helmholtz energy, Btu/lbm
double calcGofTV(double T, double v);     // Gibbs energy, Btu/lbm
double calcSofTV(double T, double v);     // entropy, Btu/(lbm R)
double calcHofTV(double T, double v);     // enthalpy, Btu/lbm
// calcHofTV(T, v) where S is calcSofTV(T, v), bit for bit: the enthalpy is
// G + S (T + 459.67) with that very S, so a caller holding it is spared
// forming it again.
double enthalpyOfTVWithEntropy(double T, double v, double S);

// calcSofTV(T, v) and calcHofTV(T, v), bit for bit, from the values of the
// state already formed: tt at Tr = reducedTemperatureOf(T), and d, t and
// Z = compressibilityWithTermsOf(tt, vc / v, d, t, t') (the same bits as
// every state function forms them). The last also given S = calcSofTV(T, v).
double entropyOfTerms(const TemperatureTerms& tt, const DensityTerms& d, const double t[kResidualTerms]);
double enthalpyOfTerms(double T, double v, const TemperatureTerms& tt, const DensityTerms& d,
                       const double t[kResidualTerms], double Z);
double enthalpyOfTermsWithEntropy(double T, double v, const TemperatureTerms& tt, const DensityTerms& d,
                                  const double t[kResidualTerms], double Z, double S);

// calcSofTV(T, v) and calcHofTV(T, v), bit for bit, on an isotherm whose
// terms are formed already: tt = temperatureTermsOf(reducedTemperatureOf(T)),
// the Tr and the values every state function forms at T.
double entropyOfTVOn(const TemperatureTerms& tt, double v);
double enthalpyOfTVOn(double T, const TemperatureTerms& tt, double v);

// Reduced temperature Tr = (T + 459.67) / TcR of a temperature in F, as
// every state function forms it.
inline double reducedTemperatureOf(double T) { return (T + 459.67) / g_modelState.TcR; }

// dP/dv (psia per ft3/lbm) from the terms formed at (Tr, delta = vc / v): the
// vectors t, t', t'' and Z = compressibilityOfTerms(delta, t, t'). The last
// steps of calcDPDVofTV, in its order: absolute temperature enters as
// Tr TcR, not as T + 459.67.
inline double pressureSlopeOfTerms(const TemperatureTerms& tt, const DensityTerms& d, double v,
                                   const double t[kResidualTerms], const double tD[kResidualTerms],
                                   const double tDD[kResidualTerms], double Z) {
    double sum = slopeSumOfTerms(d.delta, t, tD, tDD);
    return (sum + Z) * tt.Tr * g_modelState.TcR / v / v * g_modelState.R / (-144.0);
}

// The pressure relation, psia: Z R (T + 459.67) / v / 144, evaluated left to
// right, from a compressibility Z already computed at (T, v) (so that R is
// read only after the call that may initialise the model has returned).
inline double pressureFromZ(double T, double v, double Z) {
    return Z * g_modelState.R * (T + 459.67) / v / 144;
}
