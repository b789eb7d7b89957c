/*
 * Builds, once, a table per residual term of polynomials in delta whose values, times E for
 * exponential terms, give the term's delta derivatives, plus polynomials that bound their
 * monomials' magnitudes. It then evaluates, in Arb balls, the derivative sums D[a][b] and I's
 * derivatives at a point or over a box. From these it forms mean-value enclosures of the slope
 * sum, cv, cp, pressure and the enthalpy and entropy parts, and it also encloses the
 * vapour-pressure correlation. prepareModelEnclosure must run before modelDerivativesOf,
 * absoluteSumsOf and largestTrExponent, which all read g_terms. boxDerivativesOf computes the
 * centre and box derivatives that every ...Over function shares.
 */
#include "proofs/model_enclosure.h"

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/term_structure.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Polynomials in delta of degree below kDegrees, coefficients from the
// lowest power.
constexpr int kDegrees = 2 * kMaxSeriesDeltaPower + 8;
// Coefficients are balls, so a coefficient that is only known to lie near 0 keeps its place in the
// degree.
struct Polynomial {
    Ball c[kDegrees];
    int degree;  // the highest power with a coefficient not known to be 0
};

// One residual term c g(delta) u(Tr): g^(a) = P[a](delta) E(delta) with
// E = exp(-gamma delta^2) for an exponential term and 1 for a polynomial
// one; u = Tr^(halves / 2).
struct TermTable {
    double coefficient;
    bool exponential;
    int halves;
    // P[a] is the a-th derivative's polynomial, each made from the one before by nextDerivative.
    Polynomial P[kOrders];
    // Bounds of the absolute values of g^(a)'s monomials over E: every
    // monomial of P[a] counted with its magnitude, no two merged.
    Polynomial A[kOrders];
};
// Filled by prepareModelEnclosure in the order of coefResidual: the polynomial terms first, then
// the exponential ones.
TermTable g_terms[kResidualTerms];

void setDegree(Polynomial& p) {
    // An all-zero polynomial gets degree 0, so polynomialAt still returns its constant c[0].
    p.degree = 0;
    for (int k = 0; k < kDegrees; ++k)
        if (!arb_is_zero(p.c[k].x)) p.degree = k;
}

// P' + sign 2 gamma delta P (sign -1: the next derivative's polynomial of
// P E; +1 on magnitudes: a bound of the magnitudes of its monomials, before
// any two of them cancel).
Polynomial nextDerivative(const Polynomial& p, bool exponential, int sign = -1) {
    Polynomial r;
    for (int k = 0; k < kDegrees; ++k) r.c[k] = Ball(0);
    // The derivative of P: k p_k moves down to power k - 1.
    for (int k = 1; k < kDegrees; ++k) r.c[k - 1] = r.c[k - 1] + Ball(k) * p.c[k];
    if (exponential) {
        const Ball twoGamma = Ball(2 * sign) * Ball(g_fluidData.gamma);
        // The factor E's derivative, sign 2 gamma delta P, shifts every coefficient up one power.
        // For example, with P = delta and sign -1 this gives 1 - 2 gamma delta^2; with sign +1 it
        // gives 1 + 2 gamma delta^2.
        for (int k = 0; k + 1 < kDegrees; ++k) r.c[k + 1] = r.c[k + 1] + twoGamma * p.c[k];
    }
    setDegree(r);
    return r;
}

Ball absoluteOf(const Ball& x) {
    Ball r;
    arb_abs(r.x, x.x);
    return r;
}

Ball polynomialAt(const Polynomial& p, const Ball& x) {
    Ball r(0);
    // Horner's scheme from the highest known power down, so zero coefficients above the degree
    // cost nothing.
    for (int k = p.degree; k >= 0; --k) r = r * x + p.c[k];
    return r;
}

