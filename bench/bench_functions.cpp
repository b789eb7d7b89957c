// The nineteen worksheet functions, called through their exported entries
// as Excel calls them, with unit code 0.
#include <string>
#include <utility>

#include "bench_common.h"
#include "worksheet/functions.h"

namespace {

using Fn1 = XLOPER* (*)(double, int32_t);
using Fn2 = XLOPER* (*)(double, double, int32_t);

void add1(const char* name, Fn1 fn, const std::vector<BenchState>& (*states)()) {
    benchmark::RegisterBenchmark((std::string("fn/") + name).c_str(), [fn, states](benchmark::State& st) {
        runOverStates(st, states(), [fn](const BenchState& s) { return fn(s.a, 0)->val.num; });
    })->Unit(benchmark::kMicrosecond);
}

void add2(const char* name, Fn2 fn, const std::vector<BenchState>& (*states)()) {
    benchmark::RegisterBenchmark((std::string("fn/") + name).c_str(), [fn, states](benchmark::State& st) {
        runOverStates(st, states(), [fn](const BenchState& s) { return fn(s.a, s.b, 0)->val.num; });
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerFunctionBenchmarks() {
    add2("PofTV", PofTV, temperatureVolumeStates);
    add2("HofTV", HofTV, temperatureVolumeStates);
    add2("SofTV", SofTV, temperatureVolumeStates);
    add2("ZofTV", ZofTV, temperatureVolumeStates);
    add1("Psat", Psat, saturationTemperatures);
    add1("Tsat", Tsat, saturationPressures);
    add1("Vf", Vf, saturationTemperatures);
    add1("Vg", Vg, saturationTemperatures);
    add1("Hf", Hf, saturationTemperatures);
    add1("Hg", Hg, saturationTemperatures);
    add1("Sf", Sf, saturationTemperatures);
    add1("Sg", Sg, saturationTemperatures);
    add2("VofTP", VofTP, temperaturePressureStates);
    add2("HofTP", HofTP, temperaturePressureStates);
    add2("SofTP", SofTP, temperaturePressureStates);
    add2("ZofTP", ZofTP, temperaturePressureStates);
    add2("TofPH", TofPH, pressureEnthalpyStates);
    add2("TofPS", TofPS, pressureEntropyStates);
    add2("HofPS", HofPS, pressureEntropyStates);
    // The functions of (T, P) per class of states, and the inverse
    // functions at the same states above and near the critical point.
    const std::pair<const char*, Fn2> byTemperatureAndPressure[] = {
        {"VofTP", VofTP}, {"HofTP", HofTP}, {"SofTP", SofTP}, {"ZofTP", ZofTP}};
    for (const auto& [name, fn] : byTemperatureAndPressure) {
        const std::string n = name;
        add2((n + "/liquid").c_str(), fn, liquidStates);
        add2((n + "/vapour").c_str(), fn, vapourStates);
        add2((n + "/supercritical").c_str(), fn, supercriticalTemperaturePressure);
        add2((n + "/near_critical").c_str(), fn, nearCriticalTemperaturePressure);
    }
    add2("TofPH/supercritical", TofPH, supercriticalPressureEnthalpy);
    add2("TofPS/supercritical", TofPS, supercriticalPressureEntropy);
    add2("HofPS/supercritical", HofPS, supercriticalPressureEntropy);
    add2("TofPH/near_critical", TofPH, nearCriticalPressureEnthalpy);
    add2("TofPS/near_critical", TofPS, nearCriticalPressureEntropy);
    add2("HofPS/near_critical", HofPS, nearCriticalPressureEntropy);
    add2("TofPH/single_phase", TofPH, singlePhasePressureEnthalpy);
    add2("TofPS/single_phase", TofPS, singlePhasePressureEntropy);
    add2("HofPS/single_phase", HofPS, singlePhasePressureEntropy);
    add2("TofPH/two_phase", TofPH, twoPhasePressureEnthalpy);
    add2("TofPS/two_phase", TofPS, twoPhasePressureEntropy);
    add2("HofPS/two_phase", HofPS, twoPhasePressureEntropy);
    // Sets of distinct states, whose branches the processor cannot learn
    // from one pass to the next (bench_states.h): the mean is what a sheet
    // of so many different cells costs; the median and slowest state, each
    // state called three times in a row, are not.
    const std::pair<const char*, Fn1> saturated[] = {{"Vf", Vf}, {"Vg", Vg}, {"Hf", Hf},
                                                     {"Hg", Hg}, {"Sf", Sf}, {"Sg", Sg}};
    for (const auto& [name, fn] : saturated)
        add1((std::string(name) + "/distinct").c_str(), fn, distinctSaturationTemperatures);
    add1("Tsat/distinct", Tsat, distinctSaturationPressures);
    add2("HofPS/two_phase_distinct", HofPS, distinctTwoPhasePressureEntropy);
}
