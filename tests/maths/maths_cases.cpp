// Writes the hard cases and 10^5 random arguments of exp's short path
// (about 1.6*10^5 cases) with MPFR's correctly rounded results, one a line:
//   exp|log|pow  X  Y  RESULT   (each the 16 hex digits of a double's bits)
// for the Windows check program (maths_check.c) under Wine.
//   maths_cases LOG_WORST_CASES_FILE

#include <cinttypes>
#include <cstdio>

#include "tests/maths/hard_cases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: maths_cases LOG_WORST_CASES_FILE\n");
        return 2;
    }
    useBinary64Range();
    std::vector<MathsCase> cases = allHardCases(argv[1], 20000, 250);
    const std::vector<MathsCase> exps = expShortPathCases(100000);
    cases.insert(cases.end(), exps.begin(), exps.end());
    for (const MathsCase& c : cases) {
        const char* name = c.function == MathsFunction::exp ? "exp" : c.function == MathsFunction::log ? "log" : "pow";
        std::printf("%s %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", name, bitsOf(c.x), bitsOf(c.y),
                    bitsOf(mpfrResult(c)));
    }
    return 0;
}
