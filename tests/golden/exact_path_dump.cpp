// Prints the results of the random sample of random_calls.h (or, with
// "ties", of the tie formulas of tie_calls.h), one per line; linked to the
// core built with QUORVEX_EXACT_STEPS, so that the results are those of the
// exact step-by-step evaluation.
//
// usage: exact_path_dump <calls> <seed> [ties]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "golden_formula.h"
#include "random_calls.h"
#include "tie_calls.h"

int main(int argc, char** argv) {
    const bool ties = argc == 4 && std::strcmp(argv[3], "ties") == 0;
    if (argc != 3 && !ties) {
        std::fprintf(stderr, "usage: exact_path_dump <calls> <seed> [ties]\n");
        return 2;
    }
    long calls = std::atol(argv[1]);
    const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    golden::RandomCalls sample(seed);
    golden::TieCalls tieSample(seed);
    for (long k = 0; k < calls; ++k) {
        golden::Formula f = ties ? tieSample.next() : sample.next();
        std::printf("%s\n", golden::resultText(golden::evaluate(f)).c_str());
    }
    return 0;
}
