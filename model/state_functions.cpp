// State functions of temperature and volume, from the Helmholtz energy
//   A = Rj TcR (Tr (alpha_r + ln delta) + sum coefIdeal[j] I_j),
//   alpha_r = delta sum coefResidual[i] t_i,
// with Tr = (T + 459.67) / TcR and delta = vc / v. Each step is evaluated
// in the order written; the order fixes the last bits of the results.
//
// The term vectors come from state_terms, which forms the values shared by
// several vectors of one state once; a function that needs several vectors,
// or a value that two steps use (the dot product of t, ln Tr, ln delta),
// forms each once.
#include "model/state_functions.h"

#include <cmath>

#include "model/evaluation_counts.h"
#include "model/fluid_data.h"
#include "model/maths.h"
#include "model/model_state.h"
#include "model/state_terms.h"

namespace {

// Tr = reducedTemperatureOf(T) and the reduced density delta = vc / v,
// their two divisions side by side (one packed division, each lane rounded as the
// scalar division).
void reducedStateOf(double T, double v, double& Tr, double& delta) {
    using DoublePair = double __attribute__((vector_size(16)));
    const DoublePair q = DoublePair{T + 459.67, g_fluidData.vc} / DoublePair{g_modelState.TcR, v};
    Tr = q[0];
    delta = q[1];
}

// The shared values of the residual vectors at (T, v).
struct StateTerms {
    TemperatureTerms tt;
    DensityTerms d;
};

void stateTermsOf(double T, double v, StateTerms& s) {
    double Tr, delta;
    reducedStateOf(T, v, Tr, delta);
    temperatureTermsOf(Tr, s.tt);
    densityTermsOf(s.tt, delta, s.d);
}

// Helmholtz energy from dot(coefResidual, t) and the ideal vector.
double helmholtzFrom(const TemperatureTerms& tt, double delta, double lnDelta, double dotT,
                     const double I[kIdealTerms]) {
    double a = dotT * delta;
    double b = (a + lnDelta) * tt.Tr;
    double c = b + idealDotOf(I);
    return (g_fluidData.Rj * g_modelState.TcR) * c;
}

// Entropy from dot(coefResidual, t), the vector tTr and the ideal derivative vector.
double entropyFrom(const TemperatureTerms& tt, double delta, double lnDelta, double dotT,
                   const double tTr[kResidualTerms], const double ID[kIdealTerms]) {
    double x = (residualDotOf(tTr) * tt.Tr + dotT) * delta;
    double y = idealDotOf(ID) + lnDelta;
    return -((x + y) * g_fluidData.Rj);
}

// G = A + P v 144 / 778.1692623 with P = Z R (T + 459.67) / v / 144.
double gibbsFrom(double T, double v, double Z, double A) {
    double P = pressureFromZ(T, v, Z);
    return A + P * v * 144 / 778.1692623;
}

// Z at (T, v) with tt, d and t as every state function forms them.
double compressibilityWithTermsAt(double T, double v, TemperatureTerms& tt, DensityTerms& d,
                                  double t[kResidualTerms]) {
    double delta;
    reducedStateOf(T, v, tt.Tr, delta);
    temperatureTermsOf(tt.Tr, tt);
    double tD[kResidualTerms];
    return compressibilityWithTermsOf(tt, delta, d, t, tD);
}

double gibbsOfTerms(double T, double v, const TemperatureTerms& tt, const DensityTerms& d, double lnTr,
                    double lnDelta, double dotT, double Z) {
    double I[kIdealTerms];
    idealTermsOf(tt, lnTr, I);
    double A = helmholtzFrom(tt, d.delta, lnDelta, dotT, I);
    return gibbsFrom(T, v, Z, A);
}

}  // namespace

double entropyOfTerms(const TemperatureTerms& tt, const DensityTerms& d, const double t[kResidualTerms]) {
    QV_COUNT(plainVectors, 2);
    double ID[kIdealTerms], tTr[kResidualTerms];
    idealTermsDTrOf(tt, maths::log(tt.Tr), ID);
    residualTermsDTrWithTermsOf(tt, d, t, tTr);
    double dotT = residualDotOf(t);
    return entropyFrom(tt, d.delta, maths::log(d.delta), dotT, tTr, ID);
}

