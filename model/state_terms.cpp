// Each element is evaluated from its entry in model/term_structure.h by the
// rule written beside it; the templates below unfold the tables at compile
// time, so every element is the same straight-line code it would be if it
// were spelled out, and a changed entry changes the code that evaluates it.
// powi(delta, n) is read from the table p, which forms delta^n by the same
// products from 1.0.
#include "model/state_terms.h"

#include <cmath>
#include <utility>

#include "model/evaluation_counts.h"
#include "model/fluid_data.h"
#include "model/maths.h"

// The helpers below are unfolded into the code that uses them.
#define QV_UNFOLD [[gnu::always_inline]] inline

namespace {

template <typename F, int... i>
QV_UNFOLD void forEachOf(F& f, std::integer_sequence<int, i...>) {
    (f(std::integral_constant<int, i>{}), ...);
}

// f(std::integral_constant<int, i>) for i = 0..n-1, in order.
template <int n, typename F>
QV_UNFOLD void forEach(F&& f) {
    forEachOf(f, std::make_integer_sequence<int, n>{});
}

// x / Tr / ... / Tr, q divisions.
template <int q>
QV_UNFOLD double dividedByTr(double x, double Tr) {
    if constexpr (q <= 0) {
        return x;
    } else {
        return dividedByTr<q - 1>(x / Tr, Tr);
    }
}

// x to the power n as powi forms it, by products from 1.0.
template <int n>
QV_UNFOLD double productPower(double x) {
    if constexpr (n == 0) {
        return 1.0;
    } else {
        return productPower<n - 1>(x) * x;
    }
}

// powi(Tr, n) from the values of Tr alone.
template <int n>
QV_UNFOLD double trPower(const TemperatureTerms& tt) {
    static_assert(n >= -2, "powers of Tr below -2 are not formed");
    if constexpr (n == -2) {
        return tt.invTr2;
    } else if constexpr (n == -1) {
        return tt.invTr;
    } else if constexpr (n == 0) {
        return 1.0;
    } else {
        return productPower<n>(tt.Tr);
    }
}

// Element i of vector V of a polynomial term, from its PolynomialElement:
// sqrt(Tr) and 0.5 / sqrt(Tr) for the half powers; otherwise the factor
// times Tr (for Tr^1) times powi(delta, deltaPower), negated for a negative
// factor, divided by the divisor, then by Tr once for each negative power.
template <ResidualVector V, int i>
QV_UNFOLD double polynomialElementOf(const TemperatureTerms& tt, const double* p) {
    constexpr PolynomialElement e = polynomialElement(V, kPolynomialTerm[i]);
    constexpr int c = e.factor < 0 ? -e.factor : e.factor;
    if constexpr (e.factor == 0) {
        return 0;
    } else if constexpr (e.trHalves == 1) {
        return tt.sqrtTr;
    } else if constexpr (e.trHalves == -1) {
        return 0.5 / tt.sqrtTr;
    } else {
        static_assert(e.trHalves == 2 || e.trHalves == 0 || e.trHalves <= -2, "unsupported power of Tr");
        double x;
        if constexpr (e.trHalves == 2) {
            if constexpr (c == 1) {
                x = tt.Tr;
            } else {
                x = c * tt.Tr;
            }
            if constexpr (e.deltaPower > 0) x = x * p[e.deltaPower];
        } else if constexpr (e.deltaPower == 0) {
            x = c;
        } else if constexpr (c == 1) {
            x = p[e.deltaPower];
        } else {
            x = c * p[e.deltaPower];
        }
        if constexpr (e.factor < 0) x = -x;
        if constexpr (e.divisor != 1) x = x / e.divisor;
        return dividedByTr<-e.trHalves / 2>(x, tt.Tr);
    }
}

// The element as the vector functions read it: the values of Tr alone from
// the temperature's table.
template <ResidualVector V, int i>
QV_UNFOLD double polynomialElementAt(const TemperatureTerms& tt, const double* p) {
    if constexpr (isTrOnlyElement(V, i)) {
        return tt.trOnly[trOnlySlot(V, i)];
    } else {
        return polynomialElementOf<V, i>(tt, p);
    }
}

template <ResidualVector V>
QV_UNFOLD void polynomialElements(const TemperatureTerms& tt, const double* p, double* __restrict out) {
    forEach<kPolynomialTerms>([&](auto i) { out[i] = polynomialElementAt<V, i>(tt, p); });
}

// a = powi(gamma, g) / d for every term of every series factor: (g * g) / 12,
// and so on.
SeriesCoefficients makeSeriesCoefficients() {
    SeriesCoefficients c = {};
    const double g = g_fluidData.gamma;
    c.gamma = g;
    c.twoGamma = 2 * g;
    forEach<kSeriesFactors>([&](auto s) {
        forEach<kSeriesFactor[s].count>([&](auto j) {
            constexpr SeriesTerm term = kSeriesFactor[s].term[j];
            c.a[s][j] = productPower<term.gammaPower>(g) / term.divisor;
        });
    });
    return c;
}

// Sum over the terms a delta^n of series factor s of a * valueAt(n), added in
// the order of the terms, starting from the first.
template <int s, typename ValueAt>
QV_UNFOLD double seriesSum(const SeriesCoefficients& sc, ValueAt&& valueAt) {
    constexpr SeriesFactor f = kSeriesFactor[s];
    double sum = sc.a[s][0] * valueAt(std::integral_constant<int, f.term[0].deltaPower>{});
    forEach<f.count - 1>([&](auto k) {
        constexpr int j = k + 1;
        sum = sum + sc.a[s][j] * valueAt(std::integral_constant<int, f.term[j].deltaPower>{});
    });
    return sum;
}

// Elements 19..28 of t' and t'': E / Tr^q times the series sum of the values
// given per odd power n (perPower[(n - 1) / 2]).
QV_UNFOLD void exponentialDerivativeTerms(const SeriesCoefficients& sc, const DensityTerms& d, const double* perPower,
                                          double* __restrict out) {
    double sums[kSeriesFactors];
    forEach<kSeriesFactors>([&](auto s) {
        sums[s] = seriesSum<s>(sc, [&](auto n) { return perPower[(n - 1) / 2]; });
    });
    forEach<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = d.eOverTr[x.trPower] * sums[x.series];
    });
}

