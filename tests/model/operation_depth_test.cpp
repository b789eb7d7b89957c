// The operation depths that the error bounds of the certified decisions
// assume (solvers/certified/pressure_bounds.cpp, 3; docs/certified_decisions.md,
// section 2), counted by the machine instead of by hand.
//
// A twin of the evaluations, written once over a number type, runs with
// double and must give the product's bits at random states (so it performs
// the product's operations, in its order); run with Counted it carries, for
// every value, the largest number of rounding operations on any path from
// the inputs (Tr, sqrt(Tr), delta, E, the coefficients) to it. A change to
// the terms or to the order of the evaluation that deepens a path beyond
// what the bounds allow fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_terms.h"
#include "solvers/certified/isotherm_enclosure.h"
#include "solvers/certified/pressure_bounds.h"
#include "solvers/certified/property_near_value.h"
#include "model/maths.h"
#include "model/powers_and_sums.h"
#include "model/state_functions.h"
#include "tests/common/test_support.h"

namespace {

// A double with the depth of its rounding operations. Operations that are
// exact whatever their operand (negation, a product with a constant 1.0, a
// sum with a constant 0.0) add nothing.
struct Counted {
    double v = 0;
    int depth = 0;
    Counted() = default;
    Counted(double x) : v(x), depth(0) {}  // an input or a constant
    Counted(double x, int d) : v(x), depth(d) {}
};

bool exactOne(const Counted& a) { return a.depth == 0 && (a.v == 1.0 || a.v == -1.0); }
bool exactZero(const Counted& a) { return a.depth == 0 && a.v == 0.0; }
int deeper(const Counted& a, const Counted& b) { return std::max(a.depth, b.depth) + 1; }

Counted operator+(Counted a, Counted b) {
    if (exactZero(a)) return {a.v + b.v, b.depth};
    if (exactZero(b)) return {a.v + b.v, a.depth};
    return {a.v + b.v, deeper(a, b)};
}
Counted operator-(Counted a, Counted b) {
    if (exactZero(b)) return {a.v - b.v, a.depth};
    return {a.v - b.v, deeper(a, b)};
}
Counted operator-(Counted a) { return {-a.v, a.depth}; }
Counted operator*(Counted a, Counted b) {
    if (exactOne(a)) return {a.v * b.v, b.depth};
    if (exactOne(b)) return {a.v * b.v, a.depth};
    return {a.v * b.v, deeper(a, b)};
}
Counted operator/(Counted a, Counted b) {
    if (exactOne(b)) return {a.v / b.v, a.depth};
    return {a.v / b.v, deeper(a, b)};
}
Counted operator*(int a, Counted b) { return Counted(double(a)) * b; }
Counted operator*(Counted a, int b) { return a * Counted(double(b)); }
Counted operator/(Counted a, int b) { return a / Counted(double(b)); }

double valueOf(double x) { return x; }
double valueOf(const Counted& x) { return x.v; }
int depthOf(const Counted& x) { return x.depth; }


// A double with the number of rounding factors (1 + e)^(+-1) its value's
// monomials can carry: a sum's rounding joins those of its operands (the
// larger count, plus one); a product's or a quotient's multiplies them (the
// two counts added, plus one). |fl(x) - x| <= gamma_n |x|_abs with n this
// count, |x|_abs the expression with every operand made positive.
struct Factors {
    double v = 0;
    int depth = 0;
    Factors() = default;
    Factors(double x) : v(x), depth(0) {}
    Factors(double x, int d) : v(x), depth(d) {}
};

bool exactOne(const Factors& a) { return a.depth == 0 && (a.v == 1.0 || a.v == -1.0); }
bool exactZero(const Factors& a) { return a.depth == 0 && a.v == 0.0; }

Factors operator+(Factors a, Factors b) {
    if (exactZero(a)) return {a.v + b.v, b.depth};
    if (exactZero(b)) return {a.v + b.v, a.depth};
    return {a.v + b.v, std::max(a.depth, b.depth) + 1};
}
Factors operator-(Factors a, Factors b) {
    if (exactZero(b)) return {a.v - b.v, a.depth};
    return {a.v - b.v, std::max(a.depth, b.depth) + 1};
}
Factors operator-(Factors a) { return {-a.v, a.depth}; }
Factors operator*(Factors a, Factors b) {
    if (exactOne(a)) return {a.v * b.v, b.depth};
    if (exactOne(b)) return {a.v * b.v, a.depth};
    return {a.v * b.v, a.depth + b.depth + 1};
}
Factors operator/(Factors a, Factors b) {
    if (exactOne(b)) return {a.v / b.v, a.depth};
    return {a.v / b.v, a.depth + b.depth + 1};
}
Factors operator*(int a, Factors b) { return Factors(double(a)) * b; }
Factors operator/(Factors a, int b) { return a / Factors(double(b)); }

int depthOf(const Factors& x) { return x.depth; }

// ---- The twin of model/state_terms.cpp (its order of operations) ----

template <class Num>
Num dividedByTr(Num x, Num Tr, int q) {
    for (int k = 0; k < q; ++k) x = x / Tr;
    return x;
}

template <class Num>
struct Twin {
    Num Tr, sqrtTr, delta, E;
    Num p[kDeltaPowers];
    Num eOverTr[kMaxExpTrPower + 1];
    Num sigma[kSeriesFactors];
    Num a[kSeriesFactors][kSeriesMaxTerms];
    Num twoGamma;
};

// polynomialElementOf.
template <class Num>
Num polynomialElementOf(ResidualVector V, int i, const Twin<Num>& w) {
    const PolynomialElement e = polynomialElement(V, kPolynomialTerm[i]);
    const int c = e.factor < 0 ? -e.factor : e.factor;
    if (e.factor == 0) return Num(0.0);
    if (e.trHalves == 1) return w.sqrtTr;
    if (e.trHalves == -1) return Num(0.5) / w.sqrtTr;
    Num x;
    if (e.trHalves == 2) {
        x = c == 1 ? w.Tr : c * w.Tr;
        if (e.deltaPower > 0) x = x * w.p[e.deltaPower];
    } else if (e.deltaPower == 0) {
        x = Num(double(c));
    } else if (c == 1) {
        x = w.p[e.deltaPower];
    } else {
        x = c * w.p[e.deltaPower];
    }
    if (e.factor < 0) x = -x;
    if (e.divisor != 1) x = x / e.divisor;
    return dividedByTr(x, w.Tr, -e.trHalves / 2);
}

template <class Num>
Num seriesSum(const Twin<Num>& w, int s, const Num* valueOfPower) {
    const SeriesFactor& f = kSeriesFactor[s];
    Num sum = w.a[s][0] * valueOfPower[f.term[0].deltaPower];
    for (int j = 1; j < f.count; ++j) sum = sum + w.a[s][j] * valueOfPower[f.term[j].deltaPower];
    return sum;
}

int minExpTrPower() {
    int q = kMaxExpTrPower;
    for (const ExponentialTerm& e : kExponentialTerm) q = std::min(q, e.trPower);
    return q;
}

// temperatureTermsOf and densityTermsOf; E is the library's value, an input.
template <class Num>
Twin<Num> twinAt(double Tr, double delta, const TemperatureTerms& tt, const DensityTerms& d) {
    Twin<Num> w;
    w.Tr = Num(Tr);
    w.sqrtTr = Num(tt.sqrtTr);
    w.delta = Num(delta);
    w.E = Num(d.E);
    const SeriesCoefficients& sc = seriesCoefficients();
    w.twoGamma = Num(sc.twoGamma);
    for (int s = 0; s < kSeriesFactors; ++s)
        for (int j = 0; j < kSeriesMaxTerms; ++j) w.a[s][j] = Num(sc.a[s][j]);
    w.p[0] = Num(1.0);
    for (int n = 1; n < kDeltaPowers; ++n) w.p[n] = w.p[n - 1] * w.delta;
    const int qMin = minExpTrPower();
    w.eOverTr[qMin] = dividedByTr(w.E, w.Tr, qMin);
    for (int q = qMin + 1; q <= kMaxExpTrPower; ++q) w.eOverTr[q] = w.eOverTr[q - 1] / w.Tr;
    for (int s = 0; s < kSeriesFactors; ++s) w.sigma[s] = seriesSum(w, s, w.p);
    return w;
}

constexpr int kOddPowers = (kMaxSeriesDeltaPower + 1) / 2;

template <class Num>
void exponentialDerivativeTerms(const Twin<Num>& w, const Num* perPower, Num* out) {
    Num byPower[kDeltaPowers];
    for (int k = 0; k < kOddPowers; ++k) byPower[2 * k + 1] = perPower[k];
    Num sums[kSeriesFactors];
    for (int s = 0; s < kSeriesFactors; ++s) sums[s] = seriesSum(w, s, byPower);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = w.eOverTr[x.trPower] * sums[x.series];
    }
}

