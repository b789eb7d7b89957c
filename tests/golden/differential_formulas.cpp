// Prints formulas for comparing two builds of the add-in outside this
// process (the Windows builds under Wine): <calls> of the random sample of
// random_calls.h, then <calls> tie formulas of tie_calls.h, then a tenth as
// many of each on the isotherms above 1300 F (their looped samples), one
// per line in the form the quorvex tool's eval command reads.
//
// usage: differential_formulas <calls> <seed>
#include <cstdio>
#include <cstdlib>

#include "golden_formula.h"
#include "random_calls.h"
#include "tie_calls.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: differential_formulas <calls> <seed>\n");
        return 2;
    }
    const long calls = std::atol(argv[1]);
    const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    golden::RandomCalls sample(seed);
    golden::TieCalls ties(seed);
    for (long k = 0; k < calls; ++k) std::printf("%s\n", golden::formulaText(sample.next()).c_str());
    for (long k = 0; k < calls; ++k) std::printf("%s\n", golden::formulaText(ties.next()).c_str());
    golden::RandomCalls looped(seed, true);
    golden::TieCalls loopedTies(seed, true);
    for (long k = 0; k < calls / 10; ++k) std::printf("%s\n", golden::formulaText(looped.next()).c_str());
    for (long k = 0; k < calls / 10; ++k) std::printf("%s\n", golden::formulaText(loopedTies.next()).c_str());
    return 0;
}
