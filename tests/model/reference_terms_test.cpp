// The reference vectors of the tests: their values at reference states and
// their derivatives against differences. The product's vectors equal them bit
// for bit (tests/golden/state_terms_test.cpp).
#include "tests/common/reference_terms.h"

#include <cmath>

#include "model/state_terms.h"

#include <gtest/gtest.h>

#include "tests/common/precision.h"

namespace {

// Reference values at Tr = 0.9, delta = 1, ten significant digits.
TEST(ResidualTerms, ReferenceValues) {
    struct Row { int i; double t, tD, tDD, tTr; };
    const Row rows[] = {
        {1, 0.9486832981, 0, 0, 0.5270462767},
        {12, 0.25, 0.75, 1.5, 0},
        {18, 0.1543209877, 1.080246914, 6.481481481, -0.3429355281},
        {19, 0.5594727531, 0.451303259, -0.2961678648, -1.243272785},
        {22, 0.3338481443, 0.9140101649, 1.416278167, -1.48376953},
        {26, 0.1622237432, 1.083155454, 6.043208796, -0.7209944141},
        {28, 0.1123087453, 0.9658552094, 7.250652595, -0.3743624843},
    };
    double t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms], tTr[kResidualTerms];
    referenceResidualTerms(0.9, 1.0, t);
    referenceResidualTermsDDelta(0.9, 1.0, tD);
    referenceResidualTermsDDelta2(0.9, 1.0, tDD);
    referenceResidualTermsDTr(0.9, 1.0, tTr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        EXPECT_TRUE(agreesToDigits(t[r.i], r.t, 10));
        EXPECT_TRUE(agreesToDigits(tD[r.i], r.tD, 10));
        EXPECT_TRUE(agreesToDigits(tDD[r.i], r.tDD, 10));
        EXPECT_TRUE(agreesToDigits(tTr[r.i], r.tTr, 10));
    }
}

// The critical point, T = Tc and v = vc, is Tr = 1 and delta = 1. There every
// polynomial element is its rational coefficient (t_i = Tr^m delta^k / (k + 1)
// and its derivatives), rounded once, and every exponential element is
// exp(-0.2) times a sum of the series' coefficients; the values below were
// worked out from those sums in exact fractions and 40-digit decimals, apart
// from the code. Both the reference vectors and the product's must give them.
TEST(ResidualTerms, CriticalPointValues) {
    const double t[19] = {1, 1, 1, 1, 1, 1.0 / 2, 1.0 / 2, 1.0 / 2, 1.0 / 2, 1.0 / 3,
                          1.0 / 3, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 5, 1.0 / 6, 1.0 / 7, 1.0 / 7, 1.0 / 8};
    const double tD[19] = {0, 0, 0, 0, 0, 1.0 / 2, 1.0 / 2, 1.0 / 2, 1.0 / 2, 2.0 / 3,
                           2.0 / 3, 2.0 / 3, 3.0 / 4, 4.0 / 5, 4.0 / 5, 5.0 / 6, 6.0 / 7, 6.0 / 7, 7.0 / 8};
    const double tDD[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2.0 / 3,
                            2.0 / 3, 2.0 / 3, 6.0 / 4, 12.0 / 5, 12.0 / 5, 20.0 / 6, 30.0 / 7, 30.0 / 7, 42.0 / 8};
    const double tTr[19] = {1, 0.5, 0, -1, -2, 1.0 / 2, 0, -1.0 / 2, -1, 1.0 / 3,
                            0, -1.0 / 3, 0, -1.0 / 5, -2.0 / 5, -1.0 / 6, -1.0 / 7, -2.0 / 7, -2.0 / 8};
    // t, t', t'', tTr of t19..t28, twelve significant digits.
    const double exponential[10][4] = {
        {4.531729300337e-1, 3.655556397623e-1, -2.398959704671e-1, -9.063458600674e-1},
        {4.531729300337e-1, 3.655556397623e-1, -2.398959704671e-1, -1.359518790101e+0},
        {2.190377674735e-1, 5.996820691945e-1, 9.292201056674e-1, -4.380755349469e-1},
        {2.190377674735e-1, 5.996820691945e-1, 9.292201056674e-1, -8.761510698939e-1},
        {1.435507920397e-1, 6.750707969379e-1, 2.414862730819e+0, -2.871015840793e-1},
        {1.435507920397e-1, 6.750707969379e-1, 2.414862730819e+0, -4.306523761190e-1},
        {1.064349979001e-1, 7.106582936717e-1, 3.964949291006e+0, -2.128699958003e-1},
        {1.064349979001e-1, 7.106582936717e-1, 3.964949291006e+0, -4.257399916006e-1},
        {8.187307530780e-2, 7.041084476471e-1, 5.285725741871e+0, -1.637461506156e-1},
        {8.187307530780e-2, 7.041084476471e-1, 5.285725741871e+0, -2.456192259234e-1},
    };
    double ref[4][kResidualTerms], product[4][kResidualTerms];
    referenceResidualTerms(1.0, 1.0, ref[0]);
    referenceResidualTermsDDelta(1.0, 1.0, ref[1]);
    referenceResidualTermsDDelta2(1.0, 1.0, ref[2]);
    referenceResidualTermsDTr(1.0, 1.0, ref[3]);
    TemperatureTerms tt;
    temperatureTermsOf(1.0, tt);
    DensityTerms d;
    densityTermsOf(tt, 1.0, d);
    residualTermsOf(tt, d, product[0]);
    residualTermsDDeltaOf(tt, d, product[1]);
    residualTermsDDelta2Of(tt, d, product[2]);
    residualTermsDTrOf(tt, d, product[3]);
    const double* polynomial[4] = {t, tD, tDD, tTr};
    const char* names[4] = {"t", "t'", "t''", "tTr"};
    for (const auto* vectors : {ref, product}) {
        for (int v = 0; v < 4; ++v) {
            for (int i = 0; i < 19; ++i) EXPECT_EQ(vectors[v][i], polynomial[v][i]) << names[v] << "[" << i << "]";
            for (int e = 0; e < 10; ++e)
                EXPECT_TRUE(agreesToDigits(vectors[v][19 + e], exponential[e][v], 12)) << names[v] << "[" << 19 + e << "]";
        }
    }
}

