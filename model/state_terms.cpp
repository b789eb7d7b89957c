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
#include "model/packed_divisions.h"
#include "model/vector_variants.h"

// The helpers below are unfolded into the code that uses them, and so are
// the lambdas marked QV_UNFOLD_LAMBDA (a call out of the code compiled for
// AVX would run the SSE2 encoding).
#define QV_UNFOLD [[gnu::always_inline]] inline
#define QV_UNFOLD_LAMBDA __attribute__((always_inline))

// Z, and tTr from t, have variants compiled for processors with AVX,
// chosen at run time, in the builds that have them
// (model/vector_variants.h): the same two-lane operations in their VEX
// encoding, which spares the register copies of the SSE2 encoding. (Four
// divisions to an instruction measured slower: the divider takes a
// four-lane division in the time of two two-lane ones.) They keep to
// 128-bit vectors: a 256-bit register that the vectoriser leaves with its
// upper half set makes the SSE2 code called from them (exp) several times
// slower.
#if defined(QV_VECTOR_VARIANTS)
#if defined(__clang__)
// (clang, which builds the fuzzing harnesses, takes no vector width in the
// attribute.)
#define QV_AVX_TARGET gnu::target("avx")
#else
#define QV_AVX_TARGET gnu::target("avx,prefer-vector-width=128")
#endif
#endif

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

// A divisor that is a power of two: dividing by it is multiplying by its
// reciprocal, exactly (both round the same real number), and the divider is
// left free.
constexpr bool isPowerOfTwo(int d) { return d > 1 && (d & (d - 1)) == 0; }

// x / d for an integer divisor d, as a product where that is exact.
// (A constant x over d is folded by the compiler.)
template <int d>
QV_UNFOLD double dividedByInteger(double x) {
    if constexpr (d == 1) {
        return x;
    } else if constexpr (isPowerOfTwo(d)) {
        return x * (1.0 / d);
    } else {
        return x / d;
    }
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
        constexpr Divisions q = divisionsOf(e);
        return dividedByTr<q.trDivisions>(dividedByInteger<q.divisor>(numeratorOf<V, i>(tt, p)), tt.Tr);
    }
}

using packed_divisions::NumeratorKey;
using packed_divisions::Pending;
using packed_divisions::Plan;
using packed_divisions::DoublePair;

// The divisions of a polynomial element as the packed divisions take them:
// a divisor that is a power of two, or that divides a constant numerator
// (folded by the compiler, correctly rounded as at run time), goes into the
// numerator (dividedByInteger); the rest stays.
constexpr Pending pendingOf(int index, const PolynomialElement& e) {
    const Divisions q = divisionsOf(e);
    const bool constantNumerator = e.deltaPower == 0 && e.trHalves != 2;
    const int scale = isPowerOfTwo(q.divisor) || constantNumerator ? q.divisor : 1;
    return {index, {e.factor, e.deltaPower, e.trHalves == 2 ? 1 : 0, -1, 0, scale}, q.divisor / scale, q.trDivisions};
}

constexpr bool hasDivisions(const Pending& p) { return p.divisor != 1 || p.trDivisions != 0; }

// The polynomial elements of v that end in divisions, at all[n], all[n +
// 1], ..., numbered from `first` on; returns the new n.
constexpr int polynomialPendingOf(ResidualVector v, Pending* all, int n, int first = 0) {
    for (int i = 0; i < kPolynomialTerms; ++i) {
        const PolynomialElement e = polynomialElement(v, kPolynomialTerm[i]);
        if (isTrOnlyElement(v, i) || e.factor == 0 || isHalfPower(e)) continue;
        Pending p = pendingOf(i, e);
        p.index += first;
        if (hasDivisions(p)) all[n++] = p;
    }
    return n;
}

// The elements of a vector that end in divisions (packed_divisions.h): the
// polynomial elements formed per state (not read from the temperature's
// table, not 0, not a half power), and for t and tTr the exponential
// elements, sigma E / Tr^q and -q sigma E / Tr^(q+1) (one numerator per
// series, and for tTr per q).
constexpr Plan divisionPlanOf(ResidualVector v, bool withExponentials = true) {
    Pending all[kResidualTerms] = {};
    int n = polynomialPendingOf(v, all, 0);
    if (withExponentials && (v == ResidualVector::value || v == ResidualVector::dTr)) {
        for (int e = 0; e < kExponentialTerms; ++e) {
            const ExponentialTerm x = kExponentialTerm[e];
            const bool dTr = v == ResidualVector::dTr;
            all[n++] = {kPolynomialTerms + e, {0, 0, 0, x.series, dTr ? x.trPower : 0, 1}, 1, x.trPower + (dTr ? 1 : 0)};
        }
    }
    return packed_divisions::planOf(all, n);
}