// m (m - 1) ... (m - n + 1) for m = halves / 2 (exact in doubles).
double fallingFactorial(int halves, int n) {
    double r = 1;
    // For example, halves = -2 (Tr^-1) and n = 3 give (-1)(-2)(-3) = -6, the factor of d^3/dTr^3
    // Tr^-1 = -6 Tr^-4.
    for (int j = 0; j < n; ++j) r *= halves / 2.0 - j;
    return r;
}

}  // namespace

void prepareModelEnclosure() {
    const double* c = coefResidual();
    for (int i = 0; i < kResidualTerms; ++i) {
        TermTable& t = g_terms[i];
        t.coefficient = c[i];
        Polynomial& p = t.P[0];
        // Every coefficient is reset, so repeated calls after a change of coefficients leave
        // nothing stale.
        for (int k = 0; k < kDegrees; ++k) p.c[k] = Ball(0);
        if (i < kPolynomialTerms) {
            // delta t_i = Tr^m delta^(k+1) / (k+1)
            const PolynomialTerm& term = kPolynomialTerm[i];
            t.exponential = false;
            t.halves = term.trHalves;
            // The power is raised by one for the factor delta, so deltaPower + 1 must stay below
            // kDegrees.
            p.c[term.deltaPower + 1] = Ball(1) / Ball(term.deltaPower + 1);
        } else {
            // delta t = delta sigma(delta) E / Tr^q, sigma = sum gamma^g delta^n / d
            const ExponentialTerm& term = kExponentialTerm[i - kPolynomialTerms];
            const SeriesFactor& s = kSeriesFactor[term.series];
            t.exponential = true;
            // u = Tr^(-trPower), kept in halves like the polynomial terms.
            t.halves = -2 * term.trPower;
            for (int j = 0; j < s.count; ++j)
                p.c[s.term[j].deltaPower + 1] =
                    powerOf(Ball(g_fluidData.gamma), s.term[j].gammaPower) / Ball(s.term[j].divisor);
        }
        setDegree(p);
        for (int a = 1; a < kOrders; ++a) t.P[a] = nextDerivative(t.P[a - 1], t.exponential);
        // A[0] holds the magnitudes, and deriving with sign +1 adds every contribution positively,
        // so no two monomials can cancel in A[a].
        for (int k = 0; k < kDegrees; ++k) t.A[0].c[k] = absoluteOf(p.c[k]);
        setDegree(t.A[0]);
        for (int a = 1; a < kOrders; ++a) t.A[a] = nextDerivative(t.A[a - 1], t.exponential, +1);
    }
}

// Degrees Fahrenheit to Rankine, divided by the critical temperature in Rankine.
Ball reducedTemperatureOf(const Ball& T) { return (T + Ball(459.67)) / Ball(g_modelState.TcR); }

ModelDerivatives modelDerivativesOf(const Ball& Tr, const Ball& delta) {
    ModelDerivatives m;
    for (int a = 0; a < kOrders; ++a)
        for (int b = 0; b < kOrders; ++b) m.D[a][b] = Ball(0);
    // Half-integer powers of Tr are formed as integer powers of its square root.
    const Ball sqrtTr = sqrtOfNonNegative(Tr);
    // E is the same for every exponential term, so it is formed once.
    const Ball E = expOf(-(Ball(g_fluidData.gamma) * delta * delta));
    for (const TermTable& t : g_terms) {
        Ball g[kOrders], u[kOrders];
        for (int a = 0; a < kOrders; ++a) {
            g[a] = polynomialAt(t.P[a], delta);
            if (t.exponential) g[a] = g[a] * E;
            // u[b] = m (m - 1) ... (m - b + 1) Tr^(m - b), the b-th derivative of Tr^m, with m =
            // halves / 2.
            u[a] = Ball(fallingFactorial(t.halves, a)) * powerOf(sqrtTr, t.halves - 2 * a);
        }
        const Ball cb(t.coefficient);
        for (int a = 0; a < kOrders; ++a)
            for (int b = 0; a + b < kOrders; ++b) m.D[a][b] += cb * g[a] * u[b];
    }
    // I(Tr) = sum a_j I_j and its derivatives.
    const double* coef = coefIdeal();
    const Ball lnTr = logOf(Tr);
    for (int n = 0; n < kOrders; ++n) m.I[n] = Ball(0);
    for (int j = 0; j < kIdealTerms; ++j) {
        const Ball c(coef[j]);
        const IdealTerm& t = kIdealTerm[j];
        switch (t.kind) {
            case IdealKind::power:
                for (int n = 0; n < kOrders; ++n)
                    if (fallingFactorial(2 * t.power, n) != 0)
                        m.I[n] += c * Ball(fallingFactorial(2 * t.power, n)) * powerOf(Tr, t.power - n);
                break;
            case IdealKind::logTr:  // ln Tr, 1/Tr, -1/Tr^2, 2/Tr^3
                m.I[0] += c * lnTr;
                m.I[1] += c * powerOf(Tr, -1);
                m.I[2] += -(c * powerOf(Tr, -2));
                m.I[3] += Ball(2) * c * powerOf(Tr, -3);
                break;
            case IdealKind::trLogTr:  // Tr ln Tr, ln Tr + 1, 1/Tr, -1/Tr^2
                m.I[0] += c * Tr * lnTr;
                m.I[1] += c * (lnTr + Ball(1));
                m.I[2] += c * powerOf(Tr, -1);
                m.I[3] += -(c * powerOf(Tr, -2));
                break;
        }
    }
    return m;
}