TEST(ResidualTerms, SeriesFactorIsTheFiniteSumNotItsClosedForm) {
    // sigma1 at delta = 3 is 4.15572; the closed form would give 4.20804.
    // t19 = sigma1 E / Tr^2, so at Tr = 1 it is sigma1 exp(-0.2 * 9).
    double t[kResidualTerms];
    referenceResidualTerms(1.0, 3.0, t);
    EXPECT_TRUE(agreesToDigits(t[19] / std::exp(-(0.2 * 3.0 * 3.0)), 4.15572, 6));
}

TEST(ResidualTerms, StructuralZeros) {
    const double states[][2] = {{0.5, 0.1}, {0.9, 1.0}, {2.3, 3.7}};
    for (const auto& s : states) {
        double tD[kResidualTerms], tDD[kResidualTerms], tTr[kResidualTerms], ID[kIdealTerms];
        referenceResidualTermsDDelta(s[0], s[1], tD);
        referenceResidualTermsDDelta2(s[0], s[1], tDD);
        referenceResidualTermsDTr(s[0], s[1], tTr);
        referenceIdealTermsDTr(s[0], ID);
        for (int i = 0; i <= 4; ++i) EXPECT_EQ(tD[i], 0.0) << i;
        for (int i = 0; i <= 8; ++i) EXPECT_EQ(tDD[i], 0.0) << i;
        for (int i : {2, 6, 10, 12}) EXPECT_EQ(tTr[i], 0.0) << i;
        EXPECT_EQ(ID[0], 0.0);
    }
}

// Every derivative vector against central differences of the vector it
// derives from, term by term: a wrong power, sign or factor in any one
// term shows up here even where no reference value covers it.
TEST(TermVectors, DerivativesMatchCentralDifferences) {
    const double states[][2] = {{0.6, 0.3}, {0.95, 1.4}, {1.7, 2.6}};
    for (const auto& s : states) {
        const double Tr = s[0], d = s[1];
        const double h = 1e-5;
        double tp[kResidualTerms], tm[kResidualTerms], tD[kResidualTerms];
        double tDp[kResidualTerms], tDm[kResidualTerms], tDD[kResidualTerms];
        double tTp[kResidualTerms], tTm[kResidualTerms], tTr[kResidualTerms];
        referenceResidualTerms(Tr, d + h, tp);
        referenceResidualTerms(Tr, d - h, tm);
        referenceResidualTermsDDelta(Tr, d, tD);
        referenceResidualTermsDDelta(Tr, d + h, tDp);
        referenceResidualTermsDDelta(Tr, d - h, tDm);
        referenceResidualTermsDDelta2(Tr, d, tDD);
        referenceResidualTerms(Tr + h, d, tTp);
        referenceResidualTerms(Tr - h, d, tTm);
        referenceResidualTermsDTr(Tr, d, tTr);
        for (int i = 0; i < kResidualTerms; ++i) {
            SCOPED_TRACE(::testing::Message() << "Tr " << Tr << " delta " << d << " term " << i);
            EXPECT_NEAR(tD[i], (tp[i] - tm[i]) / (2 * h), 1e-7 * (1 + std::fabs(tD[i])));
            EXPECT_NEAR(tDD[i], (tDp[i] - tDm[i]) / (2 * h), 1e-7 * (1 + std::fabs(tDD[i])));
            EXPECT_NEAR(tTr[i], (tTp[i] - tTm[i]) / (2 * h), 1e-7 * (1 + std::fabs(tTr[i])));
        }
        double Ip[kIdealTerms], Im[kIdealTerms], ID[kIdealTerms];
        referenceIdealTerms(Tr + h, Ip);
        referenceIdealTerms(Tr - h, Im);
        referenceIdealTermsDTr(Tr, ID);
        for (int j = 0; j < kIdealTerms; ++j)
            EXPECT_NEAR(ID[j], (Ip[j] - Im[j]) / (2 * h), 1e-7 * (1 + std::fabs(ID[j]))) << j;
    }
}

TEST(TermVectors, SmallDensityFirstExponentialTermApproachesT8) {
    double t[kResidualTerms];
    referenceResidualTerms(0.8, 1e-6, t);
    EXPECT_NEAR(t[19] / t[8], 1.0, 1e-9);
}

TEST(PowExpDDelta2, SecondDerivativeOfPowerTimesDensityFactor) {
    // d2/dd2 (d^n exp(-g d^2)) / exp(-g d^2), g = 0.2, against the expanded form.
    const double g = 0.2;
    for (int n : {1, 3, 5, 7, 9}) {
        for (double d : {0.4, 1.0, 2.5}) {
            double expanded = n * (n - 1) * std::pow(d, n - 2) - 2 * g * (2 * n + 1) * std::pow(d, n)
                              + 4 * g * g * std::pow(d, n + 2);
            EXPECT_NEAR(referencePowExpDDelta2(d, n), expanded, 1e-12 * (1 + std::fabs(expanded)))
                << "n " << n << " delta " << d;
        }
    }
}

}  // namespace
