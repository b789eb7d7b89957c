// log's short path: its table against MPFR, and CORE-MATH's bits (and
// MPFR's, on a sample) for the model's arguments, the whole range and the
// edges of the path, on both fma paths.  The hard cases (upstream's log
// list among them) run through maths::log in maths_test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "model/maths.h"
#include "tests/maths/mpfr_reference.h"
#include "tests/maths/short_path_check.h"
#include "third_party/core-math/quorvex/log_table.h"

// CORE-MATH's log itself, which log's short path must reproduce.
extern "C" double quorvex_cr_log_fma(double x);
extern "C" double quorvex_cr_log_soft(double x);

namespace {

// Each entry: inv_j the multiple of 2^-9 nearest 1/c_j (c_j the centre of
// [1 + j/256, 1 + (j+1)/256)), and -log(inv_j) split as the double nearest
// it plus the double nearest the rest; ln 2 as its 43-bit rounding plus the
// double nearest the rest.
TEST(LogShortPath, TableAndConstantsAreTheRoundedValues) {
    mpfr_t v, rest;
    mpfr_inits2(300, v, rest, static_cast<mpfr_ptr>(nullptr));
    const auto expectSplit = [&](double hi, double lo, const char* what, int j) { expectSplitOf(v, hi, lo, what, j); };
    for (int j = 0; j < 256; ++j) {
        mpfr_set_ui(v, 512 * 512, MPFR_RNDN);
        mpfr_div_ui(v, v, 512 + 2 * j + 1, MPFR_RNDN);  // 512 / c_j, c_j = (512 + 2j + 1) / 512
        mpfr_rint(v, v, MPFR_RNDN);
        mpfr_div_ui(v, v, 512, MPFR_RNDN);
        EXPECT_EQ(bitsOf(kLogTable[j][0]), bitsOf(mpfr_get_d(v, MPFR_RNDN))) << "inv " << j;
        mpfr_set_d(v, kLogTable[j][0], MPFR_RNDN);
        mpfr_log(v, v, MPFR_RNDN);
        mpfr_neg(v, v, MPFR_RNDN);
        expectSplit(kLogTable[j][1], kLogTable[j][2], "-log(inv_j)", j);
    }
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_prec_round(v, 43, MPFR_RNDN);
    EXPECT_EQ(bitsOf(kLogTwoHi), bitsOf(mpfr_get_d(v, MPFR_RNDN)));
    mpfr_set_prec(v, 300);
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, kLogTwoHi, MPFR_RNDN);
    EXPECT_EQ(bitsOf(kLogTwoLo), bitsOf(mpfr_get_d(rest, MPFR_RNDN)));
    mpfr_clears(v, rest, static_cast<mpfr_ptr>(nullptr));
}

// Arguments: the model's Tr in [0.5, 2.6] and delta in [1e-6, 3.5], any
// positive normal, both sides of each table interval's ends in several
// binades, both sides of the window near 1 that goes to CORE-MATH, and
// zero, negative, subnormal and non-finite x.
std::vector<double> logArguments() {
    std::vector<double> xs;
    std::mt19937_64 rng(2718);
    std::uniform_real_distribution<double> tr(0.5, 2.6), delta(1e-6, 3.5), logDelta(std::log(1e-6), std::log(3.5));
    for (int i = 0; i < 100000; ++i) xs.push_back(tr(rng));
    for (int i = 0; i < 50000; ++i) xs.push_back(delta(rng));
    for (int i = 0; i < 30000; ++i) xs.push_back(std::exp(logDelta(rng)));
    for (int i = 0; i < 20000; ++i) xs.push_back(doubleOf(rng() >> 1));  // any positive bits
    for (int i = 0; i < 2000; ++i) xs.push_back(doubleOf(rng()));
    for (int e : {-1022, -300, -2, -1, 0, 1, 5, 1023})
        for (int j = 0; j <= 256; ++j) {
            const double edge = std::ldexp(1.0 + j / 256.0, e);
            xs.push_back(edge);
            xs.push_back(std::nextafter(edge, 0.0));
            xs.push_back(std::nextafter(edge, INFINITY));
        }
    for (double edge : {1 - 0x1p-7, 1 + 0x1p-6, 1.0})
        for (int k = -40; k <= 40; ++k) xs.push_back(doubleOf(bitsOf(edge) + k));
    for (double x : {0.0, -0.0, -1.0, 0x1p-1074, 0x1p-1022, std::nextafter(0x1p-1022, 0.0), 0x1.fffffffffffffp+1023,
                     double(INFINITY), double(-INFINITY), double(NAN), 2.0, 0.5, 2.6, 3.5, 1e-6})
        xs.push_back(x);
    return xs;
}

