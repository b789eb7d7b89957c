// Certified comparison of P with calcPsat(T) for Tt < T < Tc, without the
// three powers and the exponential of calcPsat where a bound settles it.
//
// Assumptions: IEEE double arithmetic, round-to-nearest, u = 2^-53; the C
// library's pow and exp within 1 ulp (2u relative) of the exact value, its
// log within 1 ulp.
//
// calcPsat forms tau and 1 - tau (shared with the cheap form below, which
// forms them the same way), then x = sum a_k tau^y_k / (1 - tau) with
// y = 1, 1.5, 4, 6.5, and returns Pc exp(x). Let x* be that sum in real
// arithmetic from the shared tau and X = sum |a_k| tau^y_k / (1 - tau).
//  - calcPsat's x: each power within 2u, a product and a quotient, three
//    additions: |x - x*| <= 8u X.
//  - the cheap x_c uses tau^1.5 = tau sqrt(tau), tau^4 = (tau^2)^2,
//    tau^6.5 = tau^4 tau^2 sqrt(tau): at most 7 roundings per power, 2 more
//    per term and 3 additions: |x_c - x*| <= gamma_12 X < 12.1u X.
//  So |x - x_c| <= 21u X < 2.4e-15 X; the bound uses 4e-15 X_c (X_c, summed
//  from positive terms, is low by less than 1e-14 relative).
//  - Pc exp(x) as rounded lies within a relative 3.1u of Pc e^x, so with
//    L = ln(P / Pc): P > calcPsat(T) whenever L - x > 4u, and P <= calcPsat(T)
//    whenever L - x < -4u.
//  - L is computed as log(P / Pc): within 2u |L| + 1.01u of ln(P / Pc).
// Hence with D = L_c - x_c and margin m = 4e-15 X_c + 1e-15 (|L_c| + |x_c|)
// + 1e-15, which also covers the roundings of D and m themselves:
// D > m gives P > calcPsat(T), D < -m gives P <= calcPsat(T).
//
// Ranges (docs/certified_decisions.md, section 6): x*(tau) decreases
// strictly in tau on [0, 0.63] (its derivative times (1 - tau)^2 is
// a0 + a1 (1.5 tau^0.5 - 0.5 tau^1.5) + a2 (4 tau^3 - 3 tau^4)
// + a3 (6.5 tau^5.5 - 5.5 tau^6.5) < -6.7 there), the computed tau does not
// increase with T (each rounding is monotone), and X grows with tau, so X
// at Tt bounds it for every T in (Tt, Tc). With X_c replaced by that bound
// Xt, a certified outcome at T_a ("above") holds for every T in (Tt, T_a],
// and one at T_b ("not above") for every T in [T_b, Tc).
#include "solvers/certified/saturation_enclosure.h"

#include <cmath>

#include "model/fluid_data.h"
#include "model/model_state.h"

namespace {

constexpr double kTauLimit = 0.63;  // the monotonicity argument covers tau up to here

struct CheapPsat {
    double x, X;
};

// x_c and X_c at tau.
CheapPsat cheapPsatAt(double tau) {
    const double* a = g_psatCoef;
    double om = 1 - tau;
    double sq = std::sqrt(tau);
    double t2 = tau * tau;
    double t4 = t2 * t2;
    double terms[4] = {a[0] * tau / om, a[1] * (tau * sq) / om, a[2] * t4 / om, a[3] * (t4 * t2 * sq) / om};
    return {terms[0] + terms[1] + terms[2] + terms[3],
            std::fabs(terms[0]) + std::fabs(terms[1]) + std::fabs(terms[2]) + std::fabs(terms[3])};
}

double tauOf(double T) { return 1 - (T + 459.67) / g_modelState.TcR; }

// The comparison at T with X_c taken at least Xfloor.
Decided compareAt(double T, double L, double Xfloor) {
    const FluidData& f = g_fluidData;
    if (!(T > f.Tt && T < f.Tc)) return Decided::unknown;
    double tau = tauOf(T);
    if (!(tau >= 1e-12 && tau < kTauLimit)) return Decided::unknown;
    const CheapPsat c = cheapPsatAt(tau);
    double X = c.X > Xfloor ? c.X : Xfloor;
    double D = L - c.x;
    double margin = 4e-15 * X + 1e-15 * (std::fabs(L) + std::fabs(c.x)) + 1e-15;
    if (!std::isfinite(D) || !std::isfinite(margin)) return Decided::unknown;
    if (D > margin) return Decided::yes;
    if (D < -margin) return Decided::no;
    return Decided::unknown;
}

// X at the triple point, raised by 1e-13 relative for the roundings of X_c:
// at least X at every T in (Tt, Tc).
double xAtTriplePoint() {
    static const double Xt = cheapPsatAt(tauOf(g_fluidData.Tt)).X * (1 + 1e-13);
    return Xt;
}

}  // namespace

Decided pressureAbovePsat(double T, double L) { return compareAt(T, L, 0); }

TsatEnclosure tsatEnclosureOf(double L) {
    const FluidData& f = g_fluidData;
    TsatEnclosure e = {-INFINITY, INFINITY};
    const double Xt = xAtTriplePoint();
    if (!(tauOf(f.Tt) < kTauLimit) || !std::isfinite(L) || !(L < 0)) return e;
    // Newton on x_c(tau) = L, from the root of its first term.
    const double* a = g_psatCoef;
    double tau = L / (a[0] + L);
    double slope = 0;
    bool settled = false;
    for (int it = 0; it < 12 && !settled; ++it) {
        if (!(tau > 0 && tau < kTauLimit)) return e;
        const double om = 1 - tau;
        const double sq = std::sqrt(tau);
        const double t3 = tau * tau * tau;
        const double t55 = t3 * tau * tau * sq;
        const double dNum = a[0] + a[1] * (1.5 * sq - 0.5 * tau * sq) + a[2] * (4 * t3 - 3 * t3 * tau)
                            + a[3] * (6.5 * t55 - 5.5 * t55 * tau);
        slope = dNum / (om * om);
        const double next = tau - (cheapPsatAt(tau).x - L) / slope;
        settled = std::fabs(next - tau) <= 1e-15 * tau + 1e-300;
        tau = next;
    }
    if (!settled || !(tau > 0 && tau < kTauLimit) || !(slope < 0)) return e;
    const double TcR = g_modelState.TcR;
    const double root = (1 - tau) * TcR - 459.67;
    // Half-width: the margin over the slope, in F, with room to spare.
    const double margin = 4e-15 * Xt + 1e-15 * (2 * std::fabs(L)) + 1e-15;
    double w = 4 * margin / -slope * TcR + 1e-13 * std::fabs(root);
    for (int attempt = 0; attempt < 3; ++attempt, w *= 16) {
        if (e.aboveUpTo == -INFINITY && compareAt(root - w, L, Xt) == Decided::yes) e.aboveUpTo = root - w;
        if (e.notAboveFrom == INFINITY && compareAt(root + w, L, Xt) == Decided::no) e.notAboveFrom = root + w;
    }
    return e;
}
