// Prints the results of the random sample of random_calls.h (or, with
// "ties", of the tie formulas of tie_calls.h; "looped" and "looped-ties",
// the same on the isotherms above 1300 F), or of the formulas of a file
// (one Name(a,b,units) per line), one per line; linked to the core built
// with QUORVEX_EXACT_STEPS, so that the results are those of the exact
// step-by-step evaluation.
//
// usage: exact_path_dump <calls> <seed> [ties|looped|looped-ties]
//        exact_path_dump --formulas <file>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "golden_formula.h"
#include "random_calls.h"
#include "tie_calls.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--formulas") == 0) {
        FILE* in = std::fopen(argv[2], "r");
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 2;
        }
        char line[256];
        while (std::fgets(line, sizeof line, in)) {
            line[std::strcspn(line, "\n")] = '\0';
            golden::Formula f;
            if (!golden::parseFormula(line, f)) {
                std::fprintf(stderr, "not a formula: %s\n", line);
                return 2;
            }
            std::printf("%s\n", golden::resultText(golden::evaluate(f)).c_str());
        }
        std::fclose(in);
        return 0;
    }
    const char* mode = argc == 4 ? argv[3] : "";
    const bool looped = std::strncmp(mode, "looped", 6) == 0;
    const bool ties = std::strcmp(mode, "ties") == 0 || std::strcmp(mode, "looped-ties") == 0;
    if (argc != 3 && !ties && !looped) {
        std::fprintf(stderr, "usage: exact_path_dump <calls> <seed> [ties|looped|looped-ties] | --formulas <file>\n");
        return 2;
    }
    long calls = std::atol(argv[1]);
    const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    golden::RandomCalls sample(seed, looped);
    golden::TieCalls tieSample(seed, looped);
    for (long k = 0; k < calls; ++k) {
        golden::Formula f = ties ? tieSample.next() : sample.next();
        std::printf("%s\n", golden::resultText(golden::evaluate(f)).c_str());
    }
    return 0;
}