template <ResidualVector V>
inline constexpr Plan kDivisionPlan = divisionPlanOf(V);

template <ResidualVector V, int i>
constexpr bool isDividedElement() {
    for (int k = 0; k < kDivisionPlan<V>.count; ++k)
        if (kDivisionPlan<V>.value[k].index == i) return true;
    return false;
}

// Finishes the elements of kDivisionPlan<V>, whose numerators are in out.
template <ResidualVector V>
QV_UNFOLD void divideInPairs(double* __restrict out, double Tr) {
    packed_divisions::divideAsPlanned<kDivisionPlan<V>>(out, Tr);
}

// The element as the vector functions read it: the values of Tr alone from
// the temperature's table; a divided element's numerator (with a divisor
// that is a power of two applied), its divisions to follow (divideInPairs).
template <ResidualVector V, int i>
QV_UNFOLD double polynomialElementAt(const TemperatureTerms& tt, const double* p) {
    if constexpr (isTrOnlyElement(V, i)) {
        return tt.trOnly[trOnlySlot(V, i)];
    } else if constexpr (isDividedElement<V, i>()) {
        constexpr PolynomialElement e = polynomialElement(V, kPolynomialTerm[i]);
        constexpr int scale = pendingOf(i, e).key.f;
        return dividedByInteger<scale>(numeratorOf<V, i>(tt, p));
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
    forEach<kSeriesFactors>([&](auto s) QV_UNFOLD_LAMBDA {
        sums[s] = seriesSum<s>(sc, [&](auto n) QV_UNFOLD_LAMBDA { return perPower[(n - 1) / 2]; });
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

// The values of Tr alone, side by side: 1.0 / Tr, 1.0 / Tr / Tr, then the
// elements numbered by trOnlySlot.
constexpr int kInvTr = 0;
constexpr int kInvTr2 = 1;
constexpr int kTrOnlyFirst = 2;
constexpr int kTemperatureValues = kTrOnlyFirst + kTrOnlyElements;

// The values of Tr alone that the state functions read: every one; or,
// for Z alone, the elements of t and t' (not 1.0 / Tr, 1.0 / Tr / Tr nor
// those of t'', which stay unformed). A value has the same bits in either
// plan: its own numerator, divisor and divisions by Tr, whether it
// continues another value's quotient or forms its own.
constexpr Plan temperaturePlanOf(bool compressibilityOnly) {
    Pending all[kTemperatureValues] = {};
    int n = 0;
    const NumeratorKey one = {1, 0, 0, -1, 0, 1};  // the numerator 1, as a polynomial element's key writes it
    if (!compressibilityOnly) {
        all[n++] = {kInvTr, one, 1, 1};
        all[n++] = {kInvTr2, one, 1, 2};
    }
    for (ResidualVector v : {ResidualVector::value, ResidualVector::dDelta, ResidualVector::dDelta2}) {
        if (compressibilityOnly && v == ResidualVector::dDelta2) continue;
        for (int i = 0; i < kPolynomialTerms; ++i) {
            if (!isTrOnlyElement(v, i)) continue;
            const PolynomialElement e = polynomialElement(v, kPolynomialTerm[i]);
            const Pending p = pendingOf(kTrOnlyFirst + trOnlySlot(v, i), e);
            if (!isHalfPower(e) && hasDivisions(p)) all[n++] = p;
        }
    }
    return packed_divisions::planOf(all, n);
}

template <bool compressibilityOnly>
inline constexpr Plan kTemperaturePlan = temperaturePlanOf(compressibilityOnly);

template <bool compressibilityOnly>
constexpr bool isTemperaturePlanned(int index) {
    for (int k = 0; k < kTemperaturePlan<compressibilityOnly>.count; ++k)
        if (kTemperaturePlan<compressibilityOnly>.value[k].index == index) return true;
    return false;
}

// Element i of V, if it is a value of Tr alone, into x: its numerator where
// its divisions are planned, else the element itself.
template <bool compressibilityOnly, ResidualVector V, int i>
QV_UNFOLD void temperatureNumerator(const TemperatureTerms& tt, const double* noPowers, double* x) {
    if constexpr (isTrOnlyElement(V, i)) {
        constexpr int at = kTrOnlyFirst + trOnlySlot(V, i);
        if constexpr (isTemperaturePlanned<compressibilityOnly>(at)) {
            constexpr int scale = pendingOf(at, polynomialElement(V, kPolynomialTerm[i])).key.f;
            x[at] = dividedByInteger<scale>(numeratorOf<V, i>(tt, noPowers));
        } else {
            x[at] = polynomialElementOf<V, i>(tt, noPowers);
        }
    }
}

// delta, its powers p[n] = powi(delta, n) and the series factors
// sigma_s = sum a delta^n over the terms of the factor, in order.
QV_UNFOLD void densityPowersOf(const SeriesCoefficients& sc, double delta, DensityTerms& out) {
    double p[kDeltaPowers];
    out.delta = delta;
    p[0] = 1.0;
    forEach<kDeltaPowers - 1>([&](auto k) { p[k + 1] = p[k] * delta; });
    forEach<kDeltaPowers>([&](auto n) { out.p[n] = p[n]; });
    forEach<kSeriesFactors>([&](auto s) QV_UNFOLD_LAMBDA {
        out.sigma[s] = seriesSum<s>(sc, [&](auto n) QV_UNFOLD_LAMBDA { return p[n]; });
    });
}

// The series sums of the exponential elements of t', per series factor: sum a
// (n powi(delta, n - 1) - (2 gamma) powi(delta, n + 1)) over its terms.
QV_UNFOLD void seriesSumsDDeltaOf(const SeriesCoefficients& sc, const double* p, double* sums) {
    const double g2 = sc.twoGamma;
    double perPower[kOddPowers];
    forEach<kOddPowers>([&](auto k) {
        constexpr int n = 2 * k + 1;
        perPower[k] = n * p[n - 1] - g2 * p[n + 1];
    });
    forEach<kSeriesFactors>([&](auto s) QV_UNFOLD_LAMBDA {
        sums[s] = seriesSum<s>(sc, [&](auto n) QV_UNFOLD_LAMBDA { return perPower[(n - 1) / 2]; });
    });
}

// t'_i = E / Tr^q * sum a (n delta^(n-1) - 2 gamma delta^(n+1)), i = 19..28.
QV_UNFOLD void exponentialTermsDDeltaOf(const DensityTerms& d, const double* sums, double* __restrict out) {
    forEach<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = d.eOverTr[x.trPower] * sums[x.series];
    });
}

}  // namespace

const SeriesCoefficients& seriesCoefficients() {
    static const SeriesCoefficients c = makeSeriesCoefficients();
    return c;
}

namespace {

// The values of Tr alone (temperatureTermsOf); for Z alone only those its
// vectors t and t' read (the rest of out is left as it was).
template <bool compressibilityOnly>
QV_UNFOLD void temperatureTermsFor(double Tr, TemperatureTerms& out) {
    out.Tr = Tr;
    out.sqrtTr = std::sqrt(Tr);
    // The numerators, then their divisions two at a time.
    double x[kTemperatureValues];
    x[kInvTr] = 1.0;
    x[kInvTr2] = 1.0;
    const double* noPowers = nullptr;  // the elements of Tr alone read no power of delta
    forEach<kPolynomialTerms>([&](auto i) {
        temperatureNumerator<compressibilityOnly, ResidualVector::value, i>(out, noPowers, x);
        temperatureNumerator<compressibilityOnly, ResidualVector::dDelta, i>(out, noPowers, x);
        if constexpr (!compressibilityOnly) {
            temperatureNumerator<compressibilityOnly, ResidualVector::dDelta2, i>(out, noPowers, x);
        }
    });
    packed_divisions::divideAsPlanned<kTemperaturePlan<compressibilityOnly>>(x, Tr);
    if constexpr (!compressibilityOnly) {
        out.invTr = x[kInvTr];
        out.invTr2 = x[kInvTr2];
    }
    forEach<kTrOnlyElements>([&](auto k) {
        constexpr bool read = !compressibilityOnly || k < trOnlySlot(ResidualVector::dDelta2, 0);
        if constexpr (read) out.trOnly[k] = x[kTrOnlyFirst + k];
    });
}

}  // namespace

void temperatureTermsOf(double Tr, TemperatureTerms& out) { temperatureTermsFor<false>(Tr, out); }

namespace {

QV_UNFOLD double densityFactorWith(const SeriesCoefficients& sc, double delta) {
    return maths::exp(-(sc.gamma * delta * delta));
}

}  // namespace

double densityFactorOf(double delta) { return densityFactorWith(seriesCoefficients(), delta); }

void densityTermsOf(const TemperatureTerms& tt, double delta, DensityTerms& out) {
    densityTermsWithFactorOf(tt, delta, densityFactorOf(delta), out);
}

void densityTermsWithFactorOf(const TemperatureTerms& tt, double delta, double E, DensityTerms& out) {
    const double Tr = tt.Tr;
    densityPowersOf(seriesCoefficients(), delta, out);
    out.E = E;
    // E / Tr / ... / Tr for the powers q the exponential terms divide by,
    // each quotient continuing the one before.
    const double e = dividedByTr<kMinExpTrPower>(E, Tr);
    out.eOverTr[kMinExpTrPower] = e;
    forEach<kMaxExpTrPower - kMinExpTrPower>([&](auto k) {
        constexpr int q = kMinExpTrPower + k + 1;
        out.eOverTr[q] = out.eOverTr[q - 1] / Tr;
    });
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
    double sums[kSeriesFactors];
    seriesSumsDDeltaOf(seriesCoefficients(), d.p, sums);
    exponentialTermsDDeltaOf(d, sums, out);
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

// s + the products of coefResidual with elements first..last-1 of the x
// that formPair gives two elements at a time, added one by one in index
// order: the elements and their products with the coefficients are
// independent and formed two at a time (each lane rounded as the scalar
// operation). From 0.0 over every element it is dot(coefResidual, x); a
// sum taken over 0..k-1 and then continued over k..28 adds the same
// products in the same order. The pairs start at even elements: first is
// even and last is even or the end.
template <int first, int last, class FormPair>
QV_UNFOLD double coefficientSumOfPairs(double s, FormPair formPair) {
    static_assert(first % 2 == 0 && (last % 2 == 0 || last == kResidualTerms), "a pair would straddle the range");
    const double* c = coefResidual();
    forEach<(last - first + 1) / 2>([&](auto k) {
        constexpr int i = first + 2 * k;
        const DoublePair p = pairOf(c, i) * formPair(i);
        s = s + p[0];
        if constexpr (i + 1 < last) s = s + p[1];
    });
    return s;
}

template <class FormPair>
QV_UNFOLD double coefficientDotOfPairs(FormPair formPair) {
    return coefficientSumOfPairs<0, kResidualTerms>(0.0, formPair);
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

namespace {

// E / Tr^q for the powers q of the exponential terms (from kMinExpTrPower
// on), then t's exponential elements sigma E / Tr^q: their divisions side
// by side, E's chain among them.
constexpr int kEOverTrValues = kMaxExpTrPower - kMinExpTrPower + 1;
constexpr int kExponentialValues = kEOverTrValues + kExponentialTerms;

constexpr Plan exponentialPlanOf() {
    Pending all[kExponentialValues] = {};
    int n = 0;
    for (int q = kMinExpTrPower; q <= kMaxExpTrPower; ++q) all[n++] = {q - kMinExpTrPower, {0, 0, 0, -2, 0, 1}, 1, q};
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        all[n++] = {kEOverTrValues + e, {0, 0, 0, x.series, 0, 1}, 1, x.trPower};
    }
    return packed_divisions::planOf(all, n);
}

inline constexpr Plan kExponentialPlan = exponentialPlanOf();

// The polynomial elements of t and t' that end in divisions, in one plan:
// those of t numbered i, those of t' kResidualTerms + i. (A numerator of
// t' with the key of one of t is the same value, formed by the same
// operations.)
constexpr Plan polynomialPlanOf() {
    Pending all[2 * kPolynomialTerms] = {};
    int n = polynomialPendingOf(ResidualVector::value, all, 0);
    n = polynomialPendingOf(ResidualVector::dDelta, all, n, kResidualTerms);
    return packed_divisions::planOf(all, n);
}

inline constexpr Plan kPolynomialPlan = polynomialPlanOf();

// The last element of the first part of Z's sum: the polynomial terms up to
// an even element (the sum's pairs start at even elements).
constexpr int kPolynomialPairs = kPolynomialTerms / 2 * 2;

// Z at (tt.Tr, delta) with the values it is formed from into d, t and tD
// (compressibilityWithTermsOf). With factorGiven, E is the caller's
// `factor` (densityFactorOf(delta), formed already) in place of the call to
// exp that forms the same value.
template <bool factorGiven = false>
QV_UNFOLD double compressibilityFrom(const TemperatureTerms& tt, double delta, DensityTerms& d, double* __restrict t,
                                     double* __restrict tD, double factor = 0) {
    QV_COUNT(residualTerms, 1);
    QV_COUNT(residualTermsDDelta, 1);
    const double Tr = tt.Tr;
    const SeriesCoefficients& sc = seriesCoefficients();
    densityPowersOf(sc, delta, d);
    double sums[kSeriesFactors];
    seriesSumsDDeltaOf(sc, d.p, sums);
    // E, then what waits for it: E / Tr^q and t's exponential elements
    // (sigma * E) / Tr / ... / Tr.
    const double E = factorGiven ? factor : densityFactorWith(sc, delta);
    d.E = E;
    forEach<kEOverTrValues>([&](auto k) { d.eOverTr[kMinExpTrPower + k] = E; });
    forEach<kExponentialTerms>([&](auto e) { t[kPolynomialTerms + e] = d.sigma[kExponentialTerm[e].series] * E; });
    packed_divisions::divideAsPlanned<kExponentialPlan>(
        [&](int i) -> double& { return i < kEOverTrValues ? d.eOverTr[kMinExpTrPower + i] : t[kPolynomialTerms + i - kEOverTrValues]; },
        Tr);
    // Meanwhile the polynomial elements of t and t', which do not.
    polynomialElements<ResidualVector::value>(tt, d.p, t);
    polynomialElements<ResidualVector::dDelta>(tt, d.p, tD);
    packed_divisions::divideAsPlanned<kPolynomialPlan>(
        [&](int i) -> double& { return i < kResidualTerms ? t[i] : tD[i - kResidualTerms]; }, Tr);
    // Z's sum over the polynomial terms, then the exponential elements of t' and
    // the rest of the sum: the products and their order are those of
    // compressibilityOfTerms.
    const DoublePair dd = {delta, delta};
    auto w = [&](int i) { return (dd * pairOf(tD, i) + pairOf(t, i)) * dd; };
    const double head = coefficientSumOfPairs<0, kPolynomialPairs>(0.0, w);
    exponentialTermsDDeltaOf(d, sums, tD);
    return coefficientSumOfPairs<kPolynomialPairs, kResidualTerms>(head, w) + 1.0;
}

#if defined(QV_VECTOR_VARIANTS)
// compressibilityFrom compiled for processors with AVX: the same operations
// in the same order (no contraction), so the same bits.
template <bool factorGiven>
[[QV_AVX_TARGET]] double compressibilityWithAvxFrom(const TemperatureTerms& tt, double delta, DensityTerms& d,
                                                    double* __restrict t, double* __restrict tD, double factor) {
    return compressibilityFrom<factorGiven>(tt, delta, d, t, tD, factor);
}
#endif

template <bool factorGiven>
double compressibilityWithTermsFrom(const TemperatureTerms& tt, double delta, DensityTerms& d, double* __restrict t,
                                    double* __restrict tD, double factor) {
#if defined(QV_VECTOR_VARIANTS)
    if (vector_variants::avxRuns()) return compressibilityWithAvxFrom<factorGiven>(tt, delta, d, t, tD, factor);
#endif
    return compressibilityFrom<factorGiven>(tt, delta, d, t, tD, factor);
}

}  // namespace

double compressibilityWithTermsOf(const TemperatureTerms& tt, double delta, DensityTerms& d, double* __restrict t,
                                  double* __restrict tD) {
    return compressibilityWithTermsFrom<false>(tt, delta, d, t, tD, 0);
}

double compressibilityWithTermsAndFactorOf(const TemperatureTerms& tt, double delta, double E, DensityTerms& d,
                                           double* __restrict t, double* __restrict tD) {
    return compressibilityWithTermsFrom<true>(tt, delta, d, t, tD, E);
}

namespace {

// Z alone at the isotherm's terms tt: the values it is formed from are this
// function's own, out of reach of tt (nothing it stores can be one of tt's
// values), and those nothing reads after Z are not kept.
template <bool factorGiven>
QV_UNFOLD double compressibilityOfTermsAlone(const TemperatureTerms& tt, double delta, double factor) {
    DensityTerms d;
    double t[kResidualTerms], tD[kResidualTerms];
    return compressibilityFrom<factorGiven>(tt, delta, d, t, tD, factor);
}

#if defined(QV_VECTOR_VARIANTS)
template <bool factorGiven>
[[QV_AVX_TARGET]] double compressibilityOfTermsAloneWithAvx(const TemperatureTerms& tt, double delta,
                                                             double factor) {
    return compressibilityOfTermsAlone<factorGiven>(tt, delta, factor);
}
#endif

template <bool factorGiven>
double compressibilityOfTermsAloneFrom(const TemperatureTerms& tt, double delta, double factor) {
#if defined(QV_VECTOR_VARIANTS)
    if (vector_variants::avxRuns()) return compressibilityOfTermsAloneWithAvx<factorGiven>(tt, delta, factor);
#endif
    return compressibilityOfTermsAlone<factorGiven>(tt, delta, factor);
}

}  // namespace

double compressibilityOfTemperatureTerms(const TemperatureTerms& tt, double delta) {
    return compressibilityOfTermsAloneFrom<false>(tt, delta, 0);
}

double compressibilityOfTemperatureTermsAndFactor(const TemperatureTerms& tt, double delta, double E) {
    return compressibilityOfTermsAloneFrom<true>(tt, delta, E);
}

double compressibilityWithTermsWithoutAvxOf(const TemperatureTerms& tt, double delta, DensityTerms& d,
                                            double* __restrict t, double* __restrict tD) {
    return compressibilityFrom(tt, delta, d, t, tD);
}

namespace {

// The values Z is formed from are the function's own: those nothing reads
// after Z are not kept, and of the values of Tr alone only those of t and
// t' are formed.
QV_UNFOLD double compressibilityAlone(double Tr, double delta) {
    TemperatureTerms tt;
    temperatureTermsFor<true>(Tr, tt);
    DensityTerms d;
    double t[kResidualTerms], tD[kResidualTerms];
    return compressibilityFrom(tt, delta, d, t, tD);
}

#if defined(QV_VECTOR_VARIANTS)
// The same compiled for processors with AVX: the same operations in the
// same order (no contraction), so the bits of the SSE2 code.
[[QV_AVX_TARGET]] double compressibilityAloneWithAvx(double Tr, double delta) {
    return compressibilityAlone(Tr, delta);
}
#endif

}  // namespace

double compressibilityWithoutAvxOf(double Tr, double delta) { return compressibilityAlone(Tr, delta); }

double compressibilityOf(double Tr, double delta) {
#if defined(QV_VECTOR_VARIANTS)
    if (vector_variants::avxRuns()) return compressibilityAloneWithAvx(Tr, delta);
#endif
    return compressibilityWithoutAvxOf(Tr, delta);
}

namespace {

// An element of tTr that is an element t_j of t, or its negation, divided
// by Tr trDivisions more times (j < 0: none). Both are the same numerator
// over the same divisor divided by Tr, tTr's more often; rounding to
// nearest is symmetric, so (-x) / d / Tr is -(x / d / Tr) bit for bit,
// and continuing t_j's quotient is continuing the chain.
struct FromTerms {
    int j;
    bool negated;
    int trDivisions;
};

constexpr FromTerms dTrFromTermsOf(int i) {
    const PolynomialElement e = polynomialElement(ResidualVector::dTr, kPolynomialTerm[i]);
    FromTerms best{-1, false, 0};
    if (e.factor == 0 || isHalfPower(e) || e.trHalves > 0) return best;
    for (int j = 0; j < kPolynomialTerms; ++j) {
        const PolynomialElement f = polynomialElement(ResidualVector::value, kPolynomialTerm[j]);
        if (f.factor == 0 || isHalfPower(f) || f.trHalves > 0) continue;
        if ((f.factor != e.factor && f.factor != -e.factor) || f.divisor != e.divisor) continue;
        if (f.deltaPower != e.deltaPower || f.trHalves < e.trHalves) continue;
        const int q = (f.trHalves - e.trHalves) / 2;
        if (best.j < 0 || q < best.trDivisions) best = {j, f.factor != e.factor, q};
    }
    return best;
}

// tTr's exponential elements whose q is a power of two: ((-q sigma) E) / Tr
// / ... / Tr (q + 1 divisions) is (-q t_i) / Tr, t_i = (sigma E) / Tr^q,
// wherever scaling by q commutes with every rounding of the chain: no
// quotient or product subnormal, none overflowing once scaled
// (scaledExponentialsHold).
constexpr bool isScaledExponential(int e) { return isPowerOfTwo(kExponentialTerm[e].trPower); }

// The divisions of tTr formed from t: fast, with the scaled exponential
// elements; or every exponential element by its own chain.
constexpr Plan dTrFromTermsPlanOf(bool scaled) {
    Pending all[kResidualTerms] = {};
    int n = 0;
    for (int i = 0; i < kPolynomialTerms; ++i) {
        const PolynomialElement e = polynomialElement(ResidualVector::dTr, kPolynomialTerm[i]);
        const FromTerms from = dTrFromTermsOf(i);
        if (from.j >= 0) {
            if (from.trDivisions > 0) all[n++] = {i, {0, 0, 0, -3, i, 1}, 1, from.trDivisions};
            continue;
        }
        if (e.factor == 0 || isHalfPower(e)) continue;
        const Pending p = pendingOf(i, e);
        if (hasDivisions(p)) all[n++] = p;
    }
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        if (scaled && isScaledExponential(e)) {
            all[n++] = {kPolynomialTerms + e, {0, 0, 0, -4, e, 1}, 1, 1};
        } else {
            all[n++] = {kPolynomialTerms + e, {0, 0, 0, x.series, x.trPower, 1}, 1, x.trPower + 1};
        }
    }
    return packed_divisions::planOf(all, n);
}

inline constexpr Plan kDTrScaledPlan = dTrFromTermsPlanOf(true);
inline constexpr Plan kDTrFromTermsPlan = dTrFromTermsPlanOf(false);

// Whether every scaled exponential element may be formed from t: for each,
// |sigma| <= 2^1020 (so -q sigma is exact), and the first and last values
// of t_i's chain, sigma E and t_i, with magnitudes in [2^-1021, 2^1020]. The values of
// the chain between them lie between those two (each division by Tr moves
// the magnitude the same way, and rounding is monotone), so no product or
// quotient of the chain is subnormal, nor overflows when multiplied by
// q <= 4. NaN fails every test.
constexpr double kLeastScaled = 0x1p-1021;
constexpr double kLargestScaled = 0x1p1020;
static_assert(kMaxExpTrPower <= 4, "the largest scaled value allows q up to 4");

// The series factors of the scaled exponential elements (each once).
struct ScaledSeries {
    int count = 0;
    int series[kSeriesFactors] = {};
};

constexpr ScaledSeries scaledSeriesOf() {
    ScaledSeries r{};
    for (int s = 0; s < kSeriesFactors; ++s) {
        bool used = false;
        for (int e = 0; e < kExponentialTerms; ++e) used = used || (isScaledExponential(e) && kExponentialTerm[e].series == s);
        if (used) r.series[r.count++] = s;
    }
    return r;
}

inline constexpr ScaledSeries kScaledSeries = scaledSeriesOf();

constexpr int scaledExponentialCount() {
    int n = 0;
    for (int e = 0; e < kExponentialTerms; ++e) n += isScaledExponential(e);
    return n;
}

constexpr int kScaledExponentials = scaledExponentialCount();

// The index into t of the k-th scaled exponential element.
constexpr int scaledExponentialIndex(int k) {
    for (int e = 0; e < kExponentialTerms; ++e)
        if (isScaledExponential(e) && k-- == 0) return kPolynomialTerms + e;
    return -1;
}

using Mask = long long __attribute__((vector_size(16)));

// Lanes whose magnitude lies in [lo, hi] (NaN in none), two values at a time.
QV_UNFOLD Mask withinOf(DoublePair x, DoublePair lo, DoublePair hi) {
    const Mask magnitudeBits = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    const DoublePair a = (DoublePair)((Mask)x & magnitudeBits);
    return (a >= lo) & (a <= hi);
}

QV_UNFOLD bool scaledExponentialsHold(const DensityTerms& d, const double* t) {
    // sigma E per series and the scaled elements of t within [least,
    // largest]; sigma per series not above largest. A lane past the end
    // holds 1.0.
    constexpr int inRange = kScaledSeries.count + kScaledExponentials;
    double x[inRange + 1], sigma[kSeriesFactors + 1];
    forEach<kScaledSeries.count>([&](auto k) {
        sigma[k] = d.sigma[kScaledSeries.series[k]];
        x[k] = sigma[k] * d.E;
    });
    forEach<kScaledExponentials>([&](auto k) { x[kScaledSeries.count + k] = t[scaledExponentialIndex(k)]; });
    x[inRange] = 1.0;
    sigma[kScaledSeries.count] = 1.0;
    const DoublePair least = {kLeastScaled, kLeastScaled}, largest = {kLargestScaled, kLargestScaled};
    const DoublePair zero = {0.0, 0.0};
    Mask hold = {-1, -1};
    forEach<(inRange + 1) / 2>([&](auto k) {
        hold = hold & withinOf(DoublePair{x[2 * k], x[2 * k + 1]}, least, largest);
    });
    forEach<(kScaledSeries.count + 1) / 2>([&](auto k) {
        hold = hold & withinOf(DoublePair{sigma[2 * k], sigma[2 * k + 1]}, zero, largest);
    });
    return (hold[0] & hold[1]) != 0;
}

template <bool scaled>
QV_UNFOLD void residualTermsDTrFromTerms(const TemperatureTerms& tt, const DensityTerms& d, const double* t,
                                         double* __restrict out) {
    forEach<kPolynomialTerms>([&](auto i) {
        constexpr FromTerms from = dTrFromTermsOf(i);
        if constexpr (from.j >= 0) {
            out[i] = from.negated ? -t[from.j] : t[from.j];
        } else {
            out[i] = polynomialElementAt<ResidualVector::dTr, i>(tt, d.p);
        }
    });
    const double E = d.E;
    forEach<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        if constexpr (scaled && isScaledExponential(e)) {
            out[kPolynomialTerms + e] = -x.trPower * t[kPolynomialTerms + e];
        } else {
            out[kPolynomialTerms + e] = -x.trPower * d.sigma[x.series] * E;
        }
    });
    packed_divisions::divideAsPlanned<scaled ? kDTrScaledPlan : kDTrFromTermsPlan>(out, tt.Tr);
}