template <class Num>
void residualTerms(const Twin<Num>& w, Num* out) {
    for (int i = 0; i < kPolynomialTerms; ++i) out[i] = polynomialElementOf(ResidualVector::value, i, w);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr(w.sigma[x.series] * w.E, w.Tr, x.trPower);
    }
}

template <class Num>
void residualTermsDDelta(const Twin<Num>& w, Num* out) {
    for (int i = 0; i < kPolynomialTerms; ++i) out[i] = polynomialElementOf(ResidualVector::dDelta, i, w);
    Num perPower[kOddPowers];
    for (int k = 0; k < kOddPowers; ++k) {
        const int n = 2 * k + 1;
        perPower[k] = n * w.p[n - 1] - w.twoGamma * w.p[n + 1];
    }
    exponentialDerivativeTerms(w, perPower, out);
}

template <class Num>
void residualTermsDDelta2(const Twin<Num>& w, Num* out) {
    for (int i = 0; i < kPolynomialTerms; ++i) out[i] = polynomialElementOf(ResidualVector::dDelta2, i, w);
    const Num g2 = w.twoGamma;
    Num perPower[kOddPowers];
    for (int k = 0; k < kOddPowers; ++k) {
        const int n = 2 * k + 1;
        const Num below = n == 1 ? Num(1.0) / w.delta : w.p[n - 2];
        perPower[k] = ((n - 1) * below - g2 * w.p[n]) * n - g2 * ((n + 1) * w.p[n] - g2 * w.p[n + 2]);
    }
    exponentialDerivativeTerms(w, perPower, out);
}

