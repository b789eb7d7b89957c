// Certified bounds on Z and on s + Z along an isotherm.
//
// Derivation
// ----------
// Assumptions: IEEE double arithmetic with round-to-nearest, no fused
// multiply-add (-ffp-contract=off), u = 2^-53 the unit roundoff; the C
// library's exp returns exp(x) within 1 ulp (glibc documents less than that
// for x86_64; we allow 8 ulp below).
//
// 1. Inputs shared by both evaluations. The exact evaluation (state_terms,
//    compressibilityOfTerms, slopeSumOfTerms) and the cheap one here start
//    from the same doubles: Tr, sqrt(Tr) as rounded, delta = vc / v, and
//    E = exp(-(gamma delta) delta) as the library returns it (or, below, an
//    approximation of that very number), and the same constants c_i, a, gamma.
//    Let Z* (resp. S*) be the value of the exact evaluation's expression
//    computed in real arithmetic from those doubles.
//
// 2. Rounding of an expression tree. If an expression of +, -, *, / (every
//    divisor an input: Tr, v, an integer) is evaluated in floating point and
//    every path from an input to the result passes through at most k
//    operations, then, expanding the products, the computed value is
//    sum over monomials of m_j (1 + theta_j) with |theta_j| <= gamma_k =
//    k u / (1 - k u); so |computed - exact| <= gamma_k M, where M = sum |m_j| is
//    the expression with every input and constant replaced by its absolute
//    value and every subtraction by an addition. (No underflow or overflow:
//    see 5.)
//
// 3. Depths. In the exact evaluation of Z the deepest path is 33 operations
//    (the dot product's chain: the first w_i = (delta t'_i + t_i) delta, 3
//    operations, c_i w_i, the 28 additions after it and the final + 1; the
//    deepest element, an exponential one, is 18 deep: delta^10 by 9
//    products, 2 gamma delta^10, the difference, a *, four additions of a
//    series sum, E / Tr^4 times it, the 3 operations of w_i and c_i w_i,
//    with 10 additions after it); in s + Z it is 35 (u_i has five
//    operations, and s and Z are added last). The cheap forms below are at
//    most 40 deep (coefficients at most 28: 1 / Tr and its powers up to
//    1 / Tr^4, at most three roundings, products and the additions of
//    contributions; Horner in delta and in delta^2: 2
//    operations per coefficient plus the rounding of delta^2; E times the
//    second polynomial and two additions). Every path is below k = 64.
//    These depths are counted by the machine, not by hand:
//    tests/model/operation_depth_test.cpp evaluates the terms, the
//    coefficients and the forms through a twin of this arithmetic (bit for
//    bit the product's with doubles) over a number type that carries the
//    depth of every value.
//
// 4. One M for both. Multiplying out, Z - 1 and s + Z - 1 are sums of
//    monomials c_i * (Tr factor) * (integer or gamma factor) * delta^j (times E
//    for i >= 19). The exact evaluation's M and the cheap form's M are both
//    at most the sum of the absolute values of all those contributions (the
//    cheap form groups them by power of delta and sums them signed, which
//    leaves their absolute sum as its M). So
//        |Z_exact - Z_cheap| <= 2 gamma_64 Mabs,   2 gamma_64 < 1.43e-14,
//    with Mabs = 1 + sum Babs[j] delta^j + E sum Habs[m] delta^(2m), computed
//    here in floating point from positive terms only, so that it is low by
//    at most a relative gamma_64 itself; the bound used is 2e-14 Mabs.
//
// 5. Range. The bounds are used only for 0.25 <= Tr <= 4 and
//    1e-12 <= delta <= 4. There every intermediate of both evaluations is a
//    normal number: powers of delta down to 1e-132 times coefficients of
//    magnitude above 1e-12, E >= exp(-3.2), Tr^-5 <= 1024, nothing near
//    overflow. Outside that range the solver evaluates exactly.
//
// 6. E without exp. For x = -(gamma delta) delta in [-2^-10, 0] the cheap
//    form replaces E by e4 = 1 + x + x^2/2 + x^3/6 + x^4/24 (Horner). Taylor's
//    remainder is below |x|^5/120 < 1e-17, the Horner roundings below 1e-15,
//    and the library's exp is within 8 ulp (< 1e-15) of exp(x): so
//    |E - e4| <= 2e-15, which moves Z by at most 2e-15 times the absolute
//    polynomial multiplying E; that is added to the bound.
//
// 7. From Z to P. Zlo and Zhi are Zc -/+ bound as rounded: the rounding of
//    that subtraction or addition is below 2^-53 (|Zc| + bound) <= 1.2e-16
//    Mabs (|Zc| <= Mabs up to rounding, Mabs >= 1), well inside the margin
//    between 2e-14 and 2 gamma_64 < 1.43e-14 of 4. The exact pressure is
//    ((Z R) (T + 459.67) / v) / 144 with R, T + 459.67 and v positive: it lies
//    within a relative gamma_4 of Z K, K = R (T + 459.67) / (144 v), so
//    P <= K (Z + gamma_4 |Z|) and P >= K (Z - gamma_4 |Z|), both increasing in
//    Z. A target compares with P as target / K compares with those, and
//    target / K is computed as target zScale within gamma_4 (see
//    pressure_bounds.h for the margin).
//
// 8. The slope. calcDPDVofTV = (s + Z) Tr TcR / v / v R / (-144): with Tr,
//    TcR, v, R positive its sign is the opposite of that of the rounded
//    s + Z, as long as no product underflows to zero. The sign is taken as
//    known only when |S_cheap| exceeds the bound by more than 1e-250; then
//    the magnitude of the result stays above 1e-270 in the range of 5.
//
// 9. Low density. For delta <= d0 = kLowDensity the form is cut after
//    delta^2: Zc = 1 + delta (B1 + delta (B2 + H1)), taking E as 1 in the
//    delta^2 term. The real difference from the full form is
//      sum_{j>=3} B_j delta^j + (E - 1) H1 delta^2 + E sum_{m>=2} H_m delta^(2m),
//    and |E - 1| <= gamma delta^2 (1 + 3u) + 8u (1 - e^-x <= x, the roundings
//    of x, the library's exp within 8 ulp of a value at most 1). So it is at
//    most tail delta^3 + 8u Habs_1 delta^2 (kExpRounding = 1e-15 > 8u) with
//      tail = 1.001 (sum_{j>=3} Babs_j d0^(j-3) + 1.001 gamma d0 Habs_1
//                    + 1.001 sum_{m>=2} Habs_m d0^(2m-3)),
//    formed once per isotherm (1.001 covers the roundings of these positive
//    sums). The rounding part is as in 4 with Mabs <= 1 + delta (Babs_1 +
//    delta (Babs_2 + Habs_1)) + tail delta^3. The same holds for s + Z with
//    its own coefficients. An interval of the low-density form that leaves a
//    comparison open is replaced by the full form's before the exact
//    evaluation is made. Where the low-density forms are not formed, the
//    full form serves at those deltas too (1 to 6 hold at every delta of 5).
//
// 10. Caps. Mabs (with E replaced by its upper bound 1) and the polynomial
//    multiplying E have nonnegative coefficients, so they do not decrease
//    with delta: their values at a delta_cap bound them at every delta <=
//    delta_cap. A solve keeps such a cap, formed 5% above the first delta
//    that needs one and formed anew above any trial delta beyond it; each
//    trial checks its own computed delta against delta_cap.
#include "solvers/certified/pressure_bounds.h"

