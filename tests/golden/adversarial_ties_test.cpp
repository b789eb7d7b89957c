// Targets aimed where the premises of the certified decisions are weakest,
// against the exact path bit for bit: values within a few margins (and up
// to a few hundred) of a midpoint's value on isotherms next to the critical
// point, at the flattest point of the isotherm, where a root can lie far
// from the step's volume; the ends of the saturation band, just outside the
// band test's margin; the pressures at the ends of the near-critical band
// (0.8 and 1.2 Pc); the compressed liquid below -28 F, where the isotherm
// has two stable stretches; midpoints near the top of the decided range
// (1300 F) and of the temperature range; and every unit code. Each formula
// goes through this build and through the core built with
// QUORVEX_EXACT_STEPS. QUORVEX_ADVERSARIAL_BASES sets the number of
// bases (default 30); QUORVEX_DIFFERENTIAL_SEED the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bisection_formulas.h"
#include "golden_formula.h"
#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/saturation_band.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "tests/common/critical_isotherm.h"
#include "tests/common/temperature_enclosure.h"
#include "worksheet/units.h"

namespace {

// Multiples of the margin M added to a compared value: a wrong decision by a
// root whose value strays by k M shows at the targets between the two.
constexpr double kMarginMultiples[] = {0.5, 1, 1.5, 2, 3, 10, 100, 300};
constexpr int kUnitCodes = 7;  // 0 (internal) and 1..6

class AdversarialFormulas {
public:
    explicit AdversarialFormulas(uint64_t seed) : rng_(seed) {}

    std::vector<golden::Formula> make(int bases) {
        ensureModel();
        for (int b = 0; b < bases; ++b) {
            enthalpy_ = b % 2 == 0;
            fn_ = golden::findFunction(enthalpy_ ? "TofPH" : (b % 4 == 1 ? "TofPS" : "HofPS"));
            switch (b % 6) {
                case 0: flatNearCriticalIsotherms(); break;
                case 1: bandEnds(); break;
                case 2: nearCriticalBandEnds(); break;
                case 3: coldLiquid(); break;
                case 4: topOfTheRange(); break;
                default: nearTheCriticalPoint(); break;
            }
        }
        return formulas_;
    }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
    double margin() const { return enthalpy_ ? kEnthalpyMargin : kEntropyMargin; }

    // X at P, in the internal units, and in one other unit code converted.
    void add(double P, double X) {
        if (!std::isfinite(X) || !(P > 0)) return;
        golden::Formula f;
        f.fn = fn_;
        f.a = P;
        f.b = X;
        f.units = 0;
        formulas_.push_back(f);
        const int units = 1 + static_cast<int>(formulas_.size() % (kUnitCodes - 1));
        f.units = units;
        f.a = toUserValueP(P, units);
        f.b = enthalpy_ ? toUserValueH(X, units) : toUserValueS(X, units);
        formulas_.push_back(f);
    }

    // A compared value exactly, one ulp either side, and kMarginMultiples
    // margins either side.
    void addAround(double P, double value) {
        add(P, value);
        add(P, std::nextafter(value, -INFINITY));
        add(P, std::nextafter(value, INFINITY));
        for (double k : kMarginMultiples) {
            add(P, value - k * margin());
            add(P, value + k * margin());
        }
    }

    // Targets around the values of the midpoints of the bisection towards X0
    // that satisfy near(T), at most `most` of them, and around the last four.
    template <class Near>
    void aroundMidpoints(double P, double X0, Near near, int most) {
        const std::vector<golden::Midpoint> midpoints = golden::bisectionMidpoints(enthalpy_, P, X0);
        int taken = 0;
        for (const golden::Midpoint& m : midpoints) {
            if (taken < most && near(m.T)) {
                addAround(P, m.value);
                ++taken;
            }
        }
        for (size_t k = midpoints.size() - 4; k < midpoints.size(); ++k) addAround(P, midpoints[k].value);
    }

    // A midpoint within 1e-2 F of Tc, on the isobar through the flattest
    // point of its isotherm (P within 1e-6 of that pressure): the bisection
    // towards the midpoint's own value (and a few margins either side)
    // passes through it, and its root there may lie far from the step's
    // volume.
    void flatNearCriticalIsotherms() {
        const FluidData& f = g_fluidData;
        const double T0 = f.Tc + (uniform(0, 1) < 0.75 ? 1 : -1) * logUniform(1e-6, 1e-2);
        double vFlat;
        const double P0 = flattestPressure(std::max(T0, f.Tc + 1e-9), vFlat);
        const std::vector<golden::Midpoint> path =
            golden::bisectionMidpoints(enthalpy_, P0, golden::stepValue(enthalpy_, T0, P0));
        int taken = 0;
        for (const golden::Midpoint& m : path) {
            if (!(std::fabs(m.T - f.Tc) < 1e-2) || taken == 3) continue;
            ++taken;
            const double P = flattestPressure(std::max(m.T, f.Tc + 1e-9), vFlat) *
                             (1 + uniform(-1, 1) * logUniform(1e-13, 1e-6));
            addAround(P, golden::stepValue(enthalpy_, m.T, P));
        }
    }