AbsoluteSums absoluteSumsOf(const Ball& Tr, const Ball& delta) {
    AbsoluteSums r;
    Ball zPoly(0), sPoly(0), ePart(0), eSlope(0), tE(0), trE(0), zE(0);
    const Ball sqrtTr = sqrtOfNonNegative(Tr);
    // E <= exp(-gamma lo^2) on the box, and <= 1.
    Ball E = expOf(-(Ball(g_fluidData.gamma) * delta * delta));
    // Ehi is a point value at most 1, so each exponential share below is scaled by a single bound
    // instead of by E's ball.
    const Ball Ehi(upperOf(E) < 1 ? upperOf(E) : 1.0);
    for (const TermTable& t : g_terms) {
        // The coefficient's magnitude times Tr^(halves / 2).
        const Ball c = absoluteOf(Ball(t.coefficient)) * powerOf(sqrtTr, t.halves);
        const Ball a0 = polynomialAt(t.A[0], delta), a1 = polynomialAt(t.A[1], delta),
                   a2 = polynomialAt(t.A[2], delta);
        const Ball z = c * (delta * a1 + Ball(2) * a0);
        const Ball sz = c * (delta * delta * a2 + Ball(6) * delta * a1 + Ball(8) * a0);
        // m = |halves| / 2 = |the exponent of Tr|: Tr d/dTr multiplies the monomial by at most
        // this factor, hence the weight in tTr.
        const Ball m = absoluteOf(Ball(t.halves)) * Ball(0.5);
        if (t.exponential) {
            ePart += Ehi * z;
            eSlope += Ehi * sz;
            tE += Ehi * c * a0;
            trE += Ehi * m * c * a0;
            zE += Ehi * z;  // = the share in zAbs
        } else {
            zPoly += z;
            sPoly += sz;
            tE += c * a0;
            trE += m * c * a0;
            zE += z;
        }
    }
    // zAbs and z hold the same sum, except that zAbs adds the 1 of Z.
    r.zAbs = Ball(1) + zPoly + ePart;
    r.zExponential = ePart;
    r.slopeAbs = Ball(1) + sPoly + eSlope;
    r.slopeExponential = eSlope;
    r.t = tE;
    r.tTr = trE;
    r.z = zE;
    // The ideal part, ln Tr counted as |ln Tr| + 1 (its rounding is absolute).
    const double* coef = coefIdeal();
    // Taking |ln Tr| + 1 keeps the ln Tr terms at least 1 even where Tr is near 1.
    const Ball lnTr = absoluteOf(logOf(Tr)) + Ball(1);
    r.ideal = Ball(0);
    r.idealDTr = Ball(0);
    for (int j = 0; j < kIdealTerms; ++j) {
        const Ball c = absoluteOf(Ball(coef[j]));
        const IdealTerm& t = kIdealTerm[j];
        switch (t.kind) {
            case IdealKind::power:
                r.ideal += c * powerOf(Tr, t.power);
                r.idealDTr += c * absoluteOf(Ball(t.power)) * powerOf(Tr, t.power - 1);
                break;
            case IdealKind::logTr:
                r.ideal += c * lnTr;
                r.idealDTr += c * powerOf(Tr, -1);
                break;
            case IdealKind::trLogTr:
                r.ideal += c * Tr * lnTr;
                // The derivative of Tr ln Tr is ln Tr + 1; with lnTr already |ln Tr| + 1, this
                // counts it as |ln Tr| + 2.
                r.idealDTr += c * (lnTr + Ball(1));
                break;
        }
    }
    return r;
}

