// calcHofTV and calcSofTV (model/state_functions.cpp, model/state_terms.cpp)
// written again over first-order forms of delta and v (first_order_form.h),
// operation for operation; see
// property_bounds.h. What depends on T alone (Tr, sqrt(Tr), the elements of
// Tr alone, ln Tr, the ideal vectors) is formed by the model's own code as
// doubles. tests/solvers/property_bounds_test.cpp checks, at random states,
// that point volumes give the model's bits as the forms' centres, which they do only if every
// operation and its order are the model's.
#include "solvers/certified/property_bounds.h"

#include <cmath>
#include <limits>
#include <utility>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/first_order_form.h"

namespace {

FirstOrder nanFirstOrder() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan, nan};
}

// x / Tr / ... / Tr, q divisions (invTr = fl(1 / Tr)).
FirstOrder dividedByTr(FirstOrder x, const TemperatureTerms& tt, int q) {
    for (int k = 0; k < q; ++k) x = dividedBy(x, tt.Tr, tt.invTr);
    return x;
}

// The values that depend on delta (densityTermsOf).
struct DensityForms {
    FirstOrder delta;
    FirstOrder p[kDeltaPowers];
    FirstOrder E;
    FirstOrder eOverTr[kMaxExpTrPower + 1];
    FirstOrder sigma[kSeriesFactors];
};

// Sum over the terms a delta^n of series factor s of a * valueOfPower[n],
// from the first term.
FirstOrder seriesSum(int s, const FirstOrder* valueOfPower) {
    const SeriesCoefficients& sc = seriesCoefficients();
    const SeriesFactor& f = kSeriesFactor[s];
    FirstOrder sum = sc.a[s][0] * valueOfPower[f.term[0].deltaPower];
    for (int j = 1; j < f.count; ++j) sum = sum + sc.a[s][j] * valueOfPower[f.term[j].deltaPower];
    return sum;
}

int leastExpTrPower() {
    int q = kMaxExpTrPower;
    for (const ExponentialTerm& e : kExponentialTerm) q = e.trPower < q ? e.trPower : q;
    return q;
}

void densityFormsOf(const TemperatureTerms& tt, FirstOrder delta, DensityForms& d) {
    d.delta = delta;
    d.p[0] = constantOf(1.0);
    for (int n = 1; n < kDeltaPowers; ++n) d.p[n] = d.p[n - 1] * delta;
    d.E = expOf(-(seriesCoefficients().gamma * delta * delta));
    const int qMin = leastExpTrPower();
    d.eOverTr[qMin] = dividedByTr(d.E, tt, qMin);
    for (int q = qMin + 1; q <= kMaxExpTrPower; ++q) d.eOverTr[q] = dividedByTr(d.eOverTr[q - 1], tt, 1);
    for (int s = 0; s < kSeriesFactors; ++s) d.sigma[s] = seriesSum(s, d.p);
}

// A polynomial element by its rule (state_terms.cpp, polynomialElementOf),
// unfolded at compile time as the model's is.
template <ResidualVector V, int i>
FirstOrder polynomialElementOver(const TemperatureTerms& tt, const FirstOrder* p) {
    constexpr PolynomialElement e = polynomialElement(V, kPolynomialTerm[i]);
    constexpr int c = e.factor < 0 ? -e.factor : e.factor;
    if constexpr (e.factor == 0) {
        return constantOf(0);
    } else if constexpr (e.trHalves == 1) {
        return constantOf(tt.sqrtTr);
    } else if constexpr (e.trHalves == -1) {
        return constantOf(0.5 / tt.sqrtTr);
    } else {
        FirstOrder x;
        if constexpr (e.trHalves == 2) {
            const double cTr = c == 1 ? tt.Tr : c * tt.Tr;
            x = e.deltaPower > 0 ? cTr * p[e.deltaPower] : constantOf(cTr);
        } else if constexpr (e.deltaPower == 0) {
            x = constantOf(c);
        } else if constexpr (c == 1) {
            x = p[e.deltaPower];
        } else {
            x = double(c) * p[e.deltaPower];
        }
        if constexpr (e.factor < 0) x = -x;
        if constexpr (e.divisor != 1) x = x / double(e.divisor);
        return dividedByTr(x, tt, -e.trHalves / 2);
    }
}

