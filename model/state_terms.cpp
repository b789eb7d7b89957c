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
// factor (numeratorOf), divided by the divisor, then by Tr once for each
// negative power (the element's divisions, divisionsOf).
template <ResidualVector V, int i>
QV_UNFOLD double numeratorOf(const TemperatureTerms& tt, const double* p) {
    constexpr PolynomialElement e = polynomialElement(V, kPolynomialTerm[i]);
    constexpr int c = e.factor < 0 ? -e.factor : e.factor;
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
    return x;
}

// The divisions that finish an element: by an integer divisor (1: none),
// then by Tr trDivisions times, each continuing the quotient before.
struct Divisions {
    int divisor;
    int trDivisions;
};

constexpr bool isHalfPower(const PolynomialElement& e) { return e.trHalves == 1 || e.trHalves == -1; }

constexpr Divisions divisionsOf(const PolynomialElement& e) {
    return {e.divisor, e.trHalves < 0 ? -e.trHalves / 2 : 0};
}

template <ResidualVector V, int i>
QV_UNFOLD double polynomialElementOf(const TemperatureTerms& tt, const double* p) {
    constexpr PolynomialElement e = polynomialElement(V, kPolynomialTerm[i]);
    if constexpr (e.factor == 0) {
        return 0;
    } else if constexpr (e.trHalves == 1) {
        return tt.sqrtTr;
    } else if constexpr (e.trHalves == -1) {
        return 0.5 / tt.sqrtTr;
    } else {
        double x = numeratorOf<V, i>(tt, p);
        constexpr Divisions q = divisionsOf(e);
        if constexpr (q.divisor != 1) x = x / q.divisor;
        return dividedByTr<q.trDivisions>(x, tt.Tr);
    }
}

// The elements of a vector that end in divisions, and their divisions: the
// polynomial elements formed per state (not read from the temperature's
// table, not 0, not a half power), and for t and tTr the exponential
// elements, sigma E / Tr^q and -q sigma E / Tr^(q+1). Their divisions are
// independent of one another; the divider takes two at once (one packed
// division of two doubles, each lane rounded as the scalar division), so
// they are formed in pairs: the longest chains first, those with an integer
// divisor before those without, a lane with nothing left dividing by 1.0
// (exact). Elements with the same numerator and divisor differ only in how
// often they divide by Tr: the one with the fewest divisions is formed
// first, and the others continue from its quotient (x / Tr / Tr is
// (x / Tr) / Tr) in a second round. Each element's own divisions, their
// operands and their order are those of its scalar form.
struct DividedElement {
    int index;  // into the vector
    int from;   // the element whose quotient this one continues, or -1: its own numerator
    Divisions divisions;
};

struct DividedElements {
    int count;
    DividedElement element[kResidualTerms];
};

// What fixes an element's numerator: equal keys, equal numerators.
struct NumeratorKey {
    int factor, deltaPower, trTimes, series, trPower;
    constexpr bool operator==(const NumeratorKey&) const = default;
};