template <class Num>
Num dotWithCoefficients(const Num* x) {
    const double* c = coefResidual();
    Num s = Num(0.0);
    for (int i = 0; i < kResidualTerms; ++i) s = s + Num(c[i]) * x[i];
    return s;
}

template <class Num>
void residualTermsDTr(const Twin<Num>& w, Num* out) {
    for (int i = 0; i < kPolynomialTerms; ++i) out[i] = polynomialElementOf(ResidualVector::dTr, i, w);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm x = kExponentialTerm[e];
        out[kPolynomialTerms + e] = dividedByTr((-x.trPower) * w.sigma[x.series] * w.E, w.Tr, x.trPower + 1);
    }
}

// ---- The twin of calcSofTV and calcHofTV (model/state_functions.cpp) ----

// The values of T alone are inputs (the same doubles at every volume), and
// so is v; ln delta is the library's correctly rounded value, one rounding.
template <class Num>
struct PropertyInputs {
    Num lnDelta, dotI, dotID, Tabs, v, RjTcR, R, Rj;
};

template <class Num>
Num entropyTwin(const Twin<Num>& w, const PropertyInputs<Num>& in, Num dotT, const Num* tTr) {
    const Num x = (dotWithCoefficients(tTr) * w.Tr + dotT) * w.delta;
    const Num y = in.dotID + in.lnDelta;
    return -((x + y) * in.Rj);
}