#include <cmath>
#include <utility>

#include "model/fluid_data.h"
#include "model/maths.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/unrolled.h"

namespace {

constexpr double kExpBound = 2e-15;       // |E - e4|, see 6
constexpr double kSignMargin = 1e-250;    // see 8
constexpr double kTaylorLimit = 0.0009765625;  // 2^-10

// The forms hold Z - 1 up to delta^8 and E's polynomial up to delta^14:
// every term's contributions must land inside them.
constexpr int kTopPolynomialPower = 8;   // B[1..8]
constexpr int kTopExponentialIndex = 7;  // H[1..7], delta^(2m)
static_assert(sizeof(IsothermBounds::B) / sizeof(double) == kTopPolynomialPower + 1 &&
              sizeof(IsothermBounds::H) / sizeof(double) == kTopExponentialIndex + 1);
constexpr bool termsFitTheForms() {
    for (const PolynomialTerm& t : kPolynomialTerm)
        if (t.deltaPower + 1 > kTopPolynomialPower) return false;
    for (const SeriesFactor& f : kSeriesFactor)
        for (int j = 0; j < f.count; ++j)
            if ((f.term[j].deltaPower + 5) / 2 > kTopExponentialIndex) return false;
    return true;
}
static_assert(termsFitTheForms(), "a term lies outside the bounds' forms");

// The coefficients of Z (lane 0) and of s + Z (lane 1) at one power, added
// to side by side: each lane's sum and |value| are the scalar operations'.
using CoefficientPair = double __attribute__((vector_size(16)));
using CoefficientBits = long long __attribute__((vector_size(16)));

// {x, |x|}.
[[gnu::always_inline]] inline CoefficientPair withMagnitude(double x) {
    constexpr CoefficientBits kMagnitude = {-1LL, 0x7fffffffffffffffLL};
    return (CoefficientPair)((CoefficientBits)CoefficientPair{x, x} & kMagnitude);
}
void lowDensityFormOf(const double* B, const double* Babs, const double* H, const double* Habs, int topH,
                      LowDensityForm& out);

}  // namespace

