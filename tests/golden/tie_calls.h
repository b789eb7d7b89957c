// Formulas whose arguments are the very values the exact path compares, so
// that each comparison of a certified decision meets a tie: the model
// pressure at every search step and bisection midpoint of a volume solve
// (the plain algorithm replayed on the model's public functions, which do
// not depend on how the solver decides its steps), used as the pressure of
// VofTP, HofTP or ZofTP at the same temperature, exactly and one ulp either
// side; calcPsat at calcTsat's midpoints as the argument of Tsat, and the
// band test's values (the enthalpy or entropy of the saturated liquid and
// vapour) as the target of TofPH or TofPS, the same way. Deterministic for
// a seed, so that two builds see the same formulas.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "golden_formula.h"
#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

namespace golden {

class TieCalls {
public:
    // looped: only the pressures compared on the isotherms above 1300 F,
    // whose loop at large volumes the searches cross.
    explicit TieCalls(uint64_t seed, bool looped = false) : rng_(seed), looped_(looped) {}

    Formula next() {
        while (pending_.empty()) refill();
        Formula f = pending_.back();
        pending_.pop_back();
        return f;
    }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }

    static double modelPressure(double T, double v) { return pressureFromZ(T, v, calcZofTV(T, v)); }

    // The pressures solveV(T, P, 3) compares with P, in order.
    static std::vector<double> comparedPressures(double T, double P) {
        ensureModel();
        const FluidData& f = g_fluidData;
        const ModelState& m = g_modelState;
        double vStart, lowerLimit, upperLimit;
        if (T >= f.Tc) {
            vStart = estVofTP(T, P), lowerLimit = m.vmin, upperLimit = m.vmax;
        } else if (P > calcPsat(T)) {
            vStart = estVf(T), lowerLimit = m.vmin, upperLimit = f.vc;
        } else {
            vStart = estVg(T), lowerLimit = f.vc, upperLimit = m.vmax;
        }
        std::vector<double> seen;
        double vLo = vStart;
        if (vLo > lowerLimit) {
            for (;;) {
                const double p = modelPressure(T, vLo);
                seen.push_back(p);
                if (!(P > p)) break;
                vLo = vLo * 0.999;
                if (!(vLo > lowerLimit)) break;
            }
        }
        double vHi = vStart;
        if (upperLimit > vHi) {
            for (;;) {
                const double p = modelPressure(T, vHi);
                seen.push_back(p);
                if (!(p > P)) break;
                vHi = vHi / 0.99;
                if (!(upperLimit > vHi)) break;
            }
        }
        for (int step = 0; step < 32; ++step) {
            const double v = std::sqrt(vHi * vLo);
            if (calcDPDVofTV(T, v) > 0) {
                vHi = v;
                continue;
            }
            const double p = modelPressure(T, v);
            seen.push_back(p);
            if (p > P)
                vLo = v;
            else
                vHi = v;
        }
        return seen;
    }

    // The values calcPsat takes at calcTsat(P)'s midpoints.
    static std::vector<double> comparedSaturationPressures(double P) {
        const FluidData& f = g_fluidData;
        std::vector<double> seen;
        double lo = f.Tt, hi = f.Tc;
        for (int step = 0; step < 32; ++step) {
            const double mid = (hi + lo) * 0.5;
            const double ps = calcPsat(mid);
            seen.push_back(ps);
            if (P > ps)
                lo = mid;
            else
                hi = mid;
        }
        return seen;
    }

    // The values the band test of TofPH (enthalpy) or TofPS compares at P:
    // the property of the saturated liquid and vapour at calcTsat(P).
    static std::vector<double> bandValues(double P, bool enthalpy) {
        const double Ts = calcTsat(P);
        std::vector<double> seen;
        for (int mode : {kSaturatedLiquid, kSaturatedVapour}) {
            const double v = solveV(Ts, 0, mode);
            seen.push_back(enthalpy ? calcHofTV(Ts, v) : calcSofTV(Ts, v));
        }
        return seen;
    }

    // A value, exactly and one ulp either side, from the last comparisons
    // (those nearest the answer) and from anywhere in the run.
    void addTies(const WorksheetFunction* fn, double a, bool valueIsSecond, const std::vector<double>& seen,
                 bool positiveOnly = true) {
        if (seen.empty()) return;
        const size_t n = seen.size();
        const size_t picks[3] = {n - 1, n > 3 ? n - 4 : 0,
                                 static_cast<size_t>(std::min<double>(n - 1, std::floor(uniform(0, n))))};
        for (size_t k : picks) {
            const double x = seen[k];
            if ((positiveOnly && !(x > 0)) || !std::isfinite(x)) continue;
            for (double value : {std::nextafter(x, -INFINITY), x, std::nextafter(x, INFINITY)}) {
                Formula f;
                f.fn = fn;
                f.units = 0;
                if (valueIsSecond) {
                    f.a = a;
                    f.b = value;
                } else {
                    f.a = value;
                }
                pending_.push_back(f);
            }
        }
    }

    void refill() {
        ensureModel();
        const FluidData& f = g_fluidData;
        const double choice = uniform(0, 1);
        if (choice < 0.2) {
            const double P = logUniform(f.Pt * 1.0001, f.Pc * 0.9999);
            addTies(findFunction("Tsat"), 0, false, comparedSaturationPressures(P));
            return;
        }
        if (choice < 0.3) {
            const double P = logUniform(f.Pt * 1.0001, f.Pc * 0.9999);
            const bool enthalpy = uniform(0, 1) < 0.5;
            addTies(findFunction(enthalpy ? "TofPH" : "TofPS"), P, true, bandValues(P, enthalpy), false);
            return;
        }
        static const char* const names[] = {"VofTP", "HofTP", "ZofTP"};
        const WorksheetFunction* fn = findFunction(names[std::min(2, static_cast<int>(uniform(0, 3)))]);
        if (looped_) {
            const double T = uniform(1300, g_modelState.Tmax);
            addTies(fn, T, true, comparedPressures(T, logUniform(20, 5000)));
            return;
        }
        const double kind = uniform(0, 1);
        double T, P;
        if (kind < 0.4) {  // vapour and gas, low pressures included
            T = uniform(f.Tt, 900);
            P = logUniform(1e-6, 300);
        } else if (kind < 0.7) {  // compressed liquid
            T = uniform(f.Tt, f.Tc);
            P = calcPsat(T) * uniform(1, 20);
        } else if (kind < 0.85) {  // on the saturation line
            T = uniform(f.Tt, f.Tc);
            P = calcPsat(T);
        } else {  // near the critical point
            T = uniform(f.Tc - 5, f.Tc + 5);
            P = uniform(f.Pc - 20, f.Pc + 20);
        }
        addTies(fn, T, true, comparedPressures(T, P));
    }

    std::mt19937_64 rng_;
    bool looped_;
    std::vector<Formula> pending_;
};

}  // namespace golden