template <class Num>
Num entropyTwin(const Twin<Num>& w, const PropertyInputs<Num>& in) {
    Num t[kResidualTerms], tTr[kResidualTerms];
    residualTerms(w, t);
    residualTermsDTr(w, tTr);
    return entropyTwin(w, in, dotWithCoefficients(t), tTr);
}

template <class Num>
Num enthalpyTwin(const Twin<Num>& w, const PropertyInputs<Num>& in) {
    Num t[kResidualTerms], tD[kResidualTerms], tTr[kResidualTerms], x[kResidualTerms];
    residualTerms(w, t);
    residualTermsDDelta(w, tD);
    residualTermsDTr(w, tTr);
    const Num dotT = dotWithCoefficients(t);
    const Num S = entropyTwin(w, in, dotT, tTr);
    for (int i = 0; i < kResidualTerms; ++i) x[i] = (w.delta * tD[i] + t[i]) * w.delta;
    const Num Z = dotWithCoefficients(x) + Num(1.0);
    const Num A = in.RjTcR * ((dotT * w.delta + in.lnDelta) * w.Tr + in.dotI);
    const Num P = Z * in.R * in.Tabs / in.v / Num(144.0);
    const Num G = A + P * in.v * Num(144.0) / Num(778.1692623);
    return G + S * in.Tabs;
}

// compressibilityOfTerms, and slopeSumOfTerms + Z as calcDPDVofTV adds them.
template <class Num>
void compressibilityAndSlopeSum(const Twin<Num>& w, Num& Z, Num& SZ) {
    Num t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms], x[kResidualTerms];
    residualTerms(w, t);
    residualTermsDDelta(w, tD);
    residualTermsDDelta2(w, tDD);
    for (int i = 0; i < kResidualTerms; ++i) x[i] = (w.delta * tD[i] + t[i]) * w.delta;
    Z = dotWithCoefficients(x) + Num(1.0);
    for (int i = 0; i < kResidualTerms; ++i) x[i] = ((w.delta * tDD[i] + 3 * tD[i]) * w.delta + t[i]) * w.delta;
    SZ = dotWithCoefficients(x) + Z;
}

// ---- The twin of the cheap forms (pressure_bounds.cpp) ----

template <class Num>
struct CheapCoefficients {
    Num B[9], H[8], Bs[9], Hs[8];
    Num Babs[9], Habs[8], Bsabs[9], Hsabs[8];
};

double magnitudeOf(double x) { return std::fabs(x); }
Counted magnitudeOf(const Counted& x) { return {std::fabs(x.v), x.depth}; }

// coef += value, abs += |value|: one contribution as isothermBoundsAt adds it.
template <class Num>
void addContribution(Num& coef, Num& abs, const Num& value) {
    coef = coef + value;
    abs = abs + magnitudeOf(value);
}