void isothermBoundsAt(double T, const TemperatureTerms& tt, IsothermBounds& out, bool withLowDensity) {
    const double Tr = tt.Tr;
    if (!(Tr >= 0.25 && Tr <= 4.0)) {
        out = {};
        out.T = T;
        out.zPerPressure = 144 / (g_modelState.R * (T + 459.67));
        return;
    }
    // Every field is written below: the coefficients at each power, the
    // low-density forms once formed (until then lowFormed is false and
    // they are zero).
    out.usable = true;
    out.T = T;
    out.zPerPressure = 144 / (g_modelState.R * (T + 459.67));
    out.lowFormed = false;
    out.zLow = {};
    out.sLow = {};
    const double* c = coefResidual();

    // 1 / Tr^q for q = 0..4: one division, then products (a division per
    // factor of every term would be some sixty, the most of this function's
    // time). Each is a monomial in the input Tr with at most three roundings.
    static_assert(kMaxExpTrPower <= 4, "1 / Tr^q is formed up to q = 4");
    const double inv1 = 1 / Tr, inv2 = inv1 * inv1;
    const double invTr[5] = {1.0, inv1, inv2, inv2 * inv1, inv2 * inv2};

    // Each coefficient is a sum of contributions and goes with the sum of
    // their absolute values: the two run side by side in one pair, the sum
    // in lane 0 and the absolute sum in lane 1, and each lane adds its own
    // contributions in the order a loop over the terms adds them. A
    // contribution x k (x formed from Tr, k a constant) enters as
    // {x, |x|} {k, |k|}: |x| |k| is |x k| exactly, as a product's rounding
    // does not depend on the operands' signs, and x (-k) is -(x k). The
    // sums are formed one power after another, each from +0.0: the same
    // operations in the same order for every sum as a loop over the terms
    // adding each contribution where it lands (each sum then stays in a
    // register between its contributions). A power of Z with no
    // contribution of a term where s + Z has one is left as it is: adding
    // +0.0 would not change it (a sum that starts at +0.0 is never -0.0).

    // Polynomial terms (model/term_structure.h): t_i = g_i(Tr) delta^k with
    // g_i = Tr^m / (k + 1). Then w_i = (delta t'_i + t_i) delta = (k + 1) g_i
    // delta^(k+1) and u_i = (k + 1)^2 g_i delta^(k+1), so Z gets
    // c_i (k + 1) g_i = c_i Tr^m and s + Z gets c_i (k + 2) Tr^m at
    // delta^(k+1), Tr^m being Tr, sqrt(Tr) as rounded, 1, 1 / Tr or 1 / Tr^2.
    // The terms are unrolled (the tables are constants): each contribution's
    // operations and the order of the sums are those of a loop over i.
    out.B[0] = out.Bs[0] = out.Babs[0] = out.Bsabs[0] = 0.0;
    unrolled<kTopPolynomialPower>([&](auto power) {
        constexpr int p = power + 1;
        CoefficientPair z = {}, zs = {};
        unrolled<kPolynomialTerms>([&](auto i) {
            constexpr PolynomialTerm term = kPolynomialTerm[i];
            constexpr int k = term.deltaPower;
            if constexpr (k + 1 == p) {
                const double g =
                    term.trHalves == 2 ? Tr : term.trHalves == 1 ? tt.sqrtTr : invTr[-term.trHalves / 2];
                const CoefficientPair cg = withMagnitude(c[i] * g);
                z = z + cg;
                zs = zs + cg * CoefficientPair{k + 2.0, k + 2.0};
            }
        });
        out.B[p] = z[0];
        out.Babs[p] = z[1];
        out.Bs[p] = zs[0];
        out.Bsabs[p] = zs[1];
    });

    // Exponential terms: t_i = f sigma E with f = 1 / Tr^q and sigma = sum a delta^n;
    // the coefficient c_i f is formed as c_i (1 / Tr^q).
    // For each term a delta^n:
    //   w: E f a ((n + 1) delta^(n+1) - 2 gamma delta^(n+3))
    //   w + u: E f a ((n + 1)(n + 2) delta^(n+1) - 2 gamma (2n + 5) delta^(n+3)
    //                 + 4 gamma^2 delta^(n+5))
    // The powers are even: index m holds delta^(2m). A term a delta^n adds
    // to three different powers, so each power takes at most one of its
    // contributions.
    const SeriesCoefficients& sc = seriesCoefficients();
    const double g2 = sc.twoGamma;
    const double g2sq = g2 * g2;
    // {f a, |f a|} of every series term of every exponential term.
    CoefficientPair fa[kExponentialTerms][kSeriesMaxTerms];
    unrolled<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm term = kExponentialTerm[e];
        const double f = c[kPolynomialTerms + e] * invTr[term.trPower];
        unrolled<kSeriesFactor[term.series].count>(
            [&](auto j) { fa[e][j] = withMagnitude(f * sc.a[term.series][j]); });
    });
    out.H[0] = out.Hs[0] = out.Habs[0] = out.Hsabs[0] = 0.0;
    unrolled<kTopExponentialIndex>([&](auto power) {
        constexpr int m = power + 1;
        CoefficientPair z = {}, zs = {};
        unrolled<kExponentialTerms>([&](auto e) {
            constexpr ExponentialTerm term = kExponentialTerm[e];
            unrolled<kSeriesFactor[term.series].count>([&](auto j) {
                constexpr int n = kSeriesFactor[term.series].term[j].deltaPower;
                const CoefficientPair x = fa[e][j];
                if constexpr ((n + 1) / 2 == m) {
                    constexpr double k = n + 1, ks = (n + 1) * (n + 2);
                    z = z + x * CoefficientPair{k, k};
                    zs = zs + x * CoefficientPair{ks, ks};
                } else if constexpr ((n + 3) / 2 == m) {
                    const double ks = g2 * (2 * n + 5);
                    z = z + x * CoefficientPair{-g2, std::fabs(g2)};
                    zs = zs + x * CoefficientPair{-ks, std::fabs(ks)};
                } else if constexpr ((n + 5) / 2 == m) {
                    zs = zs + x * CoefficientPair{g2sq, g2sq};
                }
            });
        });
        out.H[m] = z[0];
        out.Habs[m] = z[1];
        out.Hs[m] = zs[0];
        out.Hsabs[m] = zs[1];
    });
    if (withLowDensity) lowDensityFormsOf(out);
}