constexpr DividedElements dividedElementsOf(ResidualVector v) {
    DividedElements all{};
    NumeratorKey keys[kResidualTerms] = {};
    for (int i = 0; i < kPolynomialTerms; ++i) {
        const PolynomialElement e = polynomialElement(v, kPolynomialTerm[i]);
        if (isTrOnlyElement(v, i) || e.factor == 0 || isHalfPower(e)) continue;
        const Divisions q = divisionsOf(e);
        if (q.divisor == 1 && q.trDivisions == 0) continue;
        keys[all.count] = {e.factor, e.deltaPower, e.trHalves == 2 ? 1 : 0, -1, 0};
        all.element[all.count++] = {i, -1, q};
    }
    if (v == ResidualVector::value || v == ResidualVector::dTr) {
        for (int e = 0; e < kExponentialTerms; ++e) {
            const ExponentialTerm x = kExponentialTerm[e];
            // t: sigma E, one numerator per series; tTr: -q sigma E, per (series, q).
            keys[all.count] = {0, 0, 0, x.series, v == ResidualVector::dTr ? x.trPower : 0};
            all.element[all.count++] = {kPolynomialTerms + e, -1, {1, x.trPower + (v == ResidualVector::dTr ? 1 : 0)}};
        }
    }
    // The first of the fewest divisions by Tr among equal numerators and
    // divisors is the base; the others continue from it.
    for (int a = 0; a < all.count; ++a) {
        int base = a;
        for (int b = 0; b < all.count; ++b) {
            const DividedElement& x = all.element[b];
            const DividedElement& y = all.element[base];
            if (keys[b] == keys[a] && x.divisions.divisor == all.element[a].divisions.divisor &&
                x.divisions.trDivisions < y.divisions.trDivisions)
                base = b;
        }
        if (base != a) {
            const DividedElement& y = all.element[base];
            all.element[a].from = y.index;
            all.element[a].divisions = {1, all.element[a].divisions.trDivisions - y.divisions.trDivisions};
        }
    }
    // Bases first, then the continuations; within each, more divisions by
    // Tr first, then an integer divisor (a stable insertion sort).
    auto key = [](const DividedElement& d) {
        return (d.from < 0 ? 1000 : 0) + 2 * d.divisions.trDivisions + (d.divisions.divisor != 1);
    };
    for (int a = 1; a < all.count; ++a) {
        const DividedElement x = all.element[a];
        int b = a;
        for (; b > 0 && key(all.element[b - 1]) < key(x); --b) all.element[b] = all.element[b - 1];
        all.element[b] = x;
    }
    return all;
}

template <ResidualVector V>
inline constexpr DividedElements kDividedElements = dividedElementsOf(V);

// The bases (continuations: false) or the continuations of kDividedElements<V>.
template <ResidualVector V, bool continuations>
constexpr DividedElements roundOf() {
    DividedElements r{};
    for (int k = 0; k < kDividedElements<V>.count; ++k)
        if ((kDividedElements<V>.element[k].from >= 0) == continuations)
            r.element[r.count++] = kDividedElements<V>.element[k];
    return r;
}

using DoublePair = double __attribute__((vector_size(16)));

// The divisions of one round, two elements at a time, on the values in out.
template <ResidualVector V, bool continuations>
QV_UNFOLD void divideRound(double* __restrict out, double Tr) {
    constexpr DividedElements s = roundOf<V, continuations>();
    forEach<(s.count + 1) / 2>([&](auto k) {
        constexpr DividedElement a = s.element[2 * k];
        constexpr bool paired = 2 * k + 1 < s.count;
        constexpr DividedElement b = paired ? s.element[2 * k + 1] : DividedElement{a.index, -1, {1, 0}};
        DoublePair x = {out[a.index], paired ? out[b.index] : 1.0};
        if constexpr (a.divisions.divisor != 1 || b.divisions.divisor != 1)
            x = x / DoublePair{static_cast<double>(a.divisions.divisor), static_cast<double>(b.divisions.divisor)};
        constexpr int qa = a.divisions.trDivisions, qb = b.divisions.trDivisions;
        forEach<(qa > qb ? qa : qb)>([&](auto j) { x = x / DoublePair{j < qa ? Tr : 1.0, j < qb ? Tr : 1.0}; });
        out[a.index] = x[0];
        if constexpr (paired) out[b.index] = x[1];
    });
}

// Finishes the elements of kDividedElements<V>, whose numerators are in out.
template <ResidualVector V>
QV_UNFOLD void divideInPairs(double* __restrict out, double Tr) {
    divideRound<V, false>(out, Tr);
    constexpr DividedElements c = roundOf<V, true>();
    forEach<c.count>([&](auto k) { out[c.element[k].index] = out[c.element[k].from]; });
    divideRound<V, true>(out, Tr);
}

template <ResidualVector V, int i>
constexpr bool isDividedElement() {
    constexpr DividedElements s = kDividedElements<V>;
    for (int k = 0; k < s.count; ++k)
        if (s.element[k].index == i) return true;
    return false;
}

