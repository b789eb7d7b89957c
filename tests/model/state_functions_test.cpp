#include "model/state_functions.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_terms.h"
#include "tests/common/precision.h"
#include "tests/common/test_support.h"

namespace {

double pressure(double T, double v) {
    return pressureFromZ(T, v, calcZofTV(T, v));
}

struct ReferenceState {
    double T, v, Z, P, dPdv, A, G, S, H;
};

// Ten significant digits (A at the first state to eight).
const ReferenceState kReferenceStates[] = {
    {200, 1, 0.9423411666, 21.10821123, -19.83212505, -51.102604, -47.19653554, 0.2686225153, 130.0056791},
    {700, 3, 0.9909089112, 13.00658954, -4.296198806, -229.8612497, -222.6406527, 0.4146155303, 258.1765394},
    {-100, 50, 0.996836348, 0.2434863445, -0.004854269419, 4.516539905, 6.769393834, 0.1745107168, 69.53566336},
    {100, 0.009, 5.326164682, 11246.58429, -16504382.83, -23.63562236, -4.905027428, 0.1549684057, 81.82614018},
};

int digitsOf(double reference) { return reference == -51.102604 ? 8 : 10; }

TEST(StateFunctions, ReferenceStates) {
    for (const ReferenceState& r : kReferenceStates) {
        SCOPED_TRACE(::testing::Message() << "T " << r.T << " v " << r.v);
        EXPECT_TRUE(agreesToDigits(calcZofTV(r.T, r.v), r.Z, 10));
        EXPECT_TRUE(agreesToDigits(pressure(r.T, r.v), r.P, 10));
        EXPECT_TRUE(agreesToDigits(calcDPDVofTV(r.T, r.v), r.dPdv, 10));
        EXPECT_TRUE(agreesToDigits(calcAofTV(r.T, r.v), r.A, digitsOf(r.A)));
        EXPECT_TRUE(agreesToDigits(calcGofTV(r.T, r.v), r.G, 10));
        EXPECT_TRUE(agreesToDigits(calcSofTV(r.T, r.v), r.S, 10));
        EXPECT_TRUE(agreesToDigits(calcHofTV(r.T, r.v), r.H, 10));
    }
}

// The critical point (Tc, vc), where Tr and delta are exactly 1, as a
// reference state: the model's values to ten digits, and what can be checked
// apart from them. Z is Zc = Pc vc 144 / (R TcR) from the data set to twelve
// digits, so the pressure is Pc; the isotherm is flat there and has its
// inflection there (dP/dv and d2P/dv2 vanish against their scales Pc / vc and
// Pc / vc^2); and S and P agree with the differences of A.
TEST(StateFunctions, CriticalPoint) {
    const double T = 335.588, v = 0.026398, Pc = 271.076;
    ASSERT_EQ((T + 459.67) / model().TcR, 1.0);
    EXPECT_TRUE(agreesToDigits(calcZofTV(T, v), 0.264994898260, 12));
    EXPECT_TRUE(agreesToDigits(pressure(T, v), Pc, 10));
    EXPECT_TRUE(agreesToDigits(calcAofTV(T, v), -77.15098963, 10));
    EXPECT_TRUE(agreesToDigits(calcGofTV(T, v), -75.82679899, 10));
    EXPECT_TRUE(agreesToDigits(calcSofTV(T, v), 0.2765958616, 10));
    EXPECT_TRUE(agreesToDigits(calcHofTV(T, v), 144.1382727, 10));

    EXPECT_LT(std::fabs(calcDPDVofTV(T, v)), 1e-10 * (Pc / v));
    const double hv = v * 1e-4;
    const double d2Pdv2 = (calcDPDVofTV(T, v + hv) - calcDPDVofTV(T, v - hv)) / (2 * hv);
    EXPECT_LT(std::fabs(d2Pdv2), 1e-6 * (Pc / v / v));
    // Away from the critical point the same difference is of the order of its scale.
    const double vAway = 2 * v;
    const double d2Away = (calcDPDVofTV(T, vAway + hv) - calcDPDVofTV(T, vAway - hv)) / (2 * hv);
    EXPECT_GT(std::fabs(d2Away), 1e-3 * (Pc / v / v));

    const double hT = 1e-3, hA = v * 1e-5;
    const double S = -(calcAofTV(T + hT, v) - calcAofTV(T - hT, v)) / (2 * hT);
    EXPECT_NEAR(calcSofTV(T, v), S, 1e-7 * std::fabs(S));
    const double P = -(calcAofTV(T, v + hA) - calcAofTV(T, v - hA)) / (2 * hA) * 778.1692623 / 144;
    EXPECT_NEAR(pressure(T, v), P, 1e-7 * P);
}

TEST(StateFunctions, LowestSaturatedLiquidIsTheZeroOfEnthalpyAndEntropy) {
    const double T = -162.67, v = 0.0081296;
    EXPECT_LT(std::fabs(calcHofTV(T, v)), 1e-6);
    EXPECT_LT(std::fabs(calcSofTV(T, v)), 1e-12);
    EXPECT_NEAR(pressure(T, v), 3.36e-05, 0.01e-05);
}

TEST(StateFunctions, TwoPhaseRegionGivesUnphysicalValuesUnchanged) {
    EXPECT_TRUE(agreesToDigits(calcZofTV(0, 0.02), -1.911286926, 10));
}

// The derivatives of the Helmholtz energy by central differences:
// S = -dA/dT, P = -dA/dv * 778.1692623 / 144, and dP/dv from P.
TEST(StateFunctions, DerivativesAreConsistentWithHelmholtzEnergy) {
    const double states[][2] = {{200, 1}, {700, 3}, {-100, 50}, {100, 0.009}, {320, 0.05}};
    for (const auto& s : states) {
        const double T = s[0], v = s[1];
        SCOPED_TRACE(::testing::Message() << "T " << T << " v " << v);
        const double hT = 1e-3, hv = v * 1e-5;
        double S = -(calcAofTV(T + hT, v) - calcAofTV(T - hT, v)) / (2 * hT);
        EXPECT_NEAR(calcSofTV(T, v), S, 1e-7 * std::fabs(S));
        double P = -(calcAofTV(T, v + hv) - calcAofTV(T, v - hv)) / (2 * hv) * 778.1692623 / 144;
        EXPECT_NEAR(pressure(T, v), P, 1e-7 * std::fabs(P));
        double dPdv = (pressure(T, v + hv) - pressure(T, v - hv)) / (2 * hv);
        EXPECT_NEAR(calcDPDVofTV(T, v), dPdv, 1e-7 * std::fabs(dPdv));
        double H = calcAofTV(T, v) + pressure(T, v) * v * 144 / 778.1692623 + (T + 459.67) * calcSofTV(T, v);
        EXPECT_NEAR(calcHofTV(T, v), H, 1e-12 * (1 + std::fabs(H)));
    }
}

// A caller holding calcSofTV's S gets calcHofTV's bits from it, over the
// model's range and beyond: dilute and dense, across the critical point,
// inside the two-phase region.
TEST(StateFunctions, EnthalpyFromTheEntropyHasCalcHofTVsBits) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> temperature(-200, 1500), lnVolume(std::log(0.005), std::log(1e5));
    for (int i = 0; i < 200000; ++i) {
        const double T = temperature(rng), v = std::exp(lnVolume(rng));
        ASSERT_TRUE(sameBits(enthalpyOfTVWithEntropy(T, v, calcSofTV(T, v)), calcHofTV(T, v)))
            << "T " << T << " v " << v;
    }
}

// On an isotherm whose terms a caller formed at reducedTemperatureOf(T),
// the entropy and enthalpy at any volume have calcSofTV's and calcHofTV's
// bits: dilute and dense, across the critical point, inside the two-phase
// region, and at the ends of the saturation line.
TEST(StateFunctions, OnAFormedIsothermTheEntropyAndEnthalpyHaveTheStateFunctionsBits) {
    ensureModel();
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> temperature(-200, 1500), lnVolume(std::log(0.005), std::log(1e5));
    for (int i = 0; i < 100000; ++i) {
        const double T = i == 0 ? g_fluidData.Tt : i == 1 ? g_fluidData.Tc : temperature(rng);
        const double v = i == 1 ? g_fluidData.vc : std::exp(lnVolume(rng));
        TemperatureTerms tt;
        temperatureTermsOf(reducedTemperatureOf(T), tt);
        ASSERT_TRUE(sameBits(entropyOfTVOn(tt, v), calcSofTV(T, v))) << "T " << T << " v " << v;
        ASSERT_TRUE(sameBits(enthalpyOfTVOn(T, tt, v), calcHofTV(T, v))) << "T " << T << " v " << v;
    }
}

}  // namespace
