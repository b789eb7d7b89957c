#include "solvers/saturated_states.h"

#include "model/fluid_data.h"
#include "model/state_functions.h"
#include "model/state_terms.h"

// Where the solve left its values at v (SolvedTerms), its tt, d, t and Z are those
// calcSofTV and calcHofTV form at (T, v): the same Tr, the same delta vc / v,
// the same operations on them (model/state_functions.h). Otherwise the
// state is evaluated afresh: on the solve's isotherm, from its tt (formed
// from Tr = reducedTemperatureOf(T), the Tr those functions form), where
// the solve had one.
double entropyOfSolved(double T, double v, const TemperatureTerms& tt, const SolvedTerms& last) {
    if (last.formed) return entropyOfTerms(tt, last.d, last.t);
    return last.onIsotherm ? entropyOfTVOn(tt, v) : calcSofTV(T, v);
}

double enthalpyOfSolved(double T, double v, const TemperatureTerms& tt, const SolvedTerms& last) {
    if (last.formed) return enthalpyOfTerms(T, v, tt, last.d, last.t, last.Z);
    return last.onIsotherm ? enthalpyOfTVOn(T, tt, v) : calcHofTV(T, v);
}

double enthalpyOfSolvedWithEntropy(double T, double v, const TemperatureTerms& tt, const SolvedTerms& last,
                                   double S) {
    return last.formed ? enthalpyOfTermsWithEntropy(T, v, tt, last.d, last.t, last.Z, S)
                       : enthalpyOfTVWithEntropy(T, v, S);
}

void formSolvedTermsAt(double v, const TemperatureTerms& tt, SolvedTerms& last) {
    if (last.formed || !last.onIsotherm) return;
    last.Z = compressibilityWithTermsOf(tt, g_fluidData.vc / v, last.d, last.t, last.tD);
    last.formed = true;
}

namespace {

// The saturated volume at T, with its isotherm and what its solve left.
struct SaturatedSolve {
    SaturationIsotherm sat;
    SolvedTerms last;
    double v;
};

void solveSaturatedAt(double T, bool liquid, SaturatedSolve& s) {
    saturationIsothermAt(T, s.sat);
    s.v = saturatedVolumeOn(s.sat, liquid, s.last);
}

}  // namespace

double saturatedEntropyOf(double T, bool liquid) {
    SaturatedSolve s;
    solveSaturatedAt(T, liquid, s);
    return entropyOfSolved(T, s.v, s.sat.iso.tt, s.last);
}

double saturatedEnthalpyOf(double T, bool liquid) {
    SaturatedSolve s;
    solveSaturatedAt(T, liquid, s);
    return enthalpyOfSolved(T, s.v, s.sat.iso.tt, s.last);
}