// isothermBoundsAt's signed coefficients and their absolute sums.
template <class Num>
CheapCoefficients<Num> cheapCoefficients(const Twin<Num>& w) {
    CheapCoefficients<Num> out;
    for (auto* a : {out.B, out.Bs, out.Babs, out.Bsabs}) std::fill(a, a + 9, Num(0.0));
    for (auto* a : {out.H, out.Hs, out.Habs, out.Hsabs}) std::fill(a, a + 8, Num(0.0));
    const double* c = coefResidual();
    const Num inv1 = Num(1.0) / w.Tr, inv2 = inv1 * inv1;
    const Num invTr[5] = {Num(1.0), inv1, inv2, inv2 * inv1, inv2 * inv2};
    for (int i = 0; i < kPolynomialTerms; ++i) {
        const PolynomialTerm& term = kPolynomialTerm[i];
        const int k = term.deltaPower;
        const Num g = term.trHalves == 2 ? w.Tr : term.trHalves == 1 ? w.sqrtTr : invTr[-term.trHalves / 2];
        const Num cg = Num(c[i]) * g;
        addContribution(out.B[k + 1], out.Babs[k + 1], cg);
        addContribution(out.Bs[k + 1], out.Bsabs[k + 1], cg * (k + 2));
    }
    const Num g2 = w.twoGamma;
    const Num g2sq = g2 * g2;
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm& term = kExponentialTerm[e];
        const Num f = Num(c[kPolynomialTerms + e]) * invTr[term.trPower];
        const SeriesFactor& series = kSeriesFactor[term.series];
        for (int j = 0; j < series.count; ++j) {
            const int n = series.term[j].deltaPower;
            const Num fa = f * w.a[term.series][j];
            addContribution(out.H[(n + 1) / 2], out.Habs[(n + 1) / 2], fa * (n + 1));
            addContribution(out.H[(n + 3) / 2], out.Habs[(n + 3) / 2], -(fa * g2));
            addContribution(out.Hs[(n + 1) / 2], out.Hsabs[(n + 1) / 2], fa * ((n + 1) * (n + 2)));
            addContribution(out.Hs[(n + 3) / 2], out.Hsabs[(n + 3) / 2], -(fa * (g2 * (2 * n + 5))));
            addContribution(out.Hs[(n + 5) / 2], out.Hsabs[(n + 5) / 2], fa * g2sq);
        }
    }
    return out;
}

template <class Num>
Num hornerFromFirst(const Num* coef, int top, Num x) {
    Num acc = coef[top];
    for (int j = top - 1; j >= 1; --j) acc = acc * x + coef[j];
    return acc * x;
}

// fullBounds' centre: (1 + p1) + E p2.
template <class Num>
Num cheapCentre(const Num* B, const Num* H, int topH, Num delta, Num E) {
    const Num d2 = delta * delta;
    return (Num(1.0) + hornerFromFirst(B, 8, delta)) + E * hornerFromFirst(H, topH, d2);
}

// rangeOf's lower and upper ends before e is applied (isotherm_enclosure.cpp),
// from stored coefficients (inputs) and the library's E at both ends.
template <class Num>
void intervalForm(const Num* B, const Num* H, int topH, Num da, Num db, Num Ea, Num Eb, Num& lo, Num& hi) {
    Num plo = Num(1.0), phi = Num(1.0);
    Num pa = Num(1.0), pb = Num(1.0);
    for (int j = 1; j <= 8; ++j) {
        pa = pa * da;
        pb = pb * db;
        const Num c = B[j];
        if (valueOf(c) >= 0) {
            plo = plo + c * pa;
            phi = phi + c * pb;
        } else {
            plo = plo + c * pb;
            phi = phi + c * pa;
        }
    }
    const Num a2 = da * da, b2 = db * db;
    Num posA = Num(0.0), posB = Num(0.0), negA = Num(0.0), negB = Num(0.0);
    Num qa = Num(1.0), qb = Num(1.0);
    for (int m = 1; m <= topH; ++m) {
        qa = qa * a2;
        qb = qb * b2;
        const Num c = H[m];
        if (valueOf(c) >= 0) {
            posA = posA + c * qa;
            posB = posB + c * qb;
        } else {
            negA = negA - c * qa;
            negB = negB - c * qb;
        }
    }
    lo = plo + (Eb * posA - Ea * negB);
    hi = phi + (Ea * posB - Eb * negA);
}

struct State {
    double Tr, delta;
    TemperatureTerms tt;
    DensityTerms d;
};

State stateAt(double Tr, double delta) {
    State s{Tr, delta, {}, {}};
    temperatureTermsOf(Tr, s.tt);
    densityTermsOf(s.tt, delta, s.d);
    return s;
}

// States of the bounds' domain: 0.25 <= Tr <= 4, delta up to 4.
template <class F>
void forRandomStates(int count, F f) {
    RandomDraws r(1919);
    for (int k = 0; k < count; ++k) f(stateAt(r.uniform(0.25, 4.0), r.logUniform(1e-3, 4.0)));
}

}  // namespace