// The element as the vector functions read it: the values of Tr alone from
// the temperature's table; a divided element's numerator, its divisions to
// follow (divideInPairs).
template <ResidualVector V, int i>
QV_UNFOLD double polynomialElementAt(const TemperatureTerms& tt, const double* p) {
    if constexpr (isTrOnlyElement(V, i)) {
        return tt.trOnly[trOnlySlot(V, i)];
    } else if constexpr (isDividedElement<V, i>()) {
        return numeratorOf<V, i>(tt, p);
    } else {
        return polynomialElementOf<V, i>(tt, p);
    }
}

// The polynomial elements of V, those ending in divisions as numerators.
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

double densityFactorOf(double delta) { return maths::exp(-(seriesCoefficients().gamma * delta * delta)); }

void densityTermsOf(const TemperatureTerms& tt, double delta, DensityTerms& out) {
    densityTermsWithFactorOf(tt, delta, densityFactorOf(delta), out);
}

void densityTermsWithFactorOf(const TemperatureTerms& tt, double delta, double E, DensityTerms& out) {
    const double Tr = tt.Tr;
    const SeriesCoefficients& sc = seriesCoefficients();
    double* p = out.p;
    out.delta = delta;
    p[0] = 1.0;
    for (int n = 1; n < kDeltaPowers; ++n) p[n] = p[n - 1] * delta;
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
    const double E = d.E;
    forEach<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = d.sigma[x.series] * E;
    });
    divideInPairs<ResidualVector::value>(out, tt.Tr);
}

void residualTermsDDeltaOf(const TemperatureTerms& tt, const DensityTerms& d, double* __restrict out) {
    QV_COUNT(residualTermsDDelta, 1);
    polynomialElements<ResidualVector::dDelta>(tt, d.p, out);
    divideInPairs<ResidualVector::dDelta>(out, tt.Tr);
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
    divideInPairs<ResidualVector::dDelta2>(out, tt.Tr);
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
    const double E = d.E;
    forEach<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = -x.trPower * d.sigma[x.series] * E;
    });
    divideInPairs<ResidualVector::dTr>(out, tt.Tr);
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

namespace {

// Elements i and i + 1 of x; past the last element, 0.0.
QV_UNFOLD DoublePair pairOf(const double* x, int i) { return DoublePair{x[i], i + 1 < kResidualTerms ? x[i + 1] : 0.0}; }

// dot(coefResidual, x) for the x that formPair gives two elements at a time:
// the elements and their products with the coefficients are independent and
// formed two at a time (each lane rounded as the scalar operation); the sum
// adds the products one by one in index order from 0.0, as dot does.
template <class FormPair>
QV_UNFOLD double coefficientDotOfPairs(FormPair formPair) {
    const double* c = coefResidual();
    double s = 0.0;
    forEach<(kResidualTerms + 1) / 2>([&](auto k) {
        constexpr int i = 2 * k;
        const DoublePair p = pairOf(c, i) * formPair(i);
        s = s + p[0];
        if constexpr (i + 1 < kResidualTerms) s = s + p[1];
    });
    return s;
}

}  // namespace

double compressibilityOfTerms(double delta, const double t[kResidualTerms], const double tD[kResidualTerms]) {
    const DoublePair d = {delta, delta};
    // w_i = (delta t'_i + t_i) delta
    return coefficientDotOfPairs([&](int i) { return (d * pairOf(tD, i) + pairOf(t, i)) * d; }) + 1.0;
}

double slopeSumOfTerms(double delta, const double t[kResidualTerms], const double tD[kResidualTerms],
                       const double tDD[kResidualTerms]) {
    const DoublePair d = {delta, delta};
    const DoublePair three = {3.0, 3.0};
    // u_i = ((delta t''_i + 3 t'_i) delta + t_i) delta
    return coefficientDotOfPairs(
        [&](int i) { return ((d * pairOf(tDD, i) + three * pairOf(tD, i)) * d + pairOf(t, i)) * d; });
}