int largestTrExponent() {
    int halves = 0;
    // The largest |exponent| of a residual term, in halves.
    for (const TermTable& t : g_terms) halves = std::max(halves, std::abs(t.halves));
    // 2 |p| + 2 counts an ideal power Tr^p in halves, plus 2 for its derivative by Tr.
    for (const IdealTerm& t : kIdealTerm) halves = std::max(halves, 2 * std::abs(t.power) + 2);
    // Halves rounded up to whole powers: for example, 7 halves give 4 and 8 halves give 4.
    return (halves + 1) / 2;
}

namespace {

// The centre of a ball, as a ball of radius 0, and the ball minus its
// centre.
Ball centreOf(const Ball& x) {
    Ball r;
    // The midpoint as an exact ball of radius 0, so the centre's evaluation carries no width from
    // the box.
    arb_get_mid_arb(r.x, x.x);
    return r;
}

// f(centre) + f_Tr(box) (Tr - Trc) + f_delta(box) (delta - deltac),
// intersected with f(box).
template <class Value, class ByTr, class ByDelta>
Ball meanValueForm(const BoxDerivatives& b, Value value, ByTr byTr, ByDelta byDelta) {
    // The value is taken at the exact centre with the centre's derivatives. The first-order terms
    // use the derivatives' enclosures over the whole box times the offsets, which contain 0.
    const Ball r = value(b.TrCentre, b.deltaCentre, b.centre) + byTr(b.Tr, b.delta, b.box) * (b.Tr - b.TrCentre) +
                   byDelta(b.Tr, b.delta, b.box) * (b.delta - b.deltaCentre);
    const Ball direct = value(b.Tr, b.delta, b.box);
    Ball both;
    // Both forms enclose the true range. When the intersection is empty, arb_intersection returns
    // 0 and the mean-value form alone is kept.
    if (arb_intersection(both.x, r.x, direct.x, kBallPrecision)) return both;
    return r;
}

Ball slopeSumAt(const Ball&, const Ball& d, const ModelDerivatives& m) {
    // S = 1 + 2 delta D10 + delta^2 D20, with D10 and D20 phi's first and second derivatives by
    // delta.
    return Ball(1) + Ball(2) * d * m.D[1][0] + d * d * m.D[2][0];
}
Ball cvAt(const Ball& Tr, const Ball&, const ModelDerivatives& m) {
    return -(Tr * (Ball(2) * m.D[0][1] + Tr * m.D[0][2] + m.I[2]));
}
Ball QAt(const Ball& Tr, const Ball& d, const ModelDerivatives& m) {
    return Ball(1) + d * m.D[1][0] + Tr * d * m.D[1][1];
}
// R TcR / (144 vc): p = K Tr delta Z.
Ball pressureFactor() { return Ball(g_modelState.R) * Ball(g_modelState.TcR) / (Ball(144) * Ball(g_fluidData.vc)); }

}  // namespace

