// Shared by the tests of the maths library's short paths: the fma paths
// this processor can run, and the check that a short path gives the bits
// of CORE-MATH's function on each of them.
#ifndef QUORVEX_TESTS_MATHS_SHORT_PATH_CHECK_H
#define QUORVEX_TESTS_MATHS_SHORT_PATH_CHECK_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/maths.h"
#include "tests/maths/mpfr_reference.h"

inline bool sameResult(double a, double b) { return (std::isnan(a) && std::isnan(b)) || bitsOf(a) == bitsOf(b); }

// A value kept as two doubles: hi the double nearest v, lo the double
// nearest v - hi (v at 300 bits).
inline void expectSplitOf(mpfr_srcptr v, double hi, double lo, const char* what, int j) {
    mpfr_t rest;
    mpfr_init2(rest, 300);
    EXPECT_EQ(bitsOf(hi), bitsOf(mpfr_get_d(v, MPFR_RNDN))) << what << " " << j;
    mpfr_sub_d(rest, v, hi, MPFR_RNDN);
    EXPECT_EQ(bitsOf(lo), bitsOf(mpfr_get_d(rest, MPFR_RNDN))) << what << " " << j;
    mpfr_clear(rest);
}

// Software fma always; the instruction too where the processor has it.
inline std::vector<bool> fmaPaths() {
    if (quorvex_maths_hardware_fma_available()) return {false, true};
    return {true};
}

// On each fma path: the library's function (exp or log) gives CORE-MATH's
// bits (coreMathFma / coreMathSoft, the variant of the same path) for every
// argument, and MPFR's for every 16th.
inline void expectCoreMathsBits(MathsFunction f, const std::vector<double>& xs, double (*coreMathFma)(double),
                                double (*coreMathSoft)(double)) {
    useBinary64Range();
    const char* name = f == MathsFunction::exp ? "exp" : "log";
    for (bool software : fmaPaths()) {
        const int before = quorvex_maths_set_software_fma(software);
        int differences = 0;
        for (size_t i = 0; i < xs.size(); ++i) {
            const double x = xs[i], got = f == MathsFunction::exp ? maths::exp(x) : maths::log(x);
            const double want = software ? coreMathSoft(x) : coreMathFma(x);
            const bool againstMpfr = i % 16 == 0;
            if ((!sameResult(got, want) || (againstMpfr && !sameResult(got, mpfrResult({f, x, 0})))) &&
                ++differences <= 5)
                ADD_FAILURE() << std::hexfloat << name << "(" << x << ") gives " << got << ", CORE-MATH " << want
                              << (software ? " (software fma)" : " (fma instruction)");
        }
        quorvex_maths_set_software_fma(before);
        EXPECT_EQ(differences, 0) << name << (software ? " (software fma)" : " (fma instruction)");
    }
}

#endif