// With double, the twin gives the product's vectors, Z, s + Z, the cheap
// forms' coefficients and centres, and the interval form's ends, bit for
// bit: it performs their operations in their order.
TEST(OperationDepth, TheTwinIsTheProductsArithmetic) {
    ensureModel();
    forRandomStates(2000, [](const State& s) {
        const Twin<double> w = twinAt<double>(s.Tr, s.delta, s.tt, s.d);
        double t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms];
        double wt[kResidualTerms], wtD[kResidualTerms], wtDD[kResidualTerms];
        residualTermsOf(s.tt, s.d, t);
        residualTermsDDeltaOf(s.tt, s.d, tD);
        residualTermsDDelta2Of(s.tt, s.d, tDD);
        residualTerms(w, wt);
        residualTermsDDelta(w, wtD);
        residualTermsDDelta2(w, wtDD);
        for (int i = 0; i < kResidualTerms; ++i) {
            ASSERT_TRUE(sameBits(t[i], wt[i]) && sameBits(tD[i], wtD[i]) && sameBits(tDD[i], wtDD[i]))
                << "element " << i << " Tr " << s.Tr << " delta " << s.delta;
        }
        const double Z = compressibilityOfTerms(s.delta, t, tD);
        const double SZ = slopeSumOfTerms(s.delta, t, tD, tDD) + Z;
        double twinZ, twinSZ;
        compressibilityAndSlopeSum(w, twinZ, twinSZ);
        ASSERT_TRUE(sameBits(Z, twinZ) && sameBits(SZ, twinSZ)) << "Tr " << s.Tr << " delta " << s.delta;

        IsothermBounds iso;
        isothermBoundsAt(0, s.tt, iso);
        const CheapCoefficients<double> cc = cheapCoefficients(w);
        for (int j = 0; j < 9; ++j) {
            ASSERT_TRUE(sameBits(iso.B[j], cc.B[j]) && sameBits(iso.Bs[j], cc.Bs[j])) << j;
            ASSERT_TRUE(sameBits(iso.Babs[j], cc.Babs[j]) && sameBits(iso.Bsabs[j], cc.Bsabs[j])) << j;
        }
        for (int m = 0; m < 8; ++m) {
            ASSERT_TRUE(sameBits(iso.H[m], cc.H[m]) && sameBits(iso.Hs[m], cc.Hs[m])) << m;
            ASSERT_TRUE(sameBits(iso.Habs[m], cc.Habs[m]) && sameBits(iso.Hsabs[m], cc.Hsabs[m])) << m;
        }
        // The centre of the full form: the middle of its bounds.
        if (s.delta > kLowDensity) {
            VolumeBounds b;
            volumeBoundsAt(iso, nullptr, g_fluidData.vc / s.delta, b);
            if (b.usable && b.full && b.delta == s.delta) {
                const double x = -(seriesCoefficients().gamma * s.delta * s.delta);
                const double E = x >= -0.0009765625 ? 1 + x * (1 + x * (0.5 + x * (1.0 / 6 + x * (1.0 / 24))))
                                                   : std::exp(x);
                const double centre = cheapCentre(iso.B, iso.H, 6, s.delta, E);
                ASSERT_LE(b.Zlo, centre);
                ASSERT_GE(b.Zhi, centre);
            }
        }
        // The interval form at a point: its ends, less and plus e, are
        // compressibilityRange's.
        double lo, hi, twinLo, twinHi;
        if (compressibilityRange(iso, s.delta, s.delta, lo, hi)) {
            const double E = std::exp(-(seriesCoefficients().gamma * s.delta) * s.delta);
            intervalForm<double>(iso.B, iso.H, 6, s.delta, s.delta, E, E, twinLo, twinHi);
            // lo = twinLo - e and hi = twinHi + e, e > 0, up to the rounding
            // of those two operations.
            const double below = twinLo - lo, above = hi - twinHi;
            ASSERT_GT(below, 0);
            ASSERT_LE(std::fabs(below - above), 1e-2 * below + 4e-16 * (std::fabs(lo) + std::fabs(hi)));
        }
    });
}