BoxDerivatives boxDerivativesOf(const Ball& Tr, const Ball& delta) {
    BoxDerivatives b;
    b.Tr = Tr;
    b.delta = delta;
    b.TrCentre = centreOf(Tr);
    b.deltaCentre = centreOf(delta);
    // Two full evaluations: the centre one feeds the mean-value form's value, the box one its
    // derivatives.
    b.centre = modelDerivativesOf(b.TrCentre, b.deltaCentre);
    b.box = modelDerivativesOf(Tr, delta);
    return b;
}

Ball slopeSumOver(const BoxDerivatives& b) {
    return meanValueForm(
        b, slopeSumAt,
        [](const Ball&, const Ball& d, const ModelDerivatives& m) {
            // dS/dTr: each D[a][0] becomes D[a][1].
            return Ball(2) * d * m.D[1][1] + d * d * m.D[2][1];
        },
        [](const Ball&, const Ball& d, const ModelDerivatives& m) {
            // dS/ddelta: 2 D10 + 2 delta D20 from the first term, plus 2 delta D20 + delta^2 D30
            // from the second, giving 4 delta D20.
            return Ball(2) * m.D[1][0] + Ball(4) * d * m.D[2][0] + d * d * m.D[3][0];
        });
}

Ball heatCapacityCvOver(const BoxDerivatives& b) {
    return meanValueForm(
        b, cvAt,
        [](const Ball& t, const Ball&, const ModelDerivatives& m) {
            // d/dTr of -(2 Tr D01 + Tr^2 D02 + Tr I2): 2 D01 + 2 Tr D02 from the first two terms,
            // 2 Tr D02 + Tr^2 D03 from their derivatives, and I2 + Tr I3.
            return -(Ball(2) * m.D[0][1] + Ball(4) * t * m.D[0][2] + t * t * m.D[0][3] + m.I[2] + t * m.I[3]);
        },
        [](const Ball& t, const Ball&, const ModelDerivatives& m) {
            return -(Ball(2) * t * m.D[1][1] + t * t * m.D[1][2]);
        });
}

Ball heatCapacityCpOver(const BoxDerivatives& b) {
    // Q is taken in the direct form over the box only.
    const Ball Q = QAt(b.Tr, b.delta, b.box);
    // Where the slope sum's enclosure contains 0, the quotient is not bounded.
    return heatCapacityCvOver(b) + Q * Q / slopeSumOver(b);
}

Ball pressureOver(const BoxDerivatives& b) {
    const Ball K = pressureFactor();
    return meanValueForm(
        b, [&](const Ball& t, const Ball& d, const ModelDerivatives& m) { return K * t * d * (Ball(1) + d * m.D[1][0]); },
        [&](const Ball& t, const Ball& d, const ModelDerivatives& m) { return K * d * QAt(t, d, m); },
        [&](const Ball& t, const Ball& d, const ModelDerivatives& m) { return K * t * slopeSumAt(t, d, m); });
}

Ball enthalpyDensityPartOver(const BoxDerivatives& b) {
    return meanValueForm(
        b, [](const Ball& t, const Ball& d, const ModelDerivatives& m) { return Ball(1) + d * m.D[1][0] - t * m.D[0][1]; },
        [](const Ball& t, const Ball& d, const ModelDerivatives& m) { return d * m.D[1][1] - m.D[0][1] - t * m.D[0][2]; },
        [](const Ball& t, const Ball& d, const ModelDerivatives& m) { return m.D[1][0] + d * m.D[2][0] - t * m.D[1][1]; });
}

Ball entropyDensityPartOver(const BoxDerivatives& b) {
    return meanValueForm(
        b, [](const Ball& t, const Ball& d, const ModelDerivatives& m) { return -(m.D[0][0] + logOf(d) + t * m.D[0][1]); },
        [](const Ball& t, const Ball&, const ModelDerivatives& m) { return -(Ball(2) * m.D[0][1] + t * m.D[0][2]); },
        [](const Ball& t, const Ball& d, const ModelDerivatives& m) {
            return -(m.D[1][0] + Ball(1) / d + t * m.D[1][1]);
        });
}

