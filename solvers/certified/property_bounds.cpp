// calcHofTV and calcSofTV (model/state_functions.cpp, model/state_terms.cpp)
// written again over Intervals of delta and v, operation for operation; see
// property_bounds.h. What depends on T alone (Tr, sqrt(Tr), the elements of
// Tr alone, ln Tr, the ideal vectors) is formed by the model's own code as
// doubles. tests/solvers/property_bounds_test.cpp checks, at random states,
// that point intervals give the model's bits, which they do only if every
// operation and its order are the model's.
#include "solvers/certified/property_bounds.h"

#include <cmath>
#include <limits>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "model/state_terms.h"

namespace {

Interval dividedByTr(Interval x, double Tr, int q) {
    for (int k = 0; k < q; ++k) x = x / Tr;
    return x;
}

// The values that depend on delta (densityTermsOf).
struct DensityIntervals {
    Interval delta;
    Interval p[kDeltaPowers];
    Interval E;
    Interval eOverTr[kMaxExpTrPower + 1];
    Interval sigma[kSeriesFactors];
};

// Sum over the terms a delta^n of series factor s of a * valueOfPower[n],
// from the first term.
Interval seriesSum(int s, const Interval* valueOfPower) {
    const SeriesCoefficients& sc = seriesCoefficients();
    const SeriesFactor& f = kSeriesFactor[s];
    Interval sum = sc.a[s][0] * valueOfPower[f.term[0].deltaPower];
    for (int j = 1; j < f.count; ++j) sum = sum + sc.a[s][j] * valueOfPower[f.term[j].deltaPower];
    return sum;
}

int leastExpTrPower() {
    int q = kMaxExpTrPower;
    for (const ExponentialTerm& e : kExponentialTerm) q = e.trPower < q ? e.trPower : q;
    return q;
}

void densityIntervalsOf(const TemperatureTerms& tt, Interval delta, DensityIntervals& d) {
    const double Tr = tt.Tr;
    d.delta = delta;
    d.p[0] = pointInterval(1.0);
    for (int n = 1; n < kDeltaPowers; ++n) d.p[n] = d.p[n - 1] * delta;
    d.E = expOf(-(seriesCoefficients().gamma * delta * delta));
    const int qMin = leastExpTrPower();
    d.eOverTr[qMin] = dividedByTr(d.E, Tr, qMin);
    for (int q = qMin + 1; q <= kMaxExpTrPower; ++q) d.eOverTr[q] = d.eOverTr[q - 1] / Tr;
    for (int s = 0; s < kSeriesFactors; ++s) d.sigma[s] = seriesSum(s, d.p);
}

// A polynomial element by its rule (state_terms.cpp, polynomialElementOf).
Interval polynomialElementOver(ResidualVector V, int i, const TemperatureTerms& tt, const Interval* p) {
    const PolynomialElement e = polynomialElement(V, kPolynomialTerm[i]);
    const int c = e.factor < 0 ? -e.factor : e.factor;
    if (e.factor == 0) return pointInterval(0);
    if (e.trHalves == 1) return pointInterval(tt.sqrtTr);
    if (e.trHalves == -1) return pointInterval(0.5 / tt.sqrtTr);
    Interval x;
    if (e.trHalves == 2) {
        const double cTr = c == 1 ? tt.Tr : c * tt.Tr;
        x = e.deltaPower > 0 ? cTr * p[e.deltaPower] : pointInterval(cTr);
    } else if (e.deltaPower == 0) {
        x = pointInterval(c);
    } else if (c == 1) {
        x = p[e.deltaPower];
    } else {
        x = double(c) * p[e.deltaPower];
    }
    if (e.factor < 0) x = -x;
    if (e.divisor != 1) x = x / double(e.divisor);
    return dividedByTr(x, tt.Tr, -e.trHalves / 2);
}

void polynomialElementsOver(ResidualVector V, const TemperatureTerms& tt, const Interval* p, Interval* out) {
    for (int i = 0; i < kPolynomialTerms; ++i) out[i] = polynomialElementOver(V, i, tt, p);
}

// t.
void residualTermsOver(const TemperatureTerms& tt, const DensityIntervals& d, Interval* out) {
    polynomialElementsOver(ResidualVector::value, tt, d.p, out);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr(d.sigma[x.series] * d.E, tt.Tr, x.trPower);
    }
}

constexpr int kOddPowers = (kMaxSeriesDeltaPower + 1) / 2;

// t' by delta.
void residualTermsDDeltaOver(const TemperatureTerms& tt, const DensityIntervals& d, Interval* out) {
    polynomialElementsOver(ResidualVector::dDelta, tt, d.p, out);
    const double g2 = seriesCoefficients().twoGamma;
    Interval byPower[kDeltaPowers];
    for (int k = 0; k < kOddPowers; ++k) {
        const int n = 2 * k + 1;
        byPower[n] = double(n) * d.p[n - 1] - g2 * d.p[n + 1];
    }
    Interval sums[kSeriesFactors];
    for (int s = 0; s < kSeriesFactors; ++s) sums[s] = seriesSum(s, byPower);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = d.eOverTr[x.trPower] * sums[x.series];
    }
}