constexpr int kOddPowers = (kMaxSeriesDeltaPower + 1) / 2;  // n = 1, 3, ..., 9

// The least power of Tr that divides an exponential term.
constexpr int minExpTrPower() {
    int q = kMaxExpTrPower;
    for (const ExponentialTerm& e : kExponentialTerm) q = e.trPower < q ? e.trPower : q;
    return q;
}
constexpr int kMinExpTrPower = minExpTrPower();

}  // namespace

const SeriesCoefficients& seriesCoefficients() {
    static const SeriesCoefficients c = makeSeriesCoefficients();
    return c;
}

void temperatureTermsOf(double Tr, TemperatureTerms& out) {
    out.Tr = Tr;
    out.sqrtTr = std::sqrt(Tr);
    out.invTr = 1.0 / Tr;
    out.invTr2 = 1.0 / Tr / Tr;
    const double* noPowers = nullptr;  // the elements of Tr alone read no power of delta
    forEach<kPolynomialTerms>([&](auto i) {
        if constexpr (isTrOnlyElement(ResidualVector::value, i))
            out.trOnly[trOnlySlot(ResidualVector::value, i)] =
                polynomialElementOf<ResidualVector::value, i>(out, noPowers);
        if constexpr (isTrOnlyElement(ResidualVector::dDelta, i))
            out.trOnly[trOnlySlot(ResidualVector::dDelta, i)] =
                polynomialElementOf<ResidualVector::dDelta, i>(out, noPowers);
        if constexpr (isTrOnlyElement(ResidualVector::dDelta2, i))
            out.trOnly[trOnlySlot(ResidualVector::dDelta2, i)] =
                polynomialElementOf<ResidualVector::dDelta2, i>(out, noPowers);
    });
}

void densityTermsOf(const TemperatureTerms& tt, double delta, DensityTerms& out) {
    const double Tr = tt.Tr;
    const SeriesCoefficients& sc = seriesCoefficients();
    double* p = out.p;
    out.delta = delta;
    p[0] = 1.0;
    for (int n = 1; n < kDeltaPowers; ++n) p[n] = p[n - 1] * delta;
    const double E = maths::exp(-(sc.gamma * delta * delta));
    out.E = E;
    // E / Tr / ... / Tr for the powers q the exponential terms divide by,
    // each quotient continuing the one before.
    const double e = dividedByTr<kMinExpTrPower>(E, Tr);
    out.eOverTr[kMinExpTrPower] = e;
    forEach<kMaxExpTrPower - kMinExpTrPower>([&](auto k) {
        constexpr int q = kMinExpTrPower + k + 1;
        out.eOverTr[q] = out.eOverTr[q - 1] / Tr;
    });
    // sigma_s = sum a delta^n over the terms of the factor, in order.
    forEach<kSeriesFactors>([&](auto s) { out.sigma[s] = seriesSum<s>(sc, [&](auto n) { return p[n]; }); });
}

void residualTermsOf(const TemperatureTerms& tt, const DensityTerms& d, double* __restrict out) {
    QV_COUNT(residualTerms, 1);
    polynomialElements<ResidualVector::value>(tt, d.p, out);
    // t_i = sigma E / Tr^q: (sigma * E) / Tr / ... / Tr.
    const double Tr = tt.Tr;
    const double E = d.E;
    forEach<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr<x.trPower>(d.sigma[x.series] * E, Tr);
    });
}

