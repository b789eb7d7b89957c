/*
 * Checks the table builders against the fake fluid, whose closed forms give expected values
 * exactly. fluidBoundsOf is expected to recover the saturation ends and the model bounds only by
 * calling the functions. The saturation builders give one row per temperature or pressure, with
 * the derived Hfg column. The isobar builder inserts two saturated rows where the temperatures
 * cross Tsat and labels each row with its phase. Each refusal names the offending value with the
 * unit of the chosen code.
 */
#include "host/outputs/table_build.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/outputs/fluid_bounds.h"
#include "tests/host/outputs/fake_fluid.h"

namespace {

TEST(FluidBounds, FoundThroughTheClampsOfTheFunctions) {
    const FluidBounds b = fluidBoundsOf(fake::evaluator(), 0);
    // These six are expected to match exactly; only the bisected bounds below are allowed a
    // tolerance.
    EXPECT_EQ(b.Tt, fake::Tt);
    EXPECT_EQ(b.Tc, fake::Tc);
    EXPECT_EQ(b.Pt, fake::Pt);
    EXPECT_EQ(b.Pc, fake::Pc);
    EXPECT_EQ(b.Tmin, fake::Tmin);
    EXPECT_EQ(b.Tmax, fake::Tmax);
    // The bisections end inside each bound, within a billionth of the
    // value they started from: Pc, Pt, Hf(Tc) = 200 or Sf(Tc) = 0.4.
    auto expectJustInside = [](double found, double bound, double start, double direction) {
        // With direction +1 the found value must not exceed the bound, and with -1 it must not
        // fall below it. The tolerance scales with the start value, so for Pmax it is 400 * 1e-9 =
        // 4e-7.
        EXPECT_LE((found - bound) * direction, 0.0) << bound;
        EXPECT_LE(std::fabs(found - bound), start * 1e-9) << bound;
    };
    expectJustInside(b.Pmax, fake::Pmax, fake::Pc, +1);
    expectJustInside(b.Pmin, fake::Pmin, fake::Pt, -1);
    expectJustInside(b.Hmax, fake::Hmax, 200, +1);
    expectJustInside(b.Hmin, fake::Hmin, 200, -1);
    expectJustInside(b.Smax, fake::Smax, 0.4, +1);
    expectJustInside(b.Smin, fake::Smin, 0.4, -1);
}

TEST(SaturationTable, RowsByTemperatureAndByPressure) {
    const CellEvaluator f = fake::evaluator();
    PropertyTable byT, byP;
    std::string error;
    ASSERT_TRUE(saturationTableByTemperature(f, {0, 100}, 0, byT, error)) << error;
    ASSERT_EQ(byT.rows.size(), 2u);
    // The row for T = 100 traced through the fake: Vf = 0.011, Vg = 9, Hf = 200 * 0.5 = 100, Hg =
    // 100 + 200 * 0.25 = 150, Hfg = 150 - 100 = 50, Sf = 0.2 and Sg = 0.5 - 0.04 = 0.46.
    const std::vector<double> expected = {100,
                                          fake::psat(100),
                                          0.01 + 100 * 1e-5,
                                          10 - 100 * 0.01,
                                          100,
                                          150,
                                          50,
                                          0.2,
                                          0.5 - 200 * 0.0002};
    // The comparison is exact because each expected entry repeats the fake's own arithmetic.
    EXPECT_EQ(byT.rows[1], expected);
    EXPECT_EQ(byT.columns[1].symbol, "Psat");
    EXPECT_EQ(byT.columns[6].symbol, "Hfg");

    // By pressure the first two columns are P and Tsat, the rest the same.
    ASSERT_TRUE(saturationTableByPressure(f, {fake::psat(100)}, 0, byP, error)) << error;
    EXPECT_EQ(byP.columns[0].symbol, "P");
    EXPECT_EQ(byP.columns[1].symbol, "Tsat");
    EXPECT_EQ(byP.rows[0][0], fake::psat(100));
    // tsat(psat(100)) need not come back as exactly 100 in floating point, so the expectation uses
    // the fake's own round trip.
    EXPECT_EQ(byP.rows[0][1], fake::tsat(fake::psat(100)));
    EXPECT_EQ(std::vector<double>(byP.rows[0].begin() + 2, byP.rows[0].end()),
              std::vector<double>(expected.begin() + 2, expected.end()));
}

TEST(SaturationTable, RefusesStatesOffTheSaturationLine) {
    const CellEvaluator f = fake::evaluator();
    PropertyTable t;
    std::string error;
    // Both ends of the saturation line are accepted, so the range is inclusive.
    EXPECT_TRUE(saturationTableByTemperature(f, {fake::Tt, fake::Tc}, 0, t, error)) << error;
    // A single bad value makes the whole request fail: 301 is one degree past Tc = 300.
    EXPECT_FALSE(saturationTableByTemperature(f, {0, 301}, 0, t, error));
    EXPECT_NE(error.find("critical point 300 °F"), std::string::npos) << error;
    // Code 1 changes only the unit label in the message, because the fake ignores units and its
    // triple point is still -100.
    EXPECT_FALSE(saturationTableByTemperature(f, {-101}, 1, t, error));
    EXPECT_NE(error.find("triple point -100 °C"), std::string::npos) << error;
    // 500 is above Pc = 400.
    EXPECT_FALSE(saturationTableByPressure(f, {500}, 0, t, error));
    EXPECT_NE(error.find("pressure 500 psia"), std::string::npos) << error;
}

TEST(IsobarTable, PutsTheSaturatedRowsWhereTheTemperaturesPassTsat) {
    const CellEvaluator f = fake::evaluator();
    const double P = 100;
    // tsat(100) = -100 + 99.99 * 400 / 399.99, which is about -0.0075.
    const double Ts = fake::tsat(P);  // just below 0
    PropertyTable t;
    std::string error;
    ASSERT_TRUE(isobarTable(f, P, {-40, -20, 20, 40}, 0, t, error)) << error;
    ASSERT_EQ(t.rows.size(), 6u);
    EXPECT_EQ(t.notes, (std::vector<std::string>{"liquid", "liquid", "sat. liquid", "sat. vapor", "vapor",
                                                 "vapor"}));
    // In the saturated liquid row Z is 0.05, because the fake's ZofTV gives 0.05 for any volume of
    // at most 1, and Vf is about 0.01.
    EXPECT_EQ(t.rows[2], (std::vector<double>{Ts, 0.01 + Ts * 1e-5, (Ts - fake::Tt) * 0.5,
                                              (Ts - fake::Tt) * 0.001, 0.05}));
    EXPECT_EQ(t.rows[3][1], 10 - Ts * 0.01);
    // The vapour row at 20: V = (20 + 460) / 100 = 4.8, H = 20 + 1 = 21, S = 0.02 - 0.01 = 0.01
    // and Z = 0.99.
    EXPECT_EQ(t.rows[4], (std::vector<double>{20, 480 / P, 20 + P * 0.01, 0.02 - P * 1e-4, 1 - P * 1e-4}));

    // Falling temperatures meet the vapour first.
    ASSERT_TRUE(isobarTable(f, P, {40, -40}, 0, t, error)) << error;
    // Rows follow the order in which the temperatures are given; nothing is sorted.
    EXPECT_EQ(t.notes, (std::vector<std::string>{"vapor", "sat. vapor", "sat. liquid", "liquid"}));

    // A row exactly at Tsat is replaced by the two saturated rows.
    ASSERT_TRUE(isobarTable(f, P, {-40, Ts, 40}, 0, t, error)) << error;
    EXPECT_EQ(t.notes, (std::vector<std::string>{"liquid", "sat. liquid", "sat. vapor", "vapor"}));
    ASSERT_TRUE(isobarTable(f, P, {Ts, 40}, 0, t, error)) << error;
    EXPECT_EQ(t.notes, (std::vector<std::string>{"sat. liquid", "sat. vapor", "vapor"}));
}

TEST(IsobarTable, AboveTheCriticalPressureThereIsNoJump) {
    PropertyTable t;
    std::string error;
    // At 1000, above Pc = 400, no saturated rows appear. 300, which equals Tc, is already labelled
    // supercritical.
    ASSERT_TRUE(isobarTable(fake::evaluator(), 1000, {200, 300, 400}, 0, t, error)) << error;
    EXPECT_EQ(t.notes, (std::vector<std::string>{"liquid", "supercritical", "supercritical"}));
}

TEST(IsobarTable, RefusesStatesOutsideTheModel) {
    PropertyTable t;
    std::string error;
    // 2500 is over Pmax = 2000, and 1600 is over Tmax = 1500. The second request fails even though
    // 0 in the same list is valid.
    EXPECT_FALSE(isobarTable(fake::evaluator(), 2500, {0}, 0, t, error));
    EXPECT_NE(error.find("pressure 2500 psia is outside"), std::string::npos) << error;
    EXPECT_FALSE(isobarTable(fake::evaluator(), 100, {0, 1600}, 0, t, error));
    EXPECT_NE(error.find("temperature 1600 °F is outside"), std::string::npos) << error;
}

}  // namespace