TEST(LogShortPath, GivesCoreMathsBitsOnBothFmaPaths) {
    const std::vector<double> xs = logArguments();
    ASSERT_GT(xs.size(), 200000u);
    expectCoreMathsBits(MathsFunction::log, xs, quorvex_cr_log_fma, quorvex_cr_log_soft);
}

// What the rounding test examines is within the bound it assumes: log(x)
// within 2^-67.8 + 2^-102 |u| of u + t, measured with MPFR on both fma
// paths; the window near 1 and the special values are the only arguments
// sent to CORE-MATH before the test, and few fail the test.
TEST(LogShortPath, ApproximationIsWithinItsBoundOnBothFmaPaths) {
    useBinary64Range();
    const std::vector<double> xs = logArguments();
    mpfr_t v, sum;
    mpfr_inits2(300, v, sum, static_cast<mpfr_ptr>(nullptr));
    for (bool software : fmaPaths()) {
        const int before = quorvex_maths_set_software_fma(software);
        double worst = 0;  // error / (2^-67.8 + 2^-102 |u|)
        int onPath = 0, roundedHere = 0;
        for (size_t i = 0; i < xs.size(); ++i) {
            const double x = xs[i];
            double u, t;
            const bool normalPositive = x >= 0x1p-1022 && x <= DBL_MAX;
            const bool nearOne = x >= 1 - 0x1p-7 && x < 1 + 0x1p-6;
            if (!quorvex_log_parts(x, &u, &t)) {
                EXPECT_TRUE(!normalPositive || nearOne) << std::hexfloat << x;
                continue;
            }
            EXPECT_TRUE(normalPositive && !nearOne) << std::hexfloat << x;
            ++onPath;
            const double margin = std::fabs(u) * 0x1p-59;
            roundedHere += u + (t + margin) == u + (t - margin);
            if (i % 4 != 0) continue;
            mpfr_set_d(v, x, MPFR_RNDN);
            mpfr_log(v, v, MPFR_RNDN);
            mpfr_set_d(sum, u, MPFR_RNDN);
            mpfr_add_d(sum, sum, t, MPFR_RNDN);  // exact at 300 bits
            mpfr_sub(sum, sum, v, MPFR_RNDN);
            const double bound = std::exp2(-67.8) + std::ldexp(std::fabs(u), -102);
            worst = std::max(worst, std::fabs(mpfr_get_d(sum, MPFR_RNDN)) / bound);
            EXPECT_GT(std::fabs(u), std::exp2(-7.02));
        }
        quorvex_maths_set_software_fma(before);
        std::printf("%s fma: largest error %.3g of the bound; %d of %d arguments on the short path, %.2f%% of those "
                    "sent on to CORE-MATH by the rounding test\n",
                    software ? "software" : "hardware", worst, onPath, static_cast<int>(xs.size()),
                    100.0 * (onPath - roundedHere) / onPath);
        EXPECT_LT(worst, 1.0);
        EXPECT_LT(onPath - roundedHere, onPath / 20);
    }
    mpfr_clears(v, sum, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace
