// The maths library against MPFR, on both fma paths, and the software fma
// against the instruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model/maths.h"
#include "tests/maths/hard_cases.h"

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

bool sameResult(double a, double b) { return (std::isnan(a) && std::isnan(b)) || bitsOf(a) == bitsOf(b); }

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

std::vector<bool> fmaPaths() {
    if (quorvex_maths_hardware_fma_available()) return {false, true};
    return {true};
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