Ball enthalpyByLogDensityOver(const BoxDerivatives& b) {
    // Tr F, F = delta D10 + delta^2 D20 - Tr delta D11
    auto F = [](const Ball& t, const Ball& d, const ModelDerivatives& m) {
        return d * m.D[1][0] + d * d * m.D[2][0] - t * d * m.D[1][1];
    };
    return meanValueForm(
        b, [&](const Ball& t, const Ball& d, const ModelDerivatives& m) { return t * F(t, d, m); },
        [&](const Ball& t, const Ball& d, const ModelDerivatives& m) {
            // d/dTr of Tr F is F + Tr dF/dTr, and the two delta D11 terms in dF/dTr cancel.
            return F(t, d, m) + t * (d * d * m.D[2][1] - t * d * m.D[1][2]);
        },
        [](const Ball& t, const Ball& d, const ModelDerivatives& m) {
            // d/ddelta of Tr F: delta^2 D20 gives 2 delta D20 + delta^2 D30, which joins delta D20
            // from delta D10 to make 3 delta D20.
            return t * (m.D[1][0] + Ball(3) * d * m.D[2][0] + d * d * m.D[3][0] - t * m.D[1][1] - t * d * m.D[2][1]);
        });
}

Ball entropyByLogDensityOver(const BoxDerivatives& b) {
    return meanValueForm(
        b,
        [](const Ball& t, const Ball& d, const ModelDerivatives& m) {
            // The value 1 + delta D10 + Tr delta D11, i.e. Q.
            return d * m.D[1][0] + Ball(1) + t * d * m.D[1][1];
        },
        [](const Ball& t, const Ball& d, const ModelDerivatives& m) {
            return Ball(2) * d * m.D[1][1] + t * d * m.D[1][2];
        },
        [](const Ball& t, const Ball& d, const ModelDerivatives& m) {
            return m.D[1][0] + d * m.D[2][0] + t * m.D[1][1] + t * d * m.D[2][1];
        });
}

namespace {

// tau = 1 - Tr, clipped at 0 (T <= Tc).
Ball saturationTauOf(const Ball& T) {
    const Ball tau = Ball(1) - reducedTemperatureOf(T);
    const Ball root = sqrtOfNonNegative(tau);
    // tau is re-formed as the square of its root, so it takes the same treatment of negative parts
    // as the root used in the powers below.
    return root * root;
}

// N = sum a_k tau^e_k, e = 1, 1.5, 4, 6.5, and its derivative by tau.
Ball saturationNumeratorOf(const Ball& tau, const Ball& root) {
    const double* a = g_psatCoef;
    // tau root = tau^1.5 and tau^6 root = tau^6.5.
    return Ball(a[0]) * tau + Ball(a[1]) * tau * root + Ball(a[2]) * powerOf(tau, 4) +
           Ball(a[3]) * powerOf(tau, 6) * root;
}

Ball saturationNumeratorSlopeOf(const Ball& tau, const Ball& root) {
    const double* a = g_psatCoef;
    return Ball(a[0]) + Ball(1.5) * Ball(a[1]) * root + Ball(4) * Ball(a[2]) * powerOf(tau, 3) +
           Ball(6.5) * Ball(a[3]) * powerOf(tau, 5) * root;
}

}  // namespace

Ball saturationPressureOf(const Ball& T) {
    const Ball tau = saturationTauOf(T);
    const Ball N = saturationNumeratorOf(tau, sqrtOfNonNegative(tau));
    // 1 - tau = Tr, the divisor of the correlation's exponent.
    return Ball(g_fluidData.Pc) * expOf(N / (Ball(1) - tau));
}

Ball saturationExponentSlopeOf(const Ball& T) {
    // x = N / (1 - tau): x' = (N' (1 - tau) + N) / (1 - tau)^2.
    const Ball tau = saturationTauOf(T);
    const Ball root = sqrtOfNonNegative(tau);
    const Ball oneMinus = Ball(1) - tau;
    return (saturationNumeratorSlopeOf(tau, root) * oneMinus + saturationNumeratorOf(tau, root)) /
           (oneMinus * oneMinus);
}
