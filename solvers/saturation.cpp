#include "solvers/saturation.h"

#include <cmath>

#include "model/fluid_data.h"
#include "model/maths.h"
#include "model/model_state.h"
#include "solvers/certified/exact_steps.h"
#include "solvers/certified/saturation_enclosure.h"

// ln(P / Pc) = (a0 tau + a1 tau^1.5 + a2 tau^4 + a3 tau^6.5) / (1 - tau),
// tau = 1 - Tr. Every term is divided by (1 - tau) on its own, and every
// power, tau^4 included, is the correctly rounded power (the bits of the
// library's general power function, formed together).
double calcPsat(double T) {
    ensureModel();
    const FluidData& f = g_fluidData;
    if (T <= f.Tt) return f.Pt;
    if (T >= f.Tc) return f.Pc;
    const double* a = g_psatCoef;
    double tau = 1 - (T + 459.67) / g_modelState.TcR;
    const maths::Powers1_5_4_6_5 p = maths::pow1_5_4_6_5(tau);
    double x = a[0] * tau / (1 - tau)
               + a[1] * p.p1_5 / (1 - tau)
               + a[2] * p.p4 / (1 - tau)
               + a[3] * p.p6_5 / (1 - tau);
    return f.Pc * maths::exp(x);
}

// 32 bisection steps on calcPsat between Tt and Tc, no convergence test;
// the answer is the midpoint of the last step. A midpoint clear of the
// certified enclosure of the crossing takes its outcome from it; else the
// step's comparison P > calcPsat(mid) is made by the certified bound at mid
// where it settles it, and by calcPsat otherwise
// (solvers/certified/saturation_enclosure.h).
double calcTsat(double P) {
    ensureModel();
    const FluidData& f = g_fluidData;
    if (P <= f.Pt) return f.Tt;
    if (P >= f.Pc) return f.Tc;
    double L = 0;
    TsatEnclosure enclosure = {-INFINITY, INFINITY};
    if constexpr (!kExactSteps) {
        L = maths::log(P / f.Pc);
        enclosure = tsatEnclosureOf(L);
    }
    double lo = f.Tt;
    double hi = f.Tc;
    // The 32nd midpoint is the answer whatever its comparison says: only the
    // first 31 steps compare.
    for (int step = 0; step < 31; ++step) {
        const double mid = (hi + lo) * 0.5;
        Decided d = Decided::unknown;
        if constexpr (!kExactSteps) {
            d = tsatStepOf(enclosure, mid);
            if (d == Decided::unknown) d = pressureAbovePsat(mid, L);
        }
        const bool above = d != Decided::unknown ? d == Decided::yes : P > calcPsat(mid);
        if (above)
            lo = mid;
        else
            hi = mid;
    }
    return (hi + lo) * 0.5;
}

// vc (1 - k tau^0.187), with k (initModel) chosen so that the estimate is
// vft at Tt.
double estVf(double T) {
    ensureModel();
    const FluidData& f = g_fluidData;
    if (T <= f.Tt) return f.vft;
    if (T >= f.Tc) return f.vc;
    const double k = g_modelState.estVfK;
    double tau = 1 - (T + 459.67) / g_modelState.TcR;
    return f.vc * (1 - k * maths::pow(tau, 0.187));
}

// R Zg T / Psat / 144 with an estimated vapour compressibility Zg, which
// is Zc at the critical point and close to 1 near the triple point.
double estVg(double T) { return estVgAt(T, calcPsat(T)); }

double estVgAt(double T, double psat) {
    ensureModel();
    const FluidData& f = g_fluidData;
    const double R = g_modelState.R;
    if (T <= f.Tt) return (f.Tt + 459.67) * R / f.Pt / 144;
    if (T >= f.Tc) return f.vc;
    double s = std::sqrt(1 - (T + 459.67) / g_modelState.TcR);
    double e = maths::exp((0.468319200275 * s - 1.88530998752) * s / (1 - 1.09976061535 * s));
    double Zg = 1 - e * (1 - f.Zc);
    return R * Zg * (T + 459.67) / psat / 144;
}
