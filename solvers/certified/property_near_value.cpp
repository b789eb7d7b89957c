// The cheap bound of a property near a value; see property_near_value.h and
// docs/certified_decisions.md (section "The cheap bound near a value").
#include "solvers/certified/property_near_value.h"

#include <cmath>
#include <limits>

#include "model/fluid_data.h"
#include "model/maths.h"
#include "model/model_state.h"
#include "model/powers_and_sums.h"
#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/unrolled.h"

namespace {

constexpr double kU = 0x1p-53;
// An upper bound of a nonnegative quantity formed from nonnegative values
// by at most a few hundred rounded operations (1e-12 > 400 u); the tiny
// addend covers underflow.
double up(double x) { return x * (1 + 1e-12) + 1e-300; }
// The widest interval bounded: vHi / vLo at most 1 + 2^-20.
constexpr double kWidestRatio = 1 + 0x1p-20;

// Upper bounds, at every delta of [dLo, dHi], of the sums over the residual
// elements of |a_i| times the element written with every coefficient and
// sign made positive: sT for t, sD for delta t', sR for tTr. Each also bounds
// the sum of the absolute values of the element's monomials c delta^m E^e.
struct TermMajorants {
    double sT, sD, sR;
};

// The vectors t, t' and tTr at dHi, in at (with tt and d), are given.
TermMajorants termMajorantsOver(const TemperatureTerms& tt, double dLo, double dHi, const TermsAtLowEnd& at) {
    const DensityTerms& d = at.d;
    const double* t = at.t;
    const double* tD = at.tD;
    const double* tTr = at.tTr;
    const double* a = coefResidual();
    double sT = 0, sD = 0, sR = 0;
    // A polynomial element is one monomial, a power of delta at most: its
    // largest absolute value is at dHi.
    unrolled<kPolynomialTerms>([&](auto i) {
        const double ai = std::fabs(a[i]);
        sT += ai * std::fabs(t[i]);
        sD += ai * std::fabs(tD[i]);
        sR += ai * std::fabs(tTr[i]);
    });
    sD *= dHi;
    // An exponential element: E / Tr^q times a series. E = exp(-gamma
    // delta^2) is largest at dLo, at most E(dHi) exp(gamma (dHi^2 - dLo^2))
    // <= E(dHi) (1 + 2 y) for y <= 1; the library's E at dHi is within
    // (1 + u) exp(3 u gamma dHi^2) of E(dHi).
    const SeriesCoefficients& sc = seriesCoefficients();
    const double gd2 = sc.gamma * dHi * dHi;
    const double y = up(gd2 * (3 * (dHi / dLo - 1) + 4 * kU) + 2 * kU);
    const double spreadE = 1 + 2 * y;
    double S0[kSeriesFactors], S1[kSeriesFactors];
    unrolled<kSeriesFactors>([&](auto s) {
        // S0 = sum |A_j| delta^n, S1 = delta sum |A_j| (n delta^(n-1) + 2 gamma delta^(n+1)).
        constexpr SeriesFactor f = kSeriesFactor[s];
        double s0 = 0, s1 = 0;
        unrolled<f.count>([&](auto j) {
            constexpr int n = f.term[j].deltaPower;
            const double A = std::fabs(sc.a[s][j]);
            s0 += A * d.p[n];
            s1 += A * (n * d.p[n] + sc.twoGamma * d.p[n + 2]);
        });
        S0[s] = s0;
        S1[s] = s1;
    });
    unrolled<kExponentialTerms>([&](auto e) {
        constexpr ExponentialTerm x = kExponentialTerm[e];
        const double ae = std::fabs(a[kPolynomialTerms + e]) * (d.eOverTr[x.trPower] * spreadE);
        sT += ae * S0[x.series];
        sD += ae * S1[x.series];
        // tTr = -q sigma E / Tr^(q+1).
        sR += ae * (x.trPower * S0[x.series] * tt.invTr);
    });
    return {up(sT), up(sD), up(sR)};
}


// The power of delta in polynomial element i of tTr (0 for an element of Tr
// alone): delta d(tTr_i)/d delta = n tTr_i.
constexpr int trDerivativePower(int i) {
    const PolynomialElement e = polynomialElement(ResidualVector::dTr, kPolynomialTerm[i]);
    return e.factor == 0 || e.trHalves == 1 || e.trHalves == -1 ? 0 : e.deltaPower;
}

// The signed sums the slope d/d ln delta is formed from, at delta = dHi:
// A1 = sum a (delta t + delta^2 t'), the slope of delta dot(t);
// Z1 = sum a (delta t + 3 delta^2 t' + delta^3 t''), that of Z - 1;
// R1 = sum a (delta tTr + delta d(tTr)/d delta), that of delta dot(tTr),
// with delta d(tTr)/d delta = n tTr for a polynomial element and
// -q delta t' / Tr for an exponential one.
struct SlopeSums {
    double A1, Z1, R1;
};

SlopeSums slopeSumsAt(const TemperatureTerms& tt, TermsAtLowEnd& at, double delta, double Tr) {
    residualTermsDDelta2Of(tt, at.d, at.tDD);
    const double* a = coefResidual();
    const double d2 = delta * delta, d3 = d2 * delta;
    double A1 = 0, Z1 = 0, R1 = 0;
    unrolled<kResidualTerms>([&](auto i) {
        const double dt = delta * at.t[i];
        const double d2tD = d2 * at.tD[i];
        double w;
        if constexpr (i < kPolynomialTerms) {
            constexpr int n = trDerivativePower(i);
            w = n * at.tTr[i];
        } else {
            constexpr int q = kExponentialTerm[i - kPolynomialTerms].trPower;
            w = -q * delta * at.tD[i] / Tr;
        }
        A1 += a[i] * (dt + d2tD);
        Z1 += a[i] * ((dt + 3 * d2tD) + d3 * at.tDD[i]);
        R1 += a[i] * (delta * at.tTr[i] + delta * w);
    });
    return {A1, Z1, R1};
}

// tt, d, t, t' and tTr at (T, vLo) into at, as the state functions form them.
void termsAtLowEndOf(double T, double vLo, TermsAtLowEnd& at) {
    temperatureTermsOf(reducedTemperatureOf(T), at.tt);
    densityTermsOf(at.tt, g_fluidData.vc / vLo, at.d);
    residualTermsOf(at.tt, at.d, at.t);
    residualTermsDDeltaOf(at.tt, at.d, at.tD);
    residualTermsDTrOf(at.tt, at.d, at.tTr);
}

// The bound; with a target (X not NaN) the slope at dHi is formed only
// where the bound from the absolute sums leaves X on the wanted side inside.
// formed: the values at (T, vLo) already in it (termsAtLowEndOf's), or null.
Interval nearValue(IsobarProperty property, double T, double vLo, double vHi, double atInside, double X,
                   bool wantAbove, TermsAtLowEnd* formed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!(vLo > 0 && vLo <= vHi && vHi <= vLo * kWidestRatio && std::isfinite(atInside) && std::isfinite(T)))
        return {nan, nan};
    const FluidData& f = g_fluidData;
    // Every delta the evaluations form, fl(vc / v), lies in [dLo, dHi]:
    // rounding is monotone.
    const double dLo = f.vc / vHi, dHi = f.vc / vLo;
    // x >= ln(dHi / dLo) (ln(1 + z) <= z; the difference is exact).
    const double x = up((dHi - dLo) / dLo);
    TermsAtLowEnd local;
    if (!formed) termsAtLowEndOf(T, vLo, local);
    TermsAtLowEnd& at = formed ? *formed : local;
    const TemperatureTerms& tt = at.tt;
    const TermMajorants m = termMajorantsOver(tt, dLo, dHi, at);
    const double Tr = tt.Tr;
    const double Rj = f.Rj;
    const double lnTr = maths::log(Tr);
    double ideal[kIdealTerms];
    idealTermsDTrOf(tt, lnTr, ideal);
    const double dID = std::fabs(dot(coefIdeal(), ideal, kIdealTerms));
    // |ln delta| over the interval.
    const double lambda = up(std::fabs(maths::log(dHi)) + x);
    const double gd2 = seriesCoefficients().gamma * dHi * dHi;
    // |d (c delta^m E^e) / d ln delta| <= (m + 2 gamma delta^2) |c delta^m E^e|,
    // every m below kDeltaPowers + 2.
    const double powerFactor = up(kDeltaPowers + 2 + 2 * gd2);
    // The entropy's monomials, and its whole tree with absolute values.
    const double sMonomials = up(Rj * (dHi * (Tr * m.sR + m.sT)));
    const double sAbsolute = up(sMonomials + Rj * (dID + lambda));
    // |dX/d ln delta| on [dLo, dHi] is bounded twice: by the monomials'
    // absolute values (Kabs), and by the slope at dHi formed in double (D)
    // plus its rounding (gamma_nD Dabs) and its change over the interval
    // (the second derivative of a monomial by ln delta is at most ((m + 2
    // gamma delta^2)^2 + 4 gamma delta^2) times itself).
    const double F = powerFactor + 1;
    const double change = up((powerFactor * powerFactor + 4 * gd2) * x);
    const int nE = 2 + int(2.01 * gd2);
    const int nD = kTermRoundings + nE + kSlopeRoundings;
    const double gammaD = up(nD * kU / (1 - nD * kU));
    double K, M, monomials, Dabs;
    int depth;
    // The coefficients of h's slope (unused for s).
    double K1 = 0, cZ = 0, Tabs = 0;
    if (property == IsobarProperty::entropy) {
        // s = -Rj ((Tr dot(tTr) + dot(t)) delta + dot(ID) + ln delta).
        monomials = sMonomials;
        K = up(powerFactor * sMonomials + Rj);
        Dabs = up((1 + F) * sMonomials + Rj);
        M = sAbsolute;
        depth = kEntropyRoundings;
    } else {
        // h = K1 ((dot(t) delta + ln delta) Tr + dot(I)) + Z R Tabs / J
        //     + S Tabs, the v of P v cancelling.
        idealTermsOf(tt, lnTr, ideal);
        const double dI = std::fabs(dot(coefIdeal(), ideal, kIdealTerms));
        Tabs = T + 459.67;
        K1 = Rj * g_modelState.TcR;
        cZ = g_modelState.R * Tabs / 778.1692623;
        const double aTr = up(K1 * Tr);
        const double hMonomials =
            up(aTr * dHi * m.sT + up(std::fabs(cZ)) * dHi * (m.sD + m.sT) + std::fabs(Tabs) * sMonomials);
        // The coefficient of ln delta, K1 Tr - Rj Tabs, nearly cancels.
        const double lnDeltaCoefficient = up(std::fabs(K1 * Tr - Rj * Tabs) + 3 * kU * (aTr + Rj * std::fabs(Tabs)));
        monomials = hMonomials;
        K = up(powerFactor * hMonomials + lnDeltaCoefficient);
        Dabs = up((1 + 3 * F + F * F) * hMonomials + aTr + Rj * std::fabs(Tabs));
        M = up(K1 * (Tr * (dHi * m.sT + lambda) + dI) + up(std::fabs(cZ)) * (1 + dHi * (m.sD + m.sT)) +
               std::fabs(Tabs) * sAbsolute);
        depth = kEnthalpyRoundings;
    }
    // The library's E is within (1 + u)^(1 + mE) of exp(-gamma delta^2), its
    // argument's two roundings moved into it: mE >= 2.01 gamma delta^2.
    const int n = depth + nE;
    const double gammaN = up(n * kU / (1 - n * kU));
    const double rounding = 2 * gammaN * M + 2 * kU * std::fabs(atInside);
    const auto bounds = [&](double slopeBound) -> Interval {
        const double B = up(slopeBound * x + rounding);
        if (!std::isfinite(B)) return {nan, nan};
        return {atInside - B, atInside + B};
    };
    const Interval byAbsolute = bounds(K);
    if (!std::isnan(X) && (wantAbove ? X > byAbsolute.hi : X < byAbsolute.lo)) return byAbsolute;
    // The slope at dHi, formed in double.
    const SlopeSums slope = slopeSumsAt(tt, at, dHi, Tr);
    const double Ds = -Rj * ((Tr * slope.R1 + slope.A1) + 1);
    const double D = property == IsobarProperty::entropy ? Ds : (K1 * Tr) * (slope.A1 + 1) + cZ * slope.Z1 + Tabs * Ds;
    const double Kslope = up(std::fabs(D) + gammaD * Dabs + change * monomials);
    return Kslope < K ? bounds(Kslope) : byAbsolute;
}

}  // namespace

