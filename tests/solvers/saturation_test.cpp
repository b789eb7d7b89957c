/*
 * Checks the saturation-line functions calcPsat, calcTsat, estVf and estVg against fixed reference
 * values. The cases cover out-of-range inputs that clamp to the line's ends and spot values inside
 * the range. They also check that the curve meets its clamped ends smoothly, that calcTsat undoes
 * calcPsat to within the bisection's resolution, and that calcTsat returns the bisection's 32nd
 * midpoint.
 */
#include "solvers/saturation.h"

#include <cmath>

#include <gtest/gtest.h>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "tests/common/precision.h"
#include "tests/common/test_support.h"

namespace {

// The line's end values, which the clamped calls below must return bit for bit (EXPECT_EQ, no
// tolerance).
const double Tt = -162.67, Tc = 335.588, Pt = 3.35695e-05, Pc = 271.076;
const double vft = 0.0081296, vc = 0.026398;

// Inputs at an end, just past it and far beyond it all clamp to the same end value.
TEST(Saturation, ClampsToTheEndsOfTheLine) {
    for (double T : {Tt, Tt - 1, -1000.0}) EXPECT_EQ(calcPsat(T), Pt) << T;
    for (double T : {Tc, Tc + 1e-9, 2000.0}) EXPECT_EQ(calcPsat(T), Pc) << T;
    for (double P : {Pt, 1e-9, 0.0, -5.0}) EXPECT_EQ(calcTsat(P), Tt) << P;
    for (double P : {Pc, 300.0, 1e6}) EXPECT_EQ(calcTsat(P), Tc) << P;
    EXPECT_EQ(estVf(Tt), vft);
    EXPECT_EQ(estVf(-500), vft);
    EXPECT_EQ(estVf(Tc), vc);
    EXPECT_EQ(estVf(600), vc);
    EXPECT_EQ(estVg(Tc), vc);
    EXPECT_EQ(estVg(600), vc);
    // Ideal-gas volume at the triple point: T converted to Rankine, and P in psia times 144 gives
    // lbf/ft².
    const double tripleIdealGas = (Tt + 459.67) * model().R / Pt / 144;
    EXPECT_EQ(estVg(Tt), tripleIdealGas);
    EXPECT_EQ(estVg(-400), tripleIdealGas);
    EXPECT_TRUE(agreesToDigits(tripleIdealGas, 300419.49, 8));
}

TEST(Saturation, CheckValues) {
    EXPECT_TRUE(agreesToDigits(calcPsat(0), 0.655108, 6));
    EXPECT_TRUE(agreesToDigits(calcPsat(77), 5.85025, 6));
    EXPECT_TRUE(agreesToDigits(calcPsat(200), 54.8087, 6));
    EXPECT_TRUE(agreesToDigits(calcPsat(300), 188.093, 6));
    EXPECT_TRUE(agreesToDigits(calcTsat(14.696), 120.487389, 9));
    EXPECT_TRUE(agreesToDigits(calcTsat(1), 12.64994, 7));
    EXPECT_TRUE(agreesToDigits(estVf(77), 0.0102383, 6));
    EXPECT_TRUE(agreesToDigits(estVg(77), 2.92219, 6));
}

TEST(Saturation, CurveMeetsItsClampsContinuously) {
    EXPECT_NEAR(calcPsat(std::nextafter(Tt, 0.0)) / Pt, 1.0, 1e-9);
    EXPECT_NEAR(calcPsat(std::nextafter(Tc, 0.0)) / Pc, 1.0, 1e-9);
    EXPECT_NEAR(estVf(Tt + 1e-9) / vft, 1.0, 1e-6);
    EXPECT_NEAR(estVf(Tc - 1e-12) / vc, 1.0, 1e-2);
    // The vapour estimate has a small step at the triple point.
    EXPECT_TRUE(agreesToDigits(estVg(Tt + 1e-9) / estVg(Tt), 0.99993, 5));
}

TEST(Saturation, TsatInvertsPsatToTheBisectionResolution) {
    const double resolution = (Tc - Tt) / 4294967296.0;  // 2^32 steps
    for (double T = -160; T < 335.5; T += 2.5) {
        double back = calcTsat(calcPsat(T));
        // After 31 halvings the bracket is 2·resolution wide, so its midpoint lies at most one
        // resolution from T; the extra 5% covers rounding in calcPsat.
        EXPECT_LE(std::fabs(back - T), 1.05 * resolution) << T;
    }
}

TEST(Saturation, TsatIsTheMidpointOfTheLastStep) {
    // Repeat the bisection by hand: the answer is the 32nd midpoint, not
    // the middle of the bracket that remains after it.
    const double P = 14.696;
    double lo = Tt, hi = Tc, mid = 0;
    for (int i = 0; i < 32; ++i) {
        mid = (hi + lo) * 0.5;
        // lo moves up when P exceeds Psat at the midpoint, so the bracket keeps the saturation
        // temperature.
        if (P > calcPsat(mid)) lo = mid; else hi = mid;
    }
    EXPECT_EQ(calcTsat(P), mid);
    EXPECT_NE(calcTsat(P), (hi + lo) * 0.5);
}

}  // namespace