void lowDensityFormsOf(IsothermBounds& iso) {
    lowDensityFormOf(iso.B, iso.Babs, iso.H, iso.Habs, 6, iso.zLow);
    lowDensityFormOf(iso.Bs, iso.Bsabs, iso.Hs, iso.Hsabs, 7, iso.sLow);
    iso.lowFormed = true;
}

namespace {

// sum coef[j] x^j for j = 1..top, by Horner.
double hornerFromFirst(const double* coef, int top, double x) {
    double acc = coef[top];
    for (int j = top - 1; j >= 1; --j) acc = acc * x + coef[j];
    return acc * x;
}

// The low-density form (see 9) from the coefficients of a full form.
void lowDensityFormOf(const double* B, const double* Babs, const double* H, const double* Habs, int topH,
                      LowDensityForm& out) {
    const double d0 = kLowDensity;
    const double gamma = seriesCoefficients().gamma;
    out.c1 = B[1];
    out.c2 = B[2] + H[1];
    out.a1 = Babs[1];
    out.a2 = Babs[2] + Habs[1];
    out.h1abs = Habs[1];
    double tail = 0;
    double power = 1;  // d0^(j-3)
    for (int j = 3; j <= 8; ++j) {
        tail = tail + Babs[j] * power;
        power = power * d0;
    }
    tail = tail + 1.001 * gamma * d0 * Habs[1];
    power = d0;  // d0^(2m-3)
    for (int m = 2; m <= topH; ++m) {
        tail = tail + 1.001 * Habs[m] * power;
        power = power * d0 * d0;
    }
    out.tail = 1.001 * tail;
}

// Zc, s + Z and their bounds from the full forms (see 1 to 6).
struct FullForm {
    double E, expError, d2;
};

FullForm fullFormAt(double delta) {
    FullForm f;
    // E as the exact evaluation forms it, or its Taylor polynomial near 1.
    const double x = -(seriesCoefficients().gamma * delta * delta);
    if (x >= -kTaylorLimit) {
        f.E = 1 + x * (1 + x * (0.5 + x * (1.0 / 6 + x * (1.0 / 24))));
        f.expError = kExpBound;
    } else {
        f.E = maths::exp(x);
        f.expError = 0;
    }
    f.d2 = delta * delta;
    return f;
}

// Zc (or Sc) of the full form; its bound from the absolute sums at delta,
// or from those of the cap when delta lies within it (see 10).
void fullBounds(const double* B, const double* Babs, const double* H, const double* Habs, int topH,
                double delta, const FullForm& f, const double* capped, double& center, double& bound) {
    const double p1 = hornerFromFirst(B, 8, delta);
    const double p2 = hornerFromFirst(H, topH, f.d2);
    center = (1.0 + p1) + f.E * p2;
    if (capped) {
        bound = kRelativeBound * capped[0] + f.expError * capped[1];
        return;
    }
    const double m1 = hornerFromFirst(Babs, 8, delta);
    const double m2 = hornerFromFirst(Habs, topH, f.d2);
    bound = kRelativeBound * ((1.0 + m1) + f.E * m2) + f.expError * m2;
}

// The full form's shared values at b.delta, formed once per volume.
FullForm fullFormOf(VolumeBounds& b) {
    if (!b.formed) {
        const FullForm f = fullFormAt(b.delta);
        b.E = f.E;
        b.expError = f.expError;
        b.d2 = f.d2;
        b.formed = true;
    }
    return {b.E, b.expError, b.d2};
}

// The absolute sums of Z and s + Z at a delta 5% above the given one, with
// E taken as 1: they bound those at every smaller delta (see 10).
void refreshCap(const IsothermBounds& iso, double delta, AbsCap& cap) {
    const double d = delta * 1.05;
    const double d2 = d * d;
    const double m1 = hornerFromFirst(iso.Babs, 8, d);
    const double m2 = hornerFromFirst(iso.Habs, 6, d2);
    const double n1 = hornerFromFirst(iso.Bsabs, 8, d);
    const double n2 = hornerFromFirst(iso.Hsabs, 7, d2);
    cap.z[0] = (1.0 + m1) + m2;
    cap.z[1] = m2;
    cap.s[0] = (1.0 + n1) + n2;
    cap.s[1] = n2;
    cap.delta = d;
}

const AbsCap* capFor(VolumeBounds& b) {
    if (!b.cap) return nullptr;
    if (!(b.delta <= b.cap->delta)) refreshCap(*b.iso, b.delta, *b.cap);
    return b.delta <= b.cap->delta ? b.cap : nullptr;
}

}  // namespace