// tTr by Tr.
void residualTermsDTrOver(const TemperatureTerms& tt, const DensityIntervals& d, Interval* out) {
    polynomialElementsOver(ResidualVector::dTr, tt, d.p, out);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr(double(-x.trPower) * d.sigma[x.series] * d.E, tt.Tr, x.trPower + 1);
    }
}

// dot(a, x, n): from 0.0, in index order.
Interval dotOver(const double* a, const Interval* x, int n) {
    Interval s = pointInterval(0.0);
    for (int i = 0; i < n; ++i) s = s + a[i] * x[i];
    return s;
}

// The state at T over [vLo, vHi]: the values of T alone as doubles, delta as
// an Interval (fl(vc / v) is monotone in v).
struct StateOver {
    TemperatureTerms tt;
    DensityIntervals d;
    Interval v;
    Interval lnDelta;
    double lnTr;
    bool usable;
};

void stateOverOf(double T, double vLo, double vHi, StateOver& s) {
    s.usable = vLo > 0 && vLo <= vHi && std::isfinite(vHi) && std::isfinite(T);
    if (!s.usable) return;
    temperatureTermsOf(reducedTemperatureOf(T), s.tt);
    const double vc = g_fluidData.vc;
    densityIntervalsOf(s.tt, {vc / vHi, vc / vLo}, s.d);
    s.v = {vLo, vHi};
    s.lnDelta = logOf(s.d.delta);
    s.lnTr = maths::log(s.tt.Tr);
}

// entropyFrom.
Interval entropyFromOver(const StateOver& s, Interval dotT, const Interval* tTr, const double* ID) {
    const Interval x = (dotOver(coefResidual(), tTr, kResidualTerms) * s.tt.Tr + dotT) * s.d.delta;
    const Interval y = dot(coefIdeal(), ID, kIdealTerms) + s.lnDelta;
    return -((x + y) * g_fluidData.Rj);
}

Interval nanInterval() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

Interval finiteOrNan(Interval x) { return std::isfinite(x.lo) && std::isfinite(x.hi) ? x : nanInterval(); }

}  // namespace

Interval entropyOver(double T, double vLo, double vHi) {
    StateOver s;
    stateOverOf(T, vLo, vHi, s);
    if (!s.usable) return nanInterval();
    double ID[kIdealTerms];
    idealTermsDTrOf(s.tt, s.lnTr, ID);
    Interval t[kResidualTerms], tTr[kResidualTerms];
    residualTermsOver(s.tt, s.d, t);
    residualTermsDTrOver(s.tt, s.d, tTr);
    const Interval dotT = dotOver(coefResidual(), t, kResidualTerms);
    return finiteOrNan(entropyFromOver(s, dotT, tTr, ID));
}

Interval enthalpyOver(double T, double vLo, double vHi) {
    StateOver s;
    stateOverOf(T, vLo, vHi, s);
    if (!s.usable) return nanInterval();
    double I[kIdealTerms], ID[kIdealTerms];
    idealTermsOf(s.tt, s.lnTr, I);
    idealTermsDTrOf(s.tt, s.lnTr, ID);
    Interval t[kResidualTerms], tD[kResidualTerms], tTr[kResidualTerms];
    residualTermsOver(s.tt, s.d, t);
    residualTermsDDeltaOver(s.tt, s.d, tD);
    residualTermsDTrOver(s.tt, s.d, tTr);
    const Interval dotT = dotOver(coefResidual(), t, kResidualTerms);
    const Interval S = entropyFromOver(s, dotT, tTr, ID);
    // compressibilityOfTerms.
    const Interval delta = s.d.delta;
    Interval w[kResidualTerms];
    for (int i = 0; i < kResidualTerms; ++i) w[i] = (delta * tD[i] + t[i]) * delta;
    const Interval Z = dotOver(coefResidual(), w, kResidualTerms) + 1.0;
    // helmholtzFrom.
    const double Tr = s.tt.Tr;
    const Interval a = dotT * delta;
    const Interval b = (a + s.lnDelta) * Tr;
    const Interval c = b + dot(coefIdeal(), I, kIdealTerms);
    const Interval A = (g_fluidData.Rj * g_modelState.TcR) * c;
    // gibbsFrom: P = Z R (T + 459.67) / v / 144.
    const Interval P = Z * g_modelState.R * (T + 459.67) / s.v / 144.0;
    const Interval G = A + P * s.v * 144.0 / 778.1692623;
    return finiteOrNan(G + S * (T + 459.67));
}

Interval isobarPropertyOver(IsobarProperty property, double T, double vLo, double vHi) {
    return property == IsobarProperty::enthalpy ? enthalpyOver(T, vLo, vHi) : entropyOver(T, vLo, vHi);
}