double enthalpyOfTerms(double T, double v, const TemperatureTerms& tt, const DensityTerms& d,
                       const double t[kResidualTerms], double Z) {
    QV_COUNT(plainVectors, 5);
    const double lnTr = maths::log(tt.Tr);
    const double lnDelta = maths::log(d.delta);
    const double dotT = residualDotOf(t);
    double G = gibbsOfTerms(T, v, tt, d, lnTr, lnDelta, dotT, Z);
    double ID[kIdealTerms], tTr[kResidualTerms];
    idealTermsDTrOf(tt, lnTr, ID);
    residualTermsDTrWithTermsOf(tt, d, t, tTr);
    double S = entropyFrom(tt, d.delta, lnDelta, dotT, tTr, ID);
    return G + S * (T + 459.67);
}

double enthalpyOfTermsWithEntropy(double T, double v, const TemperatureTerms& tt, const DensityTerms& d,
                                  const double t[kResidualTerms], double Z, double S) {
    QV_COUNT(plainVectors, 5);
    double G = gibbsOfTerms(T, v, tt, d, maths::log(tt.Tr), maths::log(d.delta), residualDotOf(t), Z);
    return G + S * (T + 459.67);
}

double calcZofTV(double T, double v) {
    ensureModel();
    QV_COUNT(plainVectors, 2);
    double Tr, delta;
    reducedStateOf(T, v, Tr, delta);
    return compressibilityOf(Tr, delta);
}

double calcDPDVofTV(double T, double v) {
    ensureModel();
    QV_COUNT(plainVectors, 3);
    StateTerms s;
    stateTermsOf(T, v, s);
    double t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms];
    residualTermsOf(s.tt, s.d, t);
    residualTermsDDeltaOf(s.tt, s.d, tD);
    residualTermsDDelta2Of(s.tt, s.d, tDD);
    double Z = compressibilityOfTerms(s.d.delta, t, tD);
    return pressureSlopeOfTerms(s.tt, s.d, v, t, tD, tDD, Z);
}

double calcAofTV(double T, double v) {
    ensureModel();
    QV_COUNT(plainVectors, 1);
    StateTerms s;
    stateTermsOf(T, v, s);
    double I[kIdealTerms], t[kResidualTerms];
    idealTermsOf(s.tt, maths::log(s.tt.Tr), I);
    residualTermsOf(s.tt, s.d, t);
    double dotT = residualDotOf(t);
    return helmholtzFrom(s.tt, s.d.delta, maths::log(s.d.delta), dotT, I);
}

double calcSofTV(double T, double v) {
    ensureModel();
    StateTerms s;
    stateTermsOf(T, v, s);
    double t[kResidualTerms];
    residualTermsOf(s.tt, s.d, t);
    return entropyOfTerms(s.tt, s.d, t);
}

double entropyOfTVOn(const TemperatureTerms& tt, double v) {
    DensityTerms d;
    densityTermsOf(tt, g_fluidData.vc / v, d);
    double t[kResidualTerms];
    residualTermsOf(tt, d, t);
    return entropyOfTerms(tt, d, t);
}

double enthalpyOfTVOn(double T, const TemperatureTerms& tt, double v) {
    DensityTerms d;
    double t[kResidualTerms], tD[kResidualTerms];
    const double Z = compressibilityWithTermsOf(tt, g_fluidData.vc / v, d, t, tD);
    return enthalpyOfTerms(T, v, tt, d, t, Z);
}

double calcGofTV(double T, double v) {
    ensureModel();
    QV_COUNT(plainVectors, 3);
    TemperatureTerms tt;
    DensityTerms d;
    double t[kResidualTerms];
    double Z = compressibilityWithTermsAt(T, v, tt, d, t);
    return gibbsOfTerms(T, v, tt, d, maths::log(tt.Tr), maths::log(d.delta), residualDotOf(t), Z);
}

double calcHofTV(double T, double v) {
    ensureModel();
    TemperatureTerms tt;
    DensityTerms d;
    double t[kResidualTerms];
    double Z = compressibilityWithTermsAt(T, v, tt, d, t);
    return enthalpyOfTerms(T, v, tt, d, t, Z);
}

double enthalpyOfTVWithEntropy(double T, double v, double S) {
    ensureModel();
    TemperatureTerms tt;
    DensityTerms d;
    double t[kResidualTerms];
    double Z = compressibilityWithTermsAt(T, v, tt, d, t);
    return enthalpyOfTermsWithEntropy(T, v, tt, d, t, Z, S);
}