// The depths, counted. The bounds assume every path below k = 64 (the
// gamma_64 of pressure_bounds.cpp, 4, and of docs/certified_decisions.md,
// section 2) and the stored coefficients at most 31 roundings deep; the
// counts themselves are those the derivation states (pressure_bounds.cpp,
// 3), so that a change that deepens a path changes them here first. The
// exact Z's deepest path is the dot product's chain: the first element (4
// operations: delta t'_0, + t_0, times delta, c_0 times it), the 28
// additions after it and the + 1: 33. The deepest element, an exponential
// one, is 18 deep and only 10 additions follow it.
TEST(OperationDepth, DepthsAreThoseTheBoundsAssume) {
    ensureModel();
    int depthZ = 0, depthSZ = 0, depthCoefficients = 0, depthCentre = 0, depthInterval = 0;
    forRandomStates(50, [&](const State& s) {
        const Twin<Counted> w = twinAt<Counted>(s.Tr, s.delta, s.tt, s.d);
        Counted Z, SZ;
        compressibilityAndSlopeSum(w, Z, SZ);
        depthZ = std::max(depthZ, depthOf(Z));
        depthSZ = std::max(depthSZ, depthOf(SZ));
        const CheapCoefficients<Counted> cc = cheapCoefficients(w);
        for (int j = 0; j < 9; ++j) depthCoefficients = std::max({depthCoefficients, cc.B[j].depth, cc.Bs[j].depth});
        for (int m = 0; m < 8; ++m) depthCoefficients = std::max({depthCoefficients, cc.H[m].depth, cc.Hs[m].depth});
        depthCentre = std::max({depthCentre, depthOf(cheapCentre(cc.B, cc.H, 6, w.delta, w.E)),
                                depthOf(cheapCentre(cc.Bs, cc.Hs, 7, w.delta, w.E))});
        // The interval form reads the stored coefficients: inputs.
        Counted B[9], H[8], Bs[9], Hs[8];
        for (int j = 0; j < 9; ++j) B[j] = Counted(cc.B[j].v), Bs[j] = Counted(cc.Bs[j].v);
        for (int m = 0; m < 8; ++m) H[m] = Counted(cc.H[m].v), Hs[m] = Counted(cc.Hs[m].v);
        const Counted da(s.delta * 0.99), db(s.delta), Ea(0.9), Eb(0.8);
        Counted lo, hi;
        intervalForm(B, H, 6, da, db, Ea, Eb, lo, hi);
        depthInterval = std::max({depthInterval, lo.depth, hi.depth});
        intervalForm(Bs, Hs, 7, da, db, Ea, Eb, lo, hi);
        depthInterval = std::max({depthInterval, lo.depth, hi.depth});
    });
    std::printf("depths: Z %d, s + Z %d, cheap coefficients %d, cheap centres %d, interval form %d\n", depthZ,
                depthSZ, depthCoefficients, depthCentre, depthInterval);
    // What the bounds assume.
    EXPECT_LT(std::max({depthZ, depthSZ, depthCentre, depthInterval}), 64);
    EXPECT_LE(depthCoefficients, 31);
    // What the derivation states.
    EXPECT_EQ(depthZ, 33);
    EXPECT_EQ(depthSZ, 35);
    EXPECT_EQ(depthCoefficients, 28);
    EXPECT_EQ(depthCentre, 40);
    EXPECT_EQ(depthInterval, 12);
}

// A state (T, v) with its inputs for the twin of calcHofTV and calcSofTV.
struct PropertyState {
    double T, v;
    State s;
    PropertyInputs<double> in;
};