void residualTermsDDeltaOf(const TemperatureTerms& tt, const DensityTerms& d, double* __restrict out) {
    QV_COUNT(residualTermsDDelta, 1);
    polynomialElements<ResidualVector::dDelta>(tt, d.p, out);
    // Per odd power n: n powi(delta, n - 1) - (2 gamma) powi(delta, n + 1).
    const double* p = d.p;
    const SeriesCoefficients& sc = seriesCoefficients();
    const double g2 = sc.twoGamma;
    double perPower[kOddPowers];
    forEach<kOddPowers>([&](auto k) {
        constexpr int n = 2 * k + 1;
        perPower[k] = n * p[n - 1] - g2 * p[n + 1];
    });
    // t'_i = E / Tr^q * sum a (n delta^(n-1) - 2 gamma delta^(n+1))
    exponentialDerivativeTerms(sc, d, perPower, out);
}

void residualTermsDDelta2Of(const TemperatureTerms& tt, const DensityTerms& d, double* __restrict out) {
    QV_COUNT(residualTermsDDelta2, 1);
    polynomialElements<ResidualVector::dDelta2>(tt, d.p, out);
    // powExpDDelta2(delta, n) per odd power n:
    // ((n-1) delta^(n-2) - 2 gamma delta^n) n - 2 gamma ((n+1) delta^n - 2 gamma delta^(n+2)),
    // with delta^-1 = powi(delta, -1) = 1.0 / delta.
    const double* p = d.p;
    const SeriesCoefficients& sc = seriesCoefficients();
    const double g2 = sc.twoGamma;
    double perPower[kOddPowers];
    forEach<kOddPowers>([&](auto k) {
        constexpr int n = 2 * k + 1;
        double below;  // powi(delta, n - 2)
        if constexpr (n == 1) {
            below = 1.0 / d.delta;
        } else {
            below = p[n - 2];
        }
        perPower[k] = ((n - 1) * below - g2 * p[n]) * n - g2 * ((n + 1) * p[n] - g2 * p[n + 2]);
    });
    // t''_i = E / Tr^q * sum a powExpDDelta2(delta, n)
    exponentialDerivativeTerms(sc, d, perPower, out);
}

void residualTermsDTrOf(const TemperatureTerms& tt, const DensityTerms& d, double* __restrict out) {
    QV_COUNT(residualTermsDTr, 1);
    polynomialElements<ResidualVector::dTr>(tt, d.p, out);
    // tTr_i = -q sigma E / Tr^(q+1): ((-q * sigma) * E) / Tr / ... / Tr.
    const double Tr = tt.Tr;
    const double E = d.E;
    forEach<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr<x.trPower + 1>(-x.trPower * d.sigma[x.series] * E, Tr);
    });
}

// I_j: powi(Tr, m), ln Tr, or Tr * ln Tr.
void idealTermsOf(const TemperatureTerms& tt, double lnTr, double* __restrict out) {
    forEach<kIdealTerms>([&](auto j) {
        constexpr IdealTerm term = kIdealTerm[j];
        if constexpr (term.kind == IdealKind::power) {
            out[j] = trPower<term.power>(tt);
        } else if constexpr (term.kind == IdealKind::logTr) {
            out[j] = lnTr;
        } else {
            out[j] = tt.Tr * lnTr;
        }
    });
}

// dI_j/dTr: m * powi(Tr, m - 1), 1.0 / Tr, or ln Tr + 1.
void idealTermsDTrOf(const TemperatureTerms& tt, double lnTr, double* __restrict out) {
    forEach<kIdealTerms>([&](auto j) {
        constexpr IdealTerm term = kIdealTerm[j];
        if constexpr (term.kind == IdealKind::power) {
            out[j] = term.power * trPower<term.power - 1>(tt);
        } else if constexpr (term.kind == IdealKind::logTr) {
            out[j] = tt.invTr;
        } else {
            out[j] = lnTr + 1;
        }
    });
}

double compressibilityOfTerms(double delta, const double t[kResidualTerms], const double tD[kResidualTerms]) {
    double w[kResidualTerms];
    for (int i = 0; i < kResidualTerms; ++i) w[i] = (delta * tD[i] + t[i]) * delta;
    return dot(coefResidual(), w, kResidualTerms) + 1.0;
}

double slopeSumOfTerms(double delta, const double t[kResidualTerms], const double tD[kResidualTerms],
                       const double tDD[kResidualTerms]) {
    double u[kResidualTerms];
    for (int i = 0; i < kResidualTerms; ++i) u[i] = ((delta * tDD[i] + 3 * tD[i]) * delta + t[i]) * delta;
    return dot(coefResidual(), u, kResidualTerms);
}
