// Ties of the temperature bisection: targets equal to the values that the
// bisection of TofPH, TofPS and HofPS compares at its midpoints, and to the
// values of their band test, and one ulp either side of them, where a
// decided step that took the wrong side would show. Each formula goes through this build and through the core built
// with QUORVEX_EXACT_STEPS (exact_path_dump), and the bits must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bisection_formulas.h"
#include "golden_formula.h"
#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/inverse.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "tests/common/temperature_enclosure.h"

namespace {

using golden::stepValue;

// The values compared at the 32 midpoints of the bisection towards X.
std::vector<double> midpointValues(bool enthalpy, double P, double X) {
    std::vector<double> values;
    for (const golden::Midpoint& m : golden::bisectionMidpoints(enthalpy, P, X)) values.push_back(m.value);
    return values;
}

std::vector<golden::Formula> tieFormulas(uint64_t seed, int bases) {
    ensureModel();
    const ModelState& m = g_modelState;
    std::mt19937_64 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto logUniform = [&](double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); };
    static const char* const names[] = {"TofPH", "TofPS", "HofPS"};
    std::vector<golden::Formula> formulas;
    for (int b = 0; b < bases; ++b) {
        golden::Formula f;
        f.fn = golden::findFunction(names[b % 3]);
        const bool enthalpy = b % 3 == 0;
        // Mostly the pressures whose steps are decided, some beyond them.
        double P = logUniform(m.Pmin * 1.1, g_fluidData.Pc * 0.8);
        if (b % 5 == 3) P = logUniform(g_fluidData.Pc * 1.2, m.Pmax / 1.1);
        if (b % 5 == 4) P = logUniform(1e-6, 2000);
        if (b % 10 == 2) P = g_fluidData.Pc * uniform(0.8, 1.2);  // midpoints by their own roots only
        double T0 = uniform(m.Tmin, kHottestDecided);
        if (b % 7 == 3 && P < g_fluidData.Pc) T0 = calcTsat(P) + uniform(-1, 1);  // next to the band
        const double X0 = stepValue(enthalpy, T0, P);
        std::vector<double> targets;
        const std::vector<double> values = midpointValues(enthalpy, P, X0);
        for (int k = 18; k < 32; ++k) targets.push_back(values[k]);  // where the enclosure ends
        targets.push_back(values[static_cast<int>(uniform(0, 18))]);
        // The values at the enclosure's own ends.
        const TargetTemperatureEnclosure e =
            enclosureFor(P, X0, enthalpy ? IsobarProperty::enthalpy : IsobarProperty::entropy);
        if (e.usable) {
            if (std::isfinite(e.Ta)) targets.push_back(stepValue(enthalpy, e.Ta, P));
            if (std::isfinite(e.Tb) && e.Tb <= kHottestDecided) targets.push_back(stepValue(enthalpy, e.Tb, P));
        }
        // The band test's values (the property of the saturated liquid and
        // vapour at Ts), and values just outside the margin of its certified
        // decision, on either side.
        if (P < g_fluidData.Pc) {
            const double Ts = calcTsat(P);
            for (int mode : {kSaturatedLiquid, kSaturatedVapour}) {
                const double v = solveV(Ts, 0, mode);
                const double x = enthalpy ? calcHofTV(Ts, v) : calcSofTV(Ts, v);
                const double scale = enthalpy ? 1.0 : 1.0 / (Ts + 459.67);
                targets.push_back(x);
                for (double d : {1e-6, 1e-4, 1e-2}) {
                    targets.push_back(x - d * scale);
                    targets.push_back(x + d * scale);
                }
            }
        }
        for (double X : targets) {
            if (!std::isfinite(X)) continue;
            f.a = P;
            for (double x : {X, std::nextafter(X, -INFINITY), std::nextafter(X, INFINITY)}) {
                f.b = x;
                formulas.push_back(f);
            }
        }
    }
    return formulas;
}

TEST(TemperatureBisectionTies, SameResultsAsTheExactPath) {
    const long bases = golden::envOr("QUORVEX_TIE_BASES", 150);
    const std::vector<golden::Formula> formulas = tieFormulas(20261212, static_cast<int>(bases));
    ASSERT_GT(formulas.size(), 1000u);
    golden::expectSameResultsAsTheExactPath(formulas);
    std::printf("%zu tie formulas\n", formulas.size());
}

}  // namespace
