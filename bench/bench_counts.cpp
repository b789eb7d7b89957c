// Mean evaluations per call of every worksheet function and engine, over the
// same state sets as the timing benchmarks, from the counting build of the
// core. One line per function, tab-separated:
//   name  pressures  slopes  plain_vectors  t  t'  t''  tTr  pressures_by_bounds  slopes_by_bounds
//   pressures_by_enclosures  slopes_by_enclosures  exact_steps
//   [temperature_midpoints  midpoints_decided  of_which_by_own_root
//    temperature_enclosures  of_which_usable]
// pressures and slopes are the comparisons the solvers make; plain_vectors
// is what the plain evaluation of all of them would compute; t .. tTr are
// the residual vectors this build actually computed; the last two count the
// comparisons that the certified bounds settled without vectors, the last
// two those taken from a certified run of steps (solvers/certified), which
// needs neither vectors nor a bound at the step. The steps executed exactly
// (exact_steps) are pressures + slopes less all four. Where the core decides
// temperature midpoints (TofPH, TofPS, HofPS): the midpoints, those decided
// without a volume solve, and the enclosures of the crossing tried and
// usable. Each Newton iteration on the volume forms one t'' vector, as do
// each exact slope step and each check of a Newton start: t'' less the exact
// slope steps is an upper bound of the Newton iterations.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench_sheet.h"
#include "bench_states.h"
#include "model/evaluation_counts.h"
#include "solvers/volume.h"
#include "worksheet/functions.h"

// The temperature-bisection counts exist in trees that decide its midpoints.
#if __has_include("solvers/certified/temperature_bisection.h")
#include "solvers/certified/temperature_bisection.h"
#define QUORVEX_BENCH_MIDPOINTS 1
#endif
// The comparisons with an enclosure's property, by tier, where the core has
// the cheap bound near a value.
#if __has_include("solvers/certified/property_near_value.h")
#include "solvers/certified/solved_property.h"
#define QUORVEX_BENCH_PROPERTY_TIERS 1
#endif

namespace {

// The counts of decisions taken from certified runs, where the core has
// them (bench/compare links this file to older cores too).
template <class Counts>
double byEnclosures(const Counts& c, bool slopes) {
    if constexpr (requires { c.pressuresByEnclosures; })
        return static_cast<double>(slopes ? c.slopesByEnclosures : c.pressuresByEnclosures);
    else
        return 0;
}

void report(const char* name, size_t calls, const std::function<void()>& run) {
    g_evaluationCounts = {};
#ifdef QUORVEX_BENCH_MIDPOINTS
    g_temperatureBisectionCounts = {};
#endif
#ifdef QUORVEX_BENCH_PROPERTY_TIERS
    g_propertyBoundCounts = {};
#endif
    run();
    const EvaluationCounts& c = g_evaluationCounts;
    double n = static_cast<double>(calls);
    std::printf("%s\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f", name,
                c.pressures / n, c.slopes / n, c.plainVectors / n, c.residualTerms / n,
                c.residualTermsDDelta / n, c.residualTermsDDelta2 / n, c.residualTermsDTr / n,
                c.pressuresByBounds / n, c.slopesByBounds / n, byEnclosures(c, false) / n,
                byEnclosures(c, true) / n,
                (static_cast<double>(c.pressures + c.slopes - c.pressuresByBounds - c.slopesByBounds) -
                 byEnclosures(c, false) - byEnclosures(c, true)) / n);
#ifdef QUORVEX_BENCH_MIDPOINTS
    const TemperatureBisectionCounts& t = g_temperatureBisectionCounts;
    std::printf("\t%.1f\t%.1f\t%.1f\t%.2f\t%.2f", t.midpoints / n, t.midpointsDecided / n, t.midpointsByRoot / n,
                t.enclosures / n, t.enclosuresUsable / n);
#endif
#ifdef QUORVEX_BENCH_PROPERTY_TIERS
    const PropertyBoundCounts& b = g_propertyBoundCounts;
    std::printf("\t%.2f\t%.2f\t%.2f", b.comparisons / n, b.byCheapBound / n, b.byTightForms / n);
#endif
    std::printf("\n");
}

using Fn1 = XLOPER* (*)(double, int32_t);
using Fn2 = XLOPER* (*)(double, double, int32_t);

void one(const char* name, Fn1 fn, const std::vector<BenchState>& states) {
    report((std::string("fn/") + name).c_str(), states.size(), [&] {
        for (const BenchState& s : states) fn(s.a, 0);
    });
}

void two(const char* name, Fn2 fn, const std::vector<BenchState>& states) {
    report((std::string("fn/") + name).c_str(), states.size(), [&] {
        for (const BenchState& s : states) fn(s.a, s.b, 0);
    });
}

void solve(const char* branch, int mode, const std::vector<BenchState>& states) {
    report((std::string("engine/solveV/") + branch).c_str(), states.size(), [&] {
        for (const BenchState& s : states) solveV(s.a, s.b, mode);
    });
}

}  // namespace