    // The band test's values at Ts, and values just outside its margin
    // (some 1e-5 Btu/lbm), on both sides.
    void bandEnds() {
        const FluidData& f = g_fluidData;
        const ModelState& m = g_modelState;
        const double P = logUniform(m.Pmin * 1.1, f.Pc * kBandHighestPressureOverPc * 1.05);
        const double Ts = calcTsat(P);
        const double scale = enthalpy_ ? 1.0 : 1.0 / (Ts + 459.67);
        for (int mode : {kSaturatedLiquid, kSaturatedVapour}) {
            const double v = solveV(Ts, 0, mode);
            const double x = enthalpy_ ? calcHofTV(Ts, v) : calcSofTV(Ts, v);
            add(P, x);
            add(P, std::nextafter(x, -INFINITY));
            add(P, std::nextafter(x, INFINITY));
            for (double d : {3e-6, 1e-5, 2e-5, 4e-5, 1e-4}) {
                add(P, x - d * scale);
                add(P, x + d * scale);
            }
        }
    }

    // P at 0.8 and 1.2 Pc and a few ulps or parts in 1e12 either side: the
    // ends of the domain of rule 1 and of the roots-only band.
    void nearCriticalBandEnds() {
        const FluidData& f = g_fluidData;
        const ModelState& m = g_modelState;
        double P = f.Pc * (uniform(0, 1) < 0.5 ? 0.8 : 1.2);
        const double r = uniform(0, 1);
        if (r < 0.3)
            P = std::nextafter(P, r < 0.15 ? 0.0 : INFINITY);
        else if (r < 0.8)
            P = P * (1 + uniform(-1e-12, 1e-12));
        const double X0 = golden::stepValue(enthalpy_, uniform(m.Tmin, kHottestDecided), P);
        aroundMidpoints(P, X0, [](double) { return false; }, 0);
        const TargetTemperatureEnclosure e =
            enclosureFor(P, X0, enthalpy_ ? IsobarProperty::enthalpy : IsobarProperty::entropy);
        if (e.usable && std::isfinite(e.Ta)) addAround(P, golden::stepValue(enthalpy_, e.Ta, P));
        if (e.usable && std::isfinite(e.Tb) && e.Tb <= kHottestDecided)
            addAround(P, golden::stepValue(enthalpy_, e.Tb, P));
    }

    // Compressed liquid below -28 F, where the isotherm has a second stable
    // stretch at larger volumes.
    void coldLiquid() {
        const ModelState& m = g_modelState;
        const double T0 = uniform(m.Tmin, -28);
        const double P = logUniform(calcPsat(T0) * 1.01, m.Pmax / 1.1);
        aroundMidpoints(P, golden::stepValue(enthalpy_, T0, P), [](double T) { return T < -28; }, 4);
    }

    // Midpoints next to 1300 F, above which nothing is decided, and next to
    // the top of the temperature range.
    void topOfTheRange() {
        const FluidData& f = g_fluidData;
        const ModelState& m = g_modelState;
        const double P = uniform(0, 1) < 0.5 ? logUniform(m.Pmin * 1.1, f.Pc * 0.8)
                                             : logUniform(f.Pc * 1.2, m.Pmax / 1.1);
        const double T0 = uniform(0, 1) < 0.7 ? kHottestDecided + uniform(-3, 3) : m.Tmax - uniform(0, 5);
        aroundMidpoints(P, golden::stepValue(enthalpy_, T0, P),
                        [](double T) { return std::fabs(T - kHottestDecided) < 5; }, 4);
    }

    // Anywhere within 1e-2 F of Tc and 1e-3 of Pc.
    void nearTheCriticalPoint() {
        const FluidData& f = g_fluidData;
        const double P = f.Pc * (1 + uniform(-1e-3, 1e-3));
        const double T0 = f.Tc + uniform(-1e-2, 1e-2);
        aroundMidpoints(P, golden::stepValue(enthalpy_, T0, P),
                        [&](double T) { return std::fabs(T - f.Tc) < 1e-2; }, 4);
    }

    std::mt19937_64 rng_;
    bool enthalpy_ = true;
    const golden::WorksheetFunction* fn_ = nullptr;
    std::vector<golden::Formula> formulas_;
};

TEST(AdversarialTies, SameResultsAsTheExactPath) {
    const long bases = golden::envOr("QUORVEX_ADVERSARIAL_BASES", 30);
    const long seed = golden::envOr("QUORVEX_DIFFERENTIAL_SEED", 20261213);
    const std::vector<golden::Formula> formulas =
        AdversarialFormulas(static_cast<uint64_t>(seed)).make(static_cast<int>(bases));
    ASSERT_GT(formulas.size(), 20u * static_cast<size_t>(bases));
    golden::expectSameResultsAsTheExactPath(formulas);
    std::printf("%zu adversarial formulas\n", formulas.size());
}

}  // namespace
