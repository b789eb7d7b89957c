// exp and log of the maths library against CORE-MATH's own functions and
// glibc's, on the model's arguments: latency (each call's argument depends
// on the previous result, as in the chain of a pressure evaluation) and
// throughput (independent calls).
//   build/native/bench/quorvex_bench_maths
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/maths.h"

extern "C" double quorvex_cr_exp_fma(double x);
extern "C" double quorvex_cr_exp_soft(double x);
extern "C" double quorvex_cr_log_fma(double x);
extern "C" double quorvex_cr_log_soft(double x);

namespace {

using Fn = double (*)(double);

// CORE-MATH's functions of the fma variant the library uses, chosen once:
// through a pointer, a call as the library's own dispatch makes.
const Fn coreMathExpVariant = quorvex_maths_uses_hardware_fma() ? quorvex_cr_exp_fma : quorvex_cr_exp_soft;
const Fn coreMathLogVariant = quorvex_maths_uses_hardware_fma() ? quorvex_cr_log_fma : quorvex_cr_log_soft;

double libraryExp(double x) { return maths::exp(x); }
double coreMathExp(double x) { return coreMathExpVariant(x); }
double glibcExp(double x) { return std::exp(x); }
double libraryLog(double x) { return maths::log(x); }
double coreMathLog(double x) { return coreMathLogVariant(x); }
double glibcLog(double x) { return std::log(x); }

// exp of -gamma delta^2 (delta up to 3.6, gamma about 1), log of reduced
// temperatures and densities.
const std::vector<double>& arguments(bool forLog) {
    static const std::vector<double> exps = [] {
        std::mt19937_64 rng(206);
        std::uniform_real_distribution<double> delta(0, 3.6);
        std::vector<double> v(4096);
        for (double& x : v) {
            const double d = delta(rng);
            x = -(d * d);
        }
        return v;
    }();
    static const std::vector<double> logs = [] {
        std::mt19937_64 rng(130);
        std::uniform_real_distribution<double> arg(0.05, 3.6);
        std::vector<double> v(4096);
        for (double& x : v) x = arg(rng);
        return v;
    }();
    return forLog ? logs : exps;
}

// The next argument is the table's plus 2^-60 times the last result: the
// value is the table's (to within rounding), the dependence real.
template <Fn f, bool forLog>
void latency(benchmark::State& state) {
    const std::vector<double>& xs = arguments(forLog);
    double y = 0;
    size_t i = 0;
    for (auto _ : state) {
        y = f(xs[i] + y * 0x1p-60);
        i = (i + 1) & 4095;
    }
    benchmark::DoNotOptimize(y);
}

template <Fn f, bool forLog>
void throughput(benchmark::State& state) {
    const std::vector<double>& xs = arguments(forLog);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(xs[i]));
        i = (i + 1) & 4095;
    }
}

BENCHMARK(latency<libraryExp, false>)->Name("exp/latency/library");
BENCHMARK(latency<coreMathExp, false>)->Name("exp/latency/core-math");
BENCHMARK(latency<glibcExp, false>)->Name("exp/latency/glibc");
BENCHMARK(throughput<libraryExp, false>)->Name("exp/throughput/library");
BENCHMARK(throughput<coreMathExp, false>)->Name("exp/throughput/core-math");
BENCHMARK(throughput<glibcExp, false>)->Name("exp/throughput/glibc");
BENCHMARK(latency<libraryLog, true>)->Name("log/latency/library");
BENCHMARK(latency<coreMathLog, true>)->Name("log/latency/core-math");
BENCHMARK(latency<glibcLog, true>)->Name("log/latency/glibc");
BENCHMARK(throughput<libraryLog, true>)->Name("log/throughput/library");
BENCHMARK(throughput<coreMathLog, true>)->Name("log/throughput/core-math");
BENCHMARK(throughput<glibcLog, true>)->Name("log/throughput/glibc");

}  // namespace

BENCHMARK_MAIN();