PropertyState propertyStateAt(double T, double v) {
    PropertyState p{T, v, stateAt(reducedTemperatureOf(T), g_fluidData.vc / v), {}};
    const double lnTr = maths::log(p.s.Tr);
    double I[kIdealTerms], ID[kIdealTerms];
    idealTermsOf(p.s.tt, lnTr, I);
    idealTermsDTrOf(p.s.tt, lnTr, ID);
    p.in = {maths::log(p.s.delta),
            dot(coefIdeal(), I, kIdealTerms),
            dot(coefIdeal(), ID, kIdealTerms),
            T + 459.67,
            v,
            g_fluidData.Rj * g_modelState.TcR,
            g_modelState.R,
            g_fluidData.Rj};
    return p;
}

template <class F>
void forRandomPropertyStates(int count, F f) {
    RandomDraws r(2323);
    for (int k = 0; k < count; ++k) {
        const double T = r.uniform(g_modelState.Tmin, 1300);
        f(propertyStateAt(T, g_fluidData.vc / r.logUniform(1e-3, 3.5)));
    }
}

PropertyInputs<Factors> factorInputs(const PropertyInputs<double>& in) {
    return {Factors(in.lnDelta, 1), Factors(in.dotI), Factors(in.dotID), Factors(in.Tabs),
            Factors(in.v),          Factors(in.RjTcR), Factors(in.R),    Factors(in.Rj)};
}

// With double, the twin of calcHofTV and calcSofTV gives their bits.
TEST(OperationDepth, ThePropertyTwinIsTheProductsArithmetic) {
    ensureModel();
    forRandomPropertyStates(2000, [](const PropertyState& p) {
        const Twin<double> w = twinAt<double>(p.s.Tr, p.s.delta, p.s.tt, p.s.d);
        ASSERT_TRUE(sameBits(enthalpyTwin(w, p.in), calcHofTV(p.T, p.v))) << "T " << p.T << " v " << p.v;
        ASSERT_TRUE(sameBits(entropyTwin(w, p.in), calcSofTV(p.T, p.v))) << "T " << p.T << " v " << p.v;
    });
}

// The rounding factors the cheap bound near a value assumes
// (property_near_value.h), counted on every monomial: along the deepest
// chain of products (an exponential element: its powers of delta, its
// series, E / Tr^q) and the sums after it.
TEST(OperationDepth, PropertyFactorsAreThoseTheCheapBoundAssumes) {
    ensureModel();
    int factorsH = 0, factorsS = 0;
    forRandomPropertyStates(50, [&](const PropertyState& p) {
        const Twin<Factors> w = twinAt<Factors>(p.s.Tr, p.s.delta, p.s.tt, p.s.d);
        const PropertyInputs<Factors> in = factorInputs(p.in);
        factorsH = std::max(factorsH, depthOf(enthalpyTwin(w, in)));
        factorsS = std::max(factorsS, depthOf(entropyTwin(w, in)));
    });
    // The elements of the vectors the slope is formed from.
    int factorsTerms = 0;
    forRandomPropertyStates(50, [&](const PropertyState& p) {
        const Twin<Factors> w = twinAt<Factors>(p.s.Tr, p.s.delta, p.s.tt, p.s.d);
        Factors t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms], tTr[kResidualTerms];
        residualTerms(w, t);
        residualTermsDDelta(w, tD);
        residualTermsDDelta2(w, tDD);
        residualTermsDTr(w, tTr);
        for (int i = 0; i < kResidualTerms; ++i)
            factorsTerms = std::max({factorsTerms, t[i].depth, tD[i].depth, tDD[i].depth, tTr[i].depth});
    });
    std::printf("rounding factors: h %d, s %d, elements %d\n", factorsH, factorsS, factorsTerms);
    EXPECT_LE(factorsTerms, kTermRoundings);
    EXPECT_EQ(factorsTerms, 21);
    EXPECT_EQ(factorsH, 42);
    EXPECT_EQ(factorsS, 35);
    EXPECT_LE(factorsH, kEnthalpyRoundings);
    EXPECT_LE(factorsS, kEntropyRoundings);
}
