// The maths library against MPFR, on both fma paths, and the software fma
// against the instruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model/maths.h"
#include "tests/maths/hard_cases.h"
#include "tests/maths/short_path_check.h"
#include "third_party/core-math/quorvex/exp_table.h"

// CORE-MATH's exp itself, which exp's short path must reproduce.
extern "C" double quorvex_cr_exp_fma(double x);
extern "C" double quorvex_cr_exp_soft(double x);

namespace {

__attribute__((target("fma"))) double hardwareFma(double x, double y, double z) { return __builtin_fma(x, y, z); }

double libraryResult(const MathsCase& c) {
    switch (c.function) {
        case MathsFunction::exp: return maths::exp(c.x);
        case MathsFunction::log: return maths::log(c.x);
        case MathsFunction::pow: return maths::pow(c.x, c.y);
    }
    return 0;
}

const char* nameOf(MathsFunction f) {
    return f == MathsFunction::exp ? "exp" : f == MathsFunction::log ? "log" : "pow";
}

// Runs the cases on the chosen fma path; the number of differences from MPFR.
int differencesFromMpfr(const std::vector<MathsCase>& cases, bool softwareFma) {
    const int before = quorvex_maths_set_software_fma(softwareFma);
    int differences = 0;
    for (const MathsCase& c : cases) {
        const double got = libraryResult(c), want = mpfrResult(c);
        if (!sameResult(got, want) && ++differences <= 5)
            ADD_FAILURE() << nameOf(c.function) << "(" << std::hexfloat << c.x << ", " << c.y << ") gives " << got
                          << ", correctly rounded " << want << (softwareFma ? " (software fma)" : " (fma instruction)");
    }
    quorvex_maths_set_software_fma(before);
    return differences;
}

TEST(Maths, HardCasesAreCorrectlyRoundedOnBothFmaPaths) {
    useBinary64Range();
    const std::vector<MathsCase> cases = allHardCases(QUORVEX_LOG_WORST_CASES, 20000, 250);
    ASSERT_GT(cases.size(), 130000u);  // upstream's log list was read
    if (!quorvex_maths_hardware_fma_available()) std::printf("no fma instruction here: software path only\n");
    for (bool software : fmaPaths()) EXPECT_EQ(differencesFromMpfr(cases, software), 0);
}

TEST(Maths, SoftwareFmaCanBeForcedAndReleased) {
    const int before = quorvex_maths_set_software_fma(1);
    EXPECT_FALSE(quorvex_maths_uses_hardware_fma());
    quorvex_maths_set_software_fma(0);
    EXPECT_EQ(quorvex_maths_uses_hardware_fma(), quorvex_maths_hardware_fma_available());
    quorvex_maths_set_software_fma(before);
}

// Random triples: any bits; products cancelling against z (the hard part of
// an fma); results in the subnormal range and near overflow.
TEST(SoftwareFma, GivesTheInstructionsBits) {
    if (!quorvex_maths_hardware_fma_available()) GTEST_SKIP() << "no fma instruction to compare with";
    std::mt19937_64 rng(1812);
    std::uniform_int_distribution<int> exponent(-1100, 1100);
    std::uniform_real_distribution<double> significand(1, 2);
    const auto anyDouble = [&] { return doubleOf(rng()); };
    const auto scaled = [&](int lo, int hi) {
        const double s = std::ldexp(significand(rng), lo + static_cast<int>(rng() % (hi - lo + 1)));
        return (rng() & 1) ? s : -s;
    };
    int differences = 0;
    const auto check = [&](double x, double y, double z) {
        const double soft = quorvex_soft_fma(x, y, z), hard = hardwareFma(x, y, z);
        if (!sameResult(soft, hard) && ++differences <= 5)
            ADD_FAILURE() << std::hexfloat << "fma(" << x << ", " << y << ", " << z << "): " << soft << " vs " << hard;
    };
    for (int i = 0; i < 1000000; ++i) {
        check(anyDouble(), anyDouble(), anyDouble());
        const double x = scaled(-540, 540), y = scaled(-540, 540);
        const double p = x * y;
        check(x, y, -p);                                                // the product's rounding error
        check(x, y, -p * (1 + std::ldexp(significand(rng) - 1, -static_cast<int>(rng() % 60))));
        check(x, y, std::ldexp(p, static_cast<int>(rng() % 240) - 120));
        check(scaled(-560, -500), scaled(-560, -480), scaled(-1074, -1000));  // subnormal results
        check(scaled(500, 520), scaled(500, 512), scaled(1000, 1023));        // near overflow
        check(scaled(-30, 30), scaled(-30, 30), 0.0);
    }
    const double specials[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1.0, -1.0, 0x1p-1074, 0x1p1023, 3.0};
    for (double a : specials)
        for (double b : specials)
            for (double c : specials) check(a, b, c);
    EXPECT_EQ(differences, 0);
}

// x^1.5, x^4 and x^6.5 formed together against MPFR: every case of pow
// with those exponents in the hard cases (midpoints, exact results, the
// hardest of the saturation curve's draws, special bases), random tau of
// the saturation curve and bases over the whole range of the fast path and
// beyond it.
std::vector<double> basesForThePowers() {
    std::vector<double> bases;
    for (const MathsCase& c : allHardCases(QUORVEX_LOG_WORST_CASES, 20000, 250))
        if (c.function == MathsFunction::pow && (c.y == 1.5 || c.y == 4.0 || c.y == 6.5)) bases.push_back(c.x);
    std::mt19937_64 rng(6545);
    std::uniform_real_distribution<double> tau(0, 0.63), exponent(-70, 70);
    for (int i = 0; i < 100000; ++i) bases.push_back(tau(rng));
    for (int i = 0; i < 20000; ++i) bases.push_back(std::exp2(exponent(rng)));
    for (double x : {0x1p-60, 0x1p60, std::nextafter(0x1p-60, 0.0), std::nextafter(0x1p60, 0x1p61), 1.0, 0.0,
                     -0.0, -0.25, double(INFINITY), double(NAN), 0x1p-1074})
        bases.push_back(x);
    return bases;
}

const double kPowerExponents[3] = {1.5, 4.0, 6.5};

TEST(Powers1_5_4_6_5, AreThePowsCorrectlyRoundedBitsOnBothFmaPaths) {
    useBinary64Range();
    const std::vector<double> bases = basesForThePowers();
    for (bool software : fmaPaths()) {
        const int before = quorvex_maths_set_software_fma(software);
        int differences = 0;
        for (double x : bases) {
            double got[3];
            quorvex_pow_1_5_4_6_5(x, got);
            for (int k = 0; k < 3; ++k) {
                const double want = mpfrResult({MathsFunction::pow, x, kPowerExponents[k]});
                if (!sameResult(got[k], want) && ++differences <= 5)
                    ADD_FAILURE() << std::hexfloat << x << "^" << kPowerExponents[k] << ": " << got[k]
                                  << ", correctly rounded " << want << (software ? " (software fma)" : "");
            }
        }
        quorvex_maths_set_software_fma(before);
        EXPECT_EQ(differences, 0);
    }
}

// The rounding test leaves exact midpoints to the general pow (the
// double-double then lies exactly on the boundary) and decides everything
// else the model meets itself, exact results included.
TEST(Powers1_5_4_6_5, OnlyMidpointsAndBasesOutOfRangeGoToTheGeneralPow) {
    for (bool software : fmaPaths()) {
        const int before = quorvex_maths_set_software_fma(software);
        double r[3];
        int midpoints = 0;
        for (const MathsCase& c : powerMidpointCases()) {
            const int k = c.y == 1.5 ? 0 : c.y == 4.0 ? 1 : 2;
            const bool midpoint = distanceToMidpoint(c) == 0;
            midpoints += midpoint;
            EXPECT_EQ((quorvex_pow_1_5_4_6_5(c.x, r) >> k) & 1, midpoint ? 1 : 0)
                << std::hexfloat << c.x << "^" << c.y;
        }
        EXPECT_EQ(midpoints, 900);
        std::mt19937_64 rng(65);
        std::uniform_real_distribution<double> tau(0, 0.63);
        int fallbacks = 0;
        for (int i = 0; i < 100000; ++i) fallbacks += quorvex_pow_1_5_4_6_5(tau(rng), r) != 0;
        EXPECT_EQ(fallbacks, 0);
        EXPECT_EQ(quorvex_pow_1_5_4_6_5(0x1p-61, r), 7);
        EXPECT_EQ(quorvex_pow_1_5_4_6_5(NAN, r), 7);
        EXPECT_EQ(quorvex_pow_1_5_4_6_5(0.25, r), 0);  // 0.125, 2^-8, 2^-13: exact
        EXPECT_EQ(r[2], 0x1p-13);
        quorvex_maths_set_software_fma(before);
    }
}

// The double-doubles within the error bound the rounding test assumes (23
// u^2 relative, u = 2^-53; the test allows 2^-98), measured with MPFR, and
// the same double-doubles on both fma paths.
TEST(Powers1_5_4_6_5, DoubleDoublesAreWithinTheirBoundOnBothFmaPaths) {
    std::mt19937_64 rng(1098);
    std::uniform_real_distribution<double> tau(0, 0.63), exponent(-60, 60);
    mpfr_t v, e, sum;
    mpfr_inits2(400, v, e, sum, static_cast<mpfr_ptr>(nullptr));
    double worst = 0;
    int differentPaths = 0;
    for (int i = 0; i < 40000; ++i) {
        const double x = (i & 1) ? tau(rng) : std::exp2(exponent(rng));
        if (x < 0x1p-60) continue;
        double hi[2][3], lo[2][3];
        for (bool software : fmaPaths()) {
            const int before = quorvex_maths_set_software_fma(software);
            quorvex_pow_1_5_4_6_5_parts(x, hi[software], lo[software]);
            quorvex_maths_set_software_fma(before);
        }
        if (fmaPaths().size() == 2)
            for (int k = 0; k < 3; ++k)
                differentPaths += bitsOf(hi[0][k]) != bitsOf(hi[1][k]) || bitsOf(lo[0][k]) != bitsOf(lo[1][k]);
        const bool software = fmaPaths().back();
        for (int k = 0; k < 3; ++k) {
            mpfr_set_d(v, x, MPFR_RNDN);
            mpfr_set_d(e, kPowerExponents[k], MPFR_RNDN);
            mpfr_pow(v, v, e, MPFR_RNDN);
            mpfr_set_d(sum, hi[software][k], MPFR_RNDN);
            mpfr_add_d(sum, sum, lo[software][k], MPFR_RNDN);  // exact at 400 bits
            mpfr_sub(sum, sum, v, MPFR_RNDN);
            mpfr_div(sum, sum, v, MPFR_RNDN);
            worst = std::max(worst, std::fabs(mpfr_get_d(sum, MPFR_RNDN)));
            EXPECT_LE(std::fabs(lo[software][k]), std::ldexp(std::fabs(hi[software][k]), -53));
        }
    }
    mpfr_clears(v, e, sum, static_cast<mpfr_ptr>(nullptr));
    std::printf("largest relative error of the double-doubles: %.3g u^2\n", worst / 0x1p-106);
    EXPECT_LE(worst, 23 * 0x1p-106);
    EXPECT_EQ(differentPaths, 0);
}

// exp's table and constants against MPFR at 300 bits: each the double
// nearest its value, the low parts the double nearest what is left.
TEST(ExpShortPath, TableAndConstantsAreTheRoundedValues) {
    mpfr_t v;
    mpfr_init2(v, 300);
    const auto expectSplit = [&](double hi, double lo, const char* what, int j) { expectSplitOf(v, hi, lo, what, j); };
    for (int j = 0; j < 256; ++j) {
        mpfr_set_si(v, j, MPFR_RNDN);
        mpfr_div_ui(v, v, 256, MPFR_RNDN);
        mpfr_exp2(v, v, MPFR_RNDN);
        expectSplit(kExp2Table[j][0], kExp2Table[j][1], "2^(j/256)", j);
    }
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_div_ui(v, v, 256, MPFR_RNDN);
    expectSplit(kExpStepHi, kExpStepLo, "ln(2)/256", 0);
    mpfr_ui_div(v, 1, v, MPFR_RNDN);
    EXPECT_EQ(bitsOf(kExpInvStep), bitsOf(mpfr_get_d(v, MPFR_RNDN)));
    mpfr_clear(v);
}

// Arguments for exp's short path: the model's -gamma delta^2, the whole
// range it takes, both sides of each rounding boundary of kd (x at
// (kd + 1/2) ln(2)/256, where |r| is largest), every table index, tiny and
// subnormal x, the ends of the range and beyond, and any bits at all.
std::vector<double> expArguments() {
    std::vector<double> xs;
    std::mt19937_64 rng(707);
    std::uniform_real_distribution<double> model(-50, 0), range(-707, 707), unit(0, 1);
    for (int i = 0; i < 100000; ++i) xs.push_back(model(rng));
    for (int i = 0; i < 20000; ++i) xs.push_back(range(rng));
    for (int i = 0; i < 20000; ++i) {
        const double boundary = (std::floor(range(rng) * 256 / M_LN2) + 0.5) * M_LN2 / 256;
        xs.push_back(boundary);
        xs.push_back(std::nextafter(boundary, 0.0));
        xs.push_back(std::nextafter(boundary, 1000.0));
    }
    for (int j = -300; j < 300; ++j) xs.push_back(j * M_LN2 / 256);
    for (int i = 0; i < 2000; ++i) {
        const double tiny = std::ldexp(1 + unit(rng), -static_cast<int>(rng() % 1075));
        xs.push_back(tiny);
        xs.push_back(-tiny);
        xs.push_back(doubleOf(rng()));
    }
    for (double x : {0.0, -0.0, 707.0, -707.0, std::nextafter(707.0, 0.0), std::nextafter(-707.0, 0.0),
                     std::nextafter(707.0, 1e3), std::nextafter(-707.0, -1e3), 0x1p-1074, -0x1p-1074, 0x1p-54,
                     -0x1p-54, 0x1p-53, -0x1p-53, 709.78, -745.1, double(INFINITY), double(-INFINITY), double(NAN)})
        xs.push_back(x);
    return xs;
}

// The short path gives CORE-MATH's bits for every argument on both fma
// paths (and those bits are MPFR's, on the hard cases above and a sample
// here).
TEST(ExpShortPath, GivesCoreMathsBitsOnBothFmaPaths) {
    expectCoreMathsBits(MathsFunction::exp, expArguments(), quorvex_cr_exp_fma, quorvex_cr_exp_soft);
}

// What the rounding test examines is within the bound it assumes:
// exp(x) / 2^(kd >> 8) within 6.6e-19 of th + tl + th q, measured with
// MPFR, on both fma paths; |r| stays below 2^-9.5 (q below 0.00136).
TEST(ExpShortPath, ApproximationIsWithinItsBoundOnBothFmaPaths) {
    useBinary64Range();
    std::vector<double> xs = expArguments();
    xs.erase(std::remove_if(xs.begin(), xs.end(), [](double x) { return !(std::fabs(x) <= 707); }), xs.end());
    mpfr_t v, sum;
    mpfr_inits2(300, v, sum, static_cast<mpfr_ptr>(nullptr));
    for (bool software : fmaPaths()) {
        const int before = quorvex_maths_set_software_fma(software);
        double worst = 0, largestQ = 0;
        for (size_t i = 0; i < xs.size(); i += 4) {
            double th, tl, q;
            const int kd = quorvex_exp_parts(xs[i], &th, &tl, &q);
            mpfr_set_d(v, xs[i], MPFR_RNDN);
            mpfr_exp(v, v, MPFR_RNDN);
            mpfr_mul_2si(v, v, -(kd >> 8), MPFR_RNDN);
            mpfr_set_d(sum, th, MPFR_RNDN);
            mpfr_mul_d(sum, sum, q, MPFR_RNDN);  // exact at 300 bits, as are the sums
            mpfr_add_d(sum, sum, th, MPFR_RNDN);
            mpfr_add_d(sum, sum, tl, MPFR_RNDN);
            mpfr_sub(sum, sum, v, MPFR_RNDN);
            worst = std::max(worst, std::fabs(mpfr_get_d(sum, MPFR_RNDN)));
            largestQ = std::max(largestQ, std::fabs(q));
        }
        quorvex_maths_set_software_fma(before);
        std::printf("%s fma: largest error %.3g (bound 6.6e-19), largest |q| %.6g\n", software ? "software" : "hardware",
                    worst, largestQ);
        EXPECT_LT(worst, 6.6e-19);
        EXPECT_LT(largestQ, 0.00136);
    }
    mpfr_clears(v, sum, static_cast<mpfr_ptr>(nullptr));
}

// Not in CI (about a minute): 10^6 random arguments per function over the
// ranges the model uses, against MPFR, on the path this processor takes.
//   tests/maths/maths_test --gtest_also_run_disabled_tests --gtest_filter='*Random*'
TEST(Maths, DISABLED_RandomArgumentsOfTheModelsRangesAreCorrectlyRounded) {
    useBinary64Range();
    std::mt19937_64 rng(1000000);
    std::uniform_real_distribution<double> tr(0.3, 3.0), delta(0, 3.6), tau(0, 0.63), gammaDelta(-200, 0),
        logArgument(1e-12, 1e3), exponents(-60, 60);
    std::vector<MathsCase> cases;
    for (int i = 0; i < 1000000; ++i) {
        cases.push_back({MathsFunction::exp, (i & 1) ? gammaDelta(rng) : exponents(rng), 0});
        cases.push_back({MathsFunction::log, (i & 1) ? tr(rng) : (i & 2) ? delta(rng) : logArgument(rng), 0});
        static const double kPowers[] = {1.5, 4.0, 6.5, 0.187};
        cases.push_back({MathsFunction::pow, (i & 8) ? tau(rng) : tr(rng), kPowers[i % 4]});
    }
    for (bool software : fmaPaths()) EXPECT_EQ(differencesFromMpfr(cases, software), 0);
}

// Not in CI (about 25 s): 10^6 random tau in [0, 0.63) through
// quorvex_pow_1_5_4_6_5 against MPFR, both fma paths.
TEST(Powers1_5_4_6_5, DISABLED_RandomTauAreCorrectlyRounded) {
    useBinary64Range();
    std::mt19937_64 rng(63);
    std::uniform_real_distribution<double> tau(0, 0.63);
    std::vector<double> bases(1000000);
    for (double& x : bases) x = tau(rng);
    for (bool software : fmaPaths()) {
        const int before = quorvex_maths_set_software_fma(software);
        int differences = 0, fallbacks = 0;
        for (double x : bases) {
            double got[3];
            fallbacks += quorvex_pow_1_5_4_6_5(x, got) != 0;
            for (int k = 0; k < 3; ++k)
                if (!sameResult(got[k], mpfrResult({MathsFunction::pow, x, kPowerExponents[k]})) && ++differences <= 5)
                    ADD_FAILURE() << std::hexfloat << x << "^" << kPowerExponents[k] << ": " << got[k];
        }
        quorvex_maths_set_software_fma(before);
        std::printf("%s fma: %d of %zu bases left to pow\n", software ? "software" : "hardware", fallbacks, bases.size());
        EXPECT_EQ(differences, 0);
    }
}

}  // namespace
