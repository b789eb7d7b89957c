// The baseline of the Python module's benchmark (python_bench.py): one
// worksheet function's plain calculation called in a C++ loop over states
// read from files, in the defined floating-point state, as one thread of
// the module computes them.
//
//   quorvex_native_loop FUNCTION UNITS REPETITIONS OUT A [B]
//
// A and B hold the state arguments as native float64 values; OUT receives
// the results of the last repetition. Prints the fastest repetition's
// elapsed time and CPU time per element in nanoseconds (on a shared
// machine the CPU time is the steadier figure).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "python/src/function_bindings.h"
#include "worksheet/fp_state.h"

namespace {

std::vector<double> readDoubles(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> values(bytes.size() / sizeof(double));
    std::copy(bytes.begin(), bytes.begin() + values.size() * sizeof(double), reinterpret_cast<char*>(values.data()));
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: quorvex_native_loop FUNCTION UNITS REPETITIONS OUT A [B]\n");
        return 2;
    }
    const FunctionBinding* function = bindingOf(argv[1]);
    if (!function || (function->two != nullptr) != (argc == 7)) {
        std::fprintf(stderr, "quorvex_native_loop: %s is not a function of %d state arguments\n", argv[1], argc - 5);
        return 2;
    }
    const int32_t units = std::atoi(argv[2]);
    const int repetitions = std::max(1, std::atoi(argv[3]));
    const std::vector<double> a = readDoubles(argv[5]);
    const std::vector<double> b = argc == 7 ? readDoubles(argv[6]) : a;
    if (a.empty() || b.size() != a.size()) {
        std::fprintf(stderr, "quorvex_native_loop: the state files are empty or of different lengths\n");
        return 2;
    }
    std::vector<double> out(a.size());
    double best = 0;
    double bestCpu = 0;
    FloatingPointScope definedState;
    for (int r = 0; r < repetitions; ++r) {
        auto start = std::chrono::steady_clock::now();
        std::clock_t startCpu = std::clock();
        if (function->one) {
            for (std::size_t i = 0; i < a.size(); ++i) out[i] = function->one(a[i], units);
        } else {
            for (std::size_t i = 0; i < a.size(); ++i) out[i] = function->two(a[i], b[i], units);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double cpuSeconds = static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC;
        best = r == 0 ? seconds : std::min(best, seconds);
        bestCpu = r == 0 ? cpuSeconds : std::min(bestCpu, cpuSeconds);
    }
    std::ofstream(argv[4], std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(double)));
    std::printf("%.3f %.3f\n", best * 1e9 / static_cast<double>(a.size()), bestCpu * 1e9 / static_cast<double>(a.size()));
    return 0;
}
