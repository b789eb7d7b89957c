// The engines beneath the worksheet functions: state functions, saturation
// line, the volume solver per branch, and the residual term vectors at one
// (Tr, delta), whose cost is the unit in which the other figures are read.
#include <string>

#include "bench_common.h"
#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

// A core that still has the vector functions of (Tr, delta) (a baseline of
// bench/compare) is timed through them; the current core through its
// vectors of shared values, each formed with the values of its temperature
// and density.
#if __has_include("model/term_vectors.h")
#include "model/term_vectors.h"
#define QV_VECTOR(plain, shared) plain
using Vector = void (*)(double, double, double*);
#else
#include "model/state_terms.h"
#define QV_VECTOR(plain, shared) shared
using Vector = void (*)(const TemperatureTerms&, const DensityTerms&, double*);
#endif

namespace {

using StateFn = double (*)(double, double);

// One vector at (Tr, delta).
void vectorAt(Vector fn, double Tr, double delta, double* out) {
#if __has_include("model/term_vectors.h")
    fn(Tr, delta, out);
#else
    TemperatureTerms tt;
    temperatureTermsOf(Tr, tt);
    DensityTerms d;
    densityTermsOf(tt, delta, d);
    fn(tt, d, out);
#endif
}

void addStateFunction(const char* name, StateFn fn) {
    benchmark::RegisterBenchmark((std::string("engine/") + name).c_str(), [fn](benchmark::State& st) {
        runOverStates(st, temperatureVolumeStates(), [fn](const BenchState& s) { return fn(s.a, s.b); });
    })->Unit(benchmark::kMicrosecond);
}

void addSolveV(const char* branch, int mode, const std::vector<BenchState>& (*states)()) {
    benchmark::RegisterBenchmark((std::string("engine/solveV/") + branch).c_str(),
                                 [mode, states](benchmark::State& st) {
        runOverStates(st, states(), [mode](const BenchState& s) { return solveV(s.a, s.b, mode); });
    })->Unit(benchmark::kMicrosecond);
}

void addVector(const char* name, Vector fn) {
    benchmark::RegisterBenchmark((std::string("vector/") + name).c_str(), [fn](benchmark::State& st) {
        runOverStates(st, temperatureVolumeStates(), [fn](const BenchState& s) {
            double out[kResidualTerms];
            vectorAt(fn, (s.a + 459.67) / g_modelState.TcR, g_fluidData.vc / s.b, out);
            return out[28];
        });
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerEngineBenchmarks() {
    addStateFunction("calcZofTV", calcZofTV);
    addStateFunction("calcDPDVofTV", calcDPDVofTV);
    addStateFunction("calcSofTV", calcSofTV);
    addStateFunction("calcHofTV", calcHofTV);
    benchmark::RegisterBenchmark("engine/calcPsat", [](benchmark::State& st) {
        runOverStates(st, saturationTemperatures(), [](const BenchState& s) { return calcPsat(s.a); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("engine/calcTsat", [](benchmark::State& st) {
        runOverStates(st, saturationPressures(), [](const BenchState& s) { return calcTsat(s.a); });
    })->Unit(benchmark::kMicrosecond);
    addSolveV("saturated_liquid", kSaturatedLiquid, saturationTemperatures);
    addSolveV("saturated_vapour", kSaturatedVapour, saturationTemperatures);
    addSolveV("liquid", kStateTP, liquidStates);
    addSolveV("vapour", kStateTP, vapourStates);
    addSolveV("supercritical", kStateTP, supercriticalStates);
    addVector("residualTerms", QV_VECTOR(residualTerms, residualTermsOf));
    addVector("residualTermsDDelta", QV_VECTOR(residualTermsDDelta, residualTermsDDeltaOf));
    addVector("residualTermsDDelta2", QV_VECTOR(residualTermsDDelta2, residualTermsDDelta2Of));
    addVector("residualTermsDTr", QV_VECTOR(residualTermsDTr, residualTermsDTrOf));
}
