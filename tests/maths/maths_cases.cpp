// Writes the hard cases with MPFR's correctly rounded results, one a line:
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
    for (const MathsCase& c : allHardCases(argv[1], 20000, 250)) {
        const char* name = c.function == MathsFunction::exp ? "exp" : c.function == MathsFunction::log ? "log" : "pow";
        std::printf("%s %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", name, bitsOf(c.x), bitsOf(c.y),
                    bitsOf(mpfrResult(c)));
    }
    return 0;
}