Interval propertyNearValue(IsobarProperty property, double T, double vLo, double vHi, double atInside) {
    return nearValue(property, T, vLo, vHi, atInside, std::numeric_limits<double>::quiet_NaN(), false, nullptr);
}

Interval propertyNearValueFor(IsobarProperty property, double T, double vLo, double vHi, double atInside, double X,
                              bool wantAbove) {
    return nearValue(property, T, vLo, vHi, atInside, X, wantAbove, nullptr);
}

// calcSofTV and calcHofTV after they form d, t, t' and Z at (T, vLo): the
// same operations on the same operands.
double propertyAtLowEnd(IsobarProperty property, double T, double vLo, TermsAtLowEnd& at) {
    temperatureTermsOf(reducedTemperatureOf(T), at.tt);
    at.Z = compressibilityWithTermsOf(at.tt, g_fluidData.vc / vLo, at.d, at.t, at.tD);
    return property == IsobarProperty::enthalpy ? enthalpyOfTerms(T, vLo, at.tt, at.d, at.t, at.Z)
                                                : entropyOfTerms(at.tt, at.d, at.t);
}

Interval propertyNearLowEndFor(IsobarProperty property, double T, double vLo, double vHi, double atLow,
                               TermsAtLowEnd& at, double X, bool wantAbove) {
    residualTermsDTrWithTermsOf(at.tt, at.d, at.t, at.tTr);
    return nearValue(property, T, vLo, vHi, atLow, X, wantAbove, &at);
}