template <ResidualVector V, int... i>
void polynomialElementsOf(const TemperatureTerms& tt, const FirstOrder* p, FirstOrder* out,
                          std::integer_sequence<int, i...>) {
    ((out[i] = polynomialElementOver<V, i>(tt, p)), ...);
}

template <ResidualVector V>
void polynomialElementsOver(const TemperatureTerms& tt, const FirstOrder* p, FirstOrder* out) {
    polynomialElementsOf<V>(tt, p, out, std::make_integer_sequence<int, kPolynomialTerms>{});
}

// t.
void residualTermsOver(const TemperatureTerms& tt, const DensityForms& d, FirstOrder* out) {
    polynomialElementsOver<ResidualVector::value>(tt, d.p, out);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr(d.sigma[x.series] * d.E, tt, x.trPower);
    }
}

constexpr int kOddPowers = (kMaxSeriesDeltaPower + 1) / 2;

// t' by delta.
void residualTermsDDeltaOver(const TemperatureTerms& tt, const DensityForms& d, FirstOrder* out) {
    polynomialElementsOver<ResidualVector::dDelta>(tt, d.p, out);
    const double g2 = seriesCoefficients().twoGamma;
    FirstOrder byPower[kDeltaPowers];
    for (int k = 0; k < kOddPowers; ++k) {
        const int n = 2 * k + 1;
        byPower[n] = double(n) * d.p[n - 1] - g2 * d.p[n + 1];
    }
    FirstOrder sums[kSeriesFactors];
    for (int s = 0; s < kSeriesFactors; ++s) sums[s] = seriesSum(s, byPower);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = d.eOverTr[x.trPower] * sums[x.series];
    }
}

// tTr by Tr.
void residualTermsDTrOver(const TemperatureTerms& tt, const DensityForms& d, FirstOrder* out) {
    polynomialElementsOver<ResidualVector::dTr>(tt, d.p, out);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr(double(-x.trPower) * d.sigma[x.series] * d.E, tt, x.trPower + 1);
    }
}

// dot(a, x, n): from 0.0, in index order.
FirstOrder dotOver(const double* a, const FirstOrder* x, int n) {
    FirstOrder s = constantOf(0.0);
    for (int i = 0; i < n; ++i) s = plusProduct(s, a[i], x[i]);
    return s;
}

// The state at T over [vLo, vHi]: the values of T alone as doubles, delta
// and v as FirstOrder forms in the position t of delta in its interval.
struct StateOver {
    TemperatureTerms tt;
    DensityForms d;
    FirstOrder v;
    FirstOrder lnDelta;
    double lnTr;
    bool usable;
};

// v as a function of the same t as delta: delta = fl(vc / v) = c + s t gives
// v = vc (1 + e) / (c + s t), |e| <= u, = q (1 - (s / c) t + R) + ..., q = vc / c,
// |R| <= (s / c)^2 / (1 - s / c). The centre is the double vm (a point
// volume itself), the distance of q from it part of the rest.
FirstOrder volumeOver(double vm, const FirstOrder& delta) {
    using namespace first_order;
    const double c = delta.x0;
    const double sigma = up(delta.x1 / c);
    if (!(delta.xr == 0 && sigma <= 0.5)) return nanFirstOrder();
    const double q = g_fluidData.vc / c;
    const double rest = std::fabs(q - vm) + q * (sigma * sigma / (1 - sigma) + 8 * kU);
    return {vm, -(q * (delta.x1 / c)), up(rest)};
}