// tTr from t.
QV_UNFOLD void residualTermsDTrWithTermsIn(const TemperatureTerms& tt, const DensityTerms& d, const double* t,
                                           double* __restrict out) {
    if (scaledExponentialsHold(d, t)) {
        residualTermsDTrFromTerms<true>(tt, d, t, out);
    } else {
        residualTermsDTrFromTerms<false>(tt, d, t, out);
    }
}

#if defined(QV_VECTOR_VARIANTS)
// The same compiled for processors with AVX: the same operations in the
// same order.
[[QV_AVX_TARGET]] void residualTermsDTrWithAvx(const TemperatureTerms& tt, const DensityTerms& d, const double* t,
                                               double* __restrict out) {
    residualTermsDTrWithTermsIn(tt, d, t, out);
}
#endif

}  // namespace

void residualTermsDTrWithTermsOf(const TemperatureTerms& tt, const DensityTerms& d, const double* t,
                                 double* __restrict out) {
    QV_COUNT(residualTermsDTr, 1);
#if defined(QV_VECTOR_VARIANTS)
    if (vector_variants::avxRuns()) return residualTermsDTrWithAvx(tt, d, t, out);
#endif
    residualTermsDTrWithTermsIn(tt, d, t, out);
}

void residualTermsDTrWithTermsWithoutAvxOf(const TemperatureTerms& tt, const DensityTerms& d, const double* t,
                                           double* __restrict out) {
    residualTermsDTrWithTermsIn(tt, d, t, out);
}

double residualDotOf(const double* x) {
    return coefficientDotOfPairs([&](int i) { return pairOf(x, i); });
}

double idealDotOf(const double* x) {
    const double* c = coefIdeal();
    double s = 0.0;
    forEach<(kIdealTerms + 1) / 2>([&](auto k) {
        constexpr int i = 2 * k;
        const DoublePair p = DoublePair{c[i], i + 1 < kIdealTerms ? c[i + 1] : 0.0} *
                             DoublePair{x[i], i + 1 < kIdealTerms ? x[i + 1] : 0.0};
        s = s + p[0];
        if constexpr (i + 1 < kIdealTerms) s = s + p[1];
    });
    return s;
}