void fullZBounds(VolumeBounds& b) {
    const IsothermBounds& iso = *b.iso;
    double center, bound;
    const AbsCap* cap = capFor(b);
    fullBounds(iso.B, iso.Babs, iso.H, iso.Habs, 6, b.delta, fullFormOf(b), cap ? cap->z : nullptr, center,
               bound);
    b.full = true;
    b.Zlo = center - bound;
    b.Zhi = center + bound;
    b.usable = std::isfinite(b.Zlo) && std::isfinite(b.Zhi) && std::isfinite(b.zScale);
}

namespace {

// Sign of s + Z as far as the bounds tell: +1 positive, -1 negative, 0 open.
int slopeSumSign(VolumeBounds& b, bool full) {
    const IsothermBounds& iso = *b.iso;
    double center, bound;
    if (!full) {
        lowDensityBounds(iso.sLow, b.delta, center, bound);
    } else {
        const AbsCap* cap = capFor(b);
        fullBounds(iso.Bs, iso.Bsabs, iso.Hs, iso.Hsabs, 7, b.delta, fullFormOf(b), cap ? cap->s : nullptr,
                   center, bound);
    }
    bound = bound + kSignMargin;
    if (!std::isfinite(center) || !std::isfinite(bound)) return 0;
    if (center - bound > 0) return 1;
    if (center + bound < 0) return -1;
    return 0;
}

void settleSlope(VolumeBounds& b) {
    if (b.slopeKnown) return;
    b.slopeKnown = true;
    b.slopeSign = 0;
    if (!b.usable) return;
    const bool low = b.delta <= kLowDensity && b.iso->lowFormed;
    if (low) b.slopeSign = slopeSumSign(b, false);
    if (b.slopeSign == 0) b.slopeSign = slopeSumSign(b, true);
}

}  // namespace

Decided slopePositive(VolumeBounds& b) {
    settleSlope(b);
    // s + Z < 0 makes the slope positive.
    return b.slopeSign < 0 ? Decided::yes : b.slopeSign > 0 ? Decided::no : Decided::unknown;
}

Decided slopeNegative(VolumeBounds& b) {
    settleSlope(b);
    return b.slopeSign > 0 ? Decided::yes : b.slopeSign < 0 ? Decided::no : Decided::unknown;
}

IsothermBounds isothermBoundsOf(double T) {
    TemperatureTerms tt;
    temperatureTermsOf(reducedTemperatureOf(T), tt);
    IsothermBounds iso;
    isothermBoundsAt(T, tt, iso);
    return iso;
}