void stateOverOf(double T, double vLo, double vHi, StateOver& s) {
    s.usable = vLo > 0 && vLo <= vHi && std::isfinite(vHi) && std::isfinite(T);
    if (!s.usable) return;
    temperatureTermsOf(reducedTemperatureOf(T), s.tt);
    const double vc = g_fluidData.vc;
    const FirstOrder delta = inputOver(vc / vHi, vc / vLo);
    densityFormsOf(s.tt, delta, s.d);
    s.v = volumeOver(vLo + (vHi - vLo) * 0.5, delta);
    s.lnDelta = logOf(s.d.delta);
    s.lnTr = maths::log(s.tt.Tr);
    s.usable = positive(s.v) && std::isfinite(s.lnDelta.xr);
}

// entropyFrom.
FirstOrder entropyFromOver(const StateOver& s, FirstOrder dotT, const FirstOrder* tTr, const double* ID) {
    const FirstOrder x = (dotOver(coefResidual(), tTr, kResidualTerms) * s.tt.Tr + dotT) * s.d.delta;
    const FirstOrder y = dot(coefIdeal(), ID, kIdealTerms) + s.lnDelta;
    return -((x + y) * g_fluidData.Rj);
}

}  // namespace

FirstOrder entropyOver(double T, double vLo, double vHi) {
    StateOver s;
    stateOverOf(T, vLo, vHi, s);
    if (!s.usable) return nanFirstOrder();
    double ID[kIdealTerms];
    idealTermsDTrOf(s.tt, s.lnTr, ID);
    FirstOrder t[kResidualTerms], tTr[kResidualTerms];
    residualTermsOver(s.tt, s.d, t);
    residualTermsDTrOver(s.tt, s.d, tTr);
    const FirstOrder dotT = dotOver(coefResidual(), t, kResidualTerms);
    return entropyFromOver(s, dotT, tTr, ID);
}

FirstOrder enthalpyOver(double T, double vLo, double vHi) {
    StateOver s;
    stateOverOf(T, vLo, vHi, s);
    if (!s.usable) return nanFirstOrder();
    double I[kIdealTerms], ID[kIdealTerms];
    idealTermsOf(s.tt, s.lnTr, I);
    idealTermsDTrOf(s.tt, s.lnTr, ID);
    FirstOrder t[kResidualTerms], tD[kResidualTerms], tTr[kResidualTerms];
    residualTermsOver(s.tt, s.d, t);
    residualTermsDDeltaOver(s.tt, s.d, tD);
    residualTermsDTrOver(s.tt, s.d, tTr);
    const FirstOrder dotT = dotOver(coefResidual(), t, kResidualTerms);
    const FirstOrder S = entropyFromOver(s, dotT, tTr, ID);
    // compressibilityOfTerms.
    const FirstOrder delta = s.d.delta;
    FirstOrder w[kResidualTerms];
    for (int i = 0; i < kResidualTerms; ++i) w[i] = (delta * tD[i] + t[i]) * delta;
    const FirstOrder Z = dotOver(coefResidual(), w, kResidualTerms) + 1.0;
    // helmholtzFrom.
    const double Tr = s.tt.Tr;
    const FirstOrder a = dotT * delta;
    const FirstOrder b = (a + s.lnDelta) * Tr;
    const FirstOrder c = b + dot(coefIdeal(), I, kIdealTerms);
    const FirstOrder A = (g_fluidData.Rj * g_modelState.TcR) * c;
    // gibbsFrom: P = Z R (T + 459.67) / v / 144.
    const FirstOrder P = Z * g_modelState.R * (T + 459.67) / s.v / 144.0;
    const FirstOrder G = A + P * s.v * 144.0 / 778.1692623;
    return G + S * (T + 459.67);
}

Interval isobarPropertyOver(IsobarProperty property, double T, double vLo, double vHi) {
    const FirstOrder x =
        property == IsobarProperty::enthalpy ? enthalpyOver(T, vLo, vHi) : entropyOver(T, vLo, vHi);
    const Interval b = boundsOf(x);
    if (std::isfinite(b.lo) && std::isfinite(b.hi)) return b;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}