int main() {
    Psat(77, 0);  // initialise the model before counting
    std::printf("name\tpressures\tslopes\tplain_vectors\tt\tt'\tt''\ttTr\tpressures_by_bounds\tslopes_by_bounds\t"
                "pressures_by_enclosures\tslopes_by_enclosures\texact_steps");
#ifdef QUORVEX_BENCH_MIDPOINTS
    std::printf("\ttemperature_midpoints\tmidpoints_decided\tof_which_by_own_root\ttemperature_enclosures\t"
                "of_which_usable");
#endif
#ifdef QUORVEX_BENCH_PROPERTY_TIERS
    std::printf("\tproperty_comparisons\tby_cheap_bound\tby_tight_forms");
#endif
    std::printf("\n");
    two("PofTV", PofTV, temperatureVolumeStates());
    two("HofTV", HofTV, temperatureVolumeStates());
    two("SofTV", SofTV, temperatureVolumeStates());
    two("ZofTV", ZofTV, temperatureVolumeStates());
    one("Psat", Psat, saturationTemperatures());
    one("Tsat", Tsat, saturationPressures());
    one("Vf", Vf, saturationTemperatures());
    one("Vg", Vg, saturationTemperatures());
    one("Hf", Hf, saturationTemperatures());
    one("Hg", Hg, saturationTemperatures());
    one("Sf", Sf, saturationTemperatures());
    one("Sg", Sg, saturationTemperatures());
    two("VofTP", VofTP, temperaturePressureStates());
    two("HofTP", HofTP, temperaturePressureStates());
    two("SofTP", SofTP, temperaturePressureStates());
    two("ZofTP", ZofTP, temperaturePressureStates());
    two("TofPH", TofPH, pressureEnthalpyStates());
    two("TofPS", TofPS, pressureEntropyStates());
    two("HofPS", HofPS, pressureEntropyStates());
    for (const auto& [name, fn] : {std::pair<const char*, Fn2>{"VofTP", VofTP}, {"HofTP", HofTP},
                                   {"SofTP", SofTP}, {"ZofTP", ZofTP}}) {
        const std::string n = name;
        two((n + "/liquid").c_str(), fn, liquidStates());
        two((n + "/vapour").c_str(), fn, vapourStates());
        two((n + "/supercritical").c_str(), fn, supercriticalTemperaturePressure());
        two((n + "/near_critical").c_str(), fn, nearCriticalTemperaturePressure());
    }
    two("TofPH/supercritical", TofPH, supercriticalPressureEnthalpy());
    two("TofPS/supercritical", TofPS, supercriticalPressureEntropy());
    two("HofPS/supercritical", HofPS, supercriticalPressureEntropy());
    two("TofPH/near_critical", TofPH, nearCriticalPressureEnthalpy());
    two("TofPS/near_critical", TofPS, nearCriticalPressureEntropy());
    two("HofPS/near_critical", HofPS, nearCriticalPressureEntropy());
    two("TofPH/single_phase", TofPH, singlePhasePressureEnthalpy());
    two("TofPS/single_phase", TofPS, singlePhasePressureEntropy());
    two("HofPS/single_phase", HofPS, singlePhasePressureEntropy());
    two("TofPH/two_phase", TofPH, twoPhasePressureEnthalpy());
    two("TofPS/two_phase", TofPS, twoPhasePressureEntropy());
    two("HofPS/two_phase", HofPS, twoPhasePressureEntropy());
    solve("saturated_liquid", kSaturatedLiquid, saturationTemperatures());
    solve("saturated_vapour", kSaturatedVapour, saturationTemperatures());
    solve("liquid", kStateTP, liquidStates());
    solve("vapour", kStateTP, vapourStates());
    solve("supercritical", kStateTP, supercriticalStates());
    static const std::vector<SheetCell> sheet = propertySheet();
    report("sheet/10000_cells", sheet.size(), [&] { recalculate(sheet); });
    static const std::vector<SheetCell> supercritical = supercriticalSheet();
    report("sheet/supercritical_10000_cells", supercritical.size(), [&] { recalculate(supercritical); });
    return 0;
}
