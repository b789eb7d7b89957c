// The certified band test (solvers/certified/saturation_band.h) against what
// the exact band test computes: the enclosure of a volume solve
// (solve_enclosure.h) holds the volume solveV returns; the certified bounds
// of the property over it (solved_property.h) hold the band test's values;
// and every decision agrees with the exact comparisons
// hf <= X && X <= hg, for targets at, next to and far from the band's ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/saturation_band.h"
#include "solvers/certified/solved_property.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "tests/common/test_support.h"

namespace {

struct Sampler : RandomDraws {
    Sampler() : RandomDraws(1212) {}
    // A saturation temperature: calcTsat of a pressure from just above the
    // triple point to just beyond the highest decided pressure (a third of
    // them at the two ends).
    double saturationTemperature() {
        const FluidData& f = g_fluidData;
        const double top = kBandHighestPressureOverPc * f.Pc;
        const double r = uniform(0, 1);
        if (r < 0.15) return calcTsat(f.Pt * uniform(1, 1.01));
        if (r < 0.3) return calcTsat(top * uniform(0.97, 1.03));
        return calcTsat(logUniform(f.Pt, top));
    }
};

// The solved volume lies in its certified enclosure, the enclosure is
// narrow, and the sets it rests on hold: for both saturated states, and on
// the liquid row of mode 3 (compressed liquid from just above Psat to Pmax).
void checkEnclosure(Sampler& s, double T, double P, int mode, int& usable) {
    const SearchRow row = searchRowOf(T, P, mode);
    const SolveEnclosure e = solveEnclosureOf(isothermBoundsOf(T), row);
    // The volume solver's call, without vLo and vHi: the same sets, usable alike.
    const SolveEnclosure sets = solveEnclosureOf(isothermBoundsOf(T), row, false);
    ASSERT_EQ(sets.usable, e.usable) << "T " << T << " P " << P << " mode " << mode;
    if (!e.usable) return;
    ASSERT_TRUE(sets.vA == e.vA && sets.a == e.a && sets.b == e.b && sets.vB == e.vB && sets.vRoot == e.vRoot &&
                sets.rootWidth == e.rootWidth)
        << "T " << T << " P " << P << " mode " << mode;
    ++usable;
    const double v = solveV(T, P, mode);
    ASSERT_LE(e.vLo, v) << "T " << T << " P " << P << " mode " << mode;
    ASSERT_LE(v, e.vHi) << "T " << T << " P " << P << " mode " << mode;
    ASSERT_LT(e.vHi / e.vLo - 1, 1e-6) << "T " << T;
    // At their ends, next to the root and at random volumes: pressure on the
    // certified side of the target, slope negative.
    const double lower[] = {e.vA, e.a, e.a * (1 - 1e-12), e.a * (1 - 1e-9), s.uniform(e.vA, e.a)};
    const double upper[] = {e.b, e.vB, e.b * (1 + 1e-12), e.b * (1 + 1e-9), s.uniform(e.b, e.vB)};
    for (int i = 0; i < 5; ++i) {
        for (double x : {lower[i], upper[i]}) {
            if (!(x >= e.vA && x <= e.vB) || (x > e.a && x < e.b)) continue;
            const double p = pressureFromZ(T, x, calcZofTV(T, x));
            const bool above = x <= e.a;
            ASSERT_TRUE(above ? p > row.target : p < row.target) << "T " << T << " v " << x << " p " << p;
            ASSERT_LT(calcDPDVofTV(T, x), 0) << "T " << T << " v " << x;
        }
    }
    // Between the two sets only the slope is certified, and the solver takes
    // its sign from there: negative at the solved volume, next to both ends
    // of the gap, at the root and at random volumes of it.
    const double gap[] = {v, std::nextafter(e.a, INFINITY), std::nextafter(e.b, 0.0), e.vRoot,
                          s.uniform(e.a, e.b), s.uniform(e.a, e.b)};
    for (double x : gap) {
        if (!(x >= e.vA && x <= e.vB)) continue;
        ASSERT_LT(calcDPDVofTV(T, x), 0) << "T " << T << " v " << x << " in the gap";
    }
}

TEST(SolveEnclosure, HoldsTheSolvedVolume) {
    ensureModel();
    Sampler s;
    const ModelState& m = g_modelState;
    const int tries = 3000;
    int usable[3] = {0, 0, 0};
    for (int k = 0; k < tries; ++k) {
        const double Ts = s.saturationTemperature();
        checkEnclosure(s, Ts, 0, kSaturatedLiquid, usable[0]);
        checkEnclosure(s, Ts, 0, kSaturatedVapour, usable[1]);
        const double T = s.uniform(g_fluidData.Tt + 1e-9, g_fluidData.Tc - 1e-9);
        const double P = s.uniform(0, 1) < 0.3 ? calcPsat(T) * s.uniform(1, 1.001) : s.logUniform(calcPsat(T), m.Pmax);
        if (P > calcPsat(T)) checkEnclosure(s, T, P, kStateTP, usable[2]);
        if (HasFatalFailure()) return;
    }
    // Almost every saturated state of the range is certified (else the band
    // would rarely be decided), and most liquid states.
    EXPECT_GT(usable[0], tries * 9 / 10);
    EXPECT_GT(usable[1], tries * 9 / 10);
    EXPECT_GT(usable[2], tries / 2);
    std::printf("certified: %d saturated liquid, %d saturated vapour, %d liquid of %d each\n", usable[0], usable[1],
                usable[2], tries);
}

// The same construction on the rows of mode 3 that the band test does not
// use, vapour below Tc and supercritical up to the top of the decided
// temperatures: wherever the two sets are certified, the solved volume lies
// in the enclosure (the argument needs nothing of the row but its start,
// its limits and its search factors).
TEST(SolveEnclosure, HoldsTheSolvedVolumeOnTheVapourAndSupercriticalRows) {
    ensureModel();
    Sampler s;
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    const int tries = 3000;
    int usable[2] = {0, 0};
    for (int k = 0; k < tries; ++k) {
        const double T = s.uniform(f.Tt + 1e-9, f.Tc - 1e-9);
        const double P = calcPsat(T) * (s.uniform(0, 1) < 0.3 ? s.uniform(0.999, 1) : s.logUniform(1e-4, 1));
        if (P < calcPsat(T) && P > m.Pmin) checkEnclosure(s, T, P, kStateTP, usable[0]);
        const double Tsuper = s.uniform(0, 1) < 0.2 ? f.Tc + s.logUniform(1e-6, 1) : s.uniform(f.Tc, 1300);
        checkEnclosure(s, Tsuper, s.logUniform(m.Pmin, m.Pmax), kStateTP, usable[1]);
        if (HasFatalFailure()) return;
    }
    std::printf("certified: %d vapour, %d supercritical of %d each\n", usable[0], usable[1], tries);
    EXPECT_GT(usable[0], tries / 2);
    EXPECT_GT(usable[1], tries / 2);
}

// The bounds the decision rests on, one saturated state at a time: the
// band test's value (the property at solveV's volume) and the value at the
// root lie between them; they are certified at nearly every state of the
// decided range and narrow (the widest is printed).
TEST(SaturationBand, BandValuesWithinTheirCertifiedBounds) {
    ensureModel();
    Sampler s;
    double widest[2] = {0, 0};
    int certified = 0, tried = 0;
    for (int k = 0; k < 2000; ++k) {
        const double Ts = s.saturationTemperature();
        const double Psat = calcPsat(Ts);
        if (!(Psat <= kBandHighestPressureOverPc * g_fluidData.Pc)) continue;
        const IsothermBounds iso = isothermBoundsOf(Ts);
        for (int side = 0; side < 2; ++side) {
            const bool liquid = side == 0;
            const int mode = liquid ? kSaturatedLiquid : kSaturatedVapour;
            const SearchRow row = searchRowOf(Ts, 0, mode);
            const SolveEnclosure e = solveEnclosureOf(iso, row);
            const double v = solveV(Ts, 0, mode);
            for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
                ++tried;
                const Interval b = solvedPropertyBounds(property, Ts, iso, row);
                ASSERT_EQ(e.usable, b.lo <= b.hi) << "Ts " << Ts;
                if (!e.usable) continue;
                ++certified;
                const double atStep = isobarPropertyOfTV(property, Ts, v);
                const double atRoot = isobarPropertyOfTV(property, Ts, e.vRoot);
                ASSERT_TRUE(b.lo <= atStep && atStep <= b.hi)
                    << "Ts " << Ts << (liquid ? " liquid" : " vapour") << " value " << atStep << " bounds " << b.lo
                    << " " << b.hi;
                ASSERT_TRUE(b.lo <= atRoot && atRoot <= b.hi) << "Ts " << Ts;
                const int i = property == IsobarProperty::enthalpy ? 0 : 1;
                widest[i] = std::fmax(widest[i], b.hi - b.lo);
            }
        }
    }
    std::printf("%d of %d bounds certified; widest %.3g Btu/lbm, %.3g Btu/(lbm R)\n", certified, tried, widest[0],
                widest[1]);
    EXPECT_GT(certified, tried * 9 / 10);
}

struct ExactBand {
    double Xf, Xg;
};

ExactBand exactBand(double Ts, IsobarProperty property) {
    return {isobarPropertyOfTV(property, Ts, solveV(Ts, 0, kSaturatedLiquid)),
            isobarPropertyOfTV(property, Ts, solveV(Ts, 0, kSaturatedVapour))};
}

// Every decision has the outcome of the exact comparisons, for targets at
// the band's ends, one ulp and small distances either side, inside and far
// outside; targets clear of the ends are decided.
TEST(SaturationBand, DecisionsAgreeWithTheExactBandTest) {
    ensureModel();
    Sampler s;
    int decided = 0, clear = 0;
    for (int k = 0; k < 600; ++k) {
        const double Ts = s.saturationTemperature();
        for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
            const ExactBand b = exactBand(Ts, property);
            const double unit = property == IsobarProperty::enthalpy ? 1.0 : 1.0 / (Ts + 459.67);
            std::vector<double> targets = {b.Xf, b.Xg, (b.Xf + b.Xg) / 2, b.Xf + s.uniform(0, 1) * (b.Xg - b.Xf),
                                           b.Xf - 50 * unit, b.Xg + 50 * unit};
            for (double end : {b.Xf, b.Xg}) {
                targets.push_back(std::nextafter(end, -INFINITY));
                targets.push_back(std::nextafter(end, INFINITY));
                for (double d : {1e-9, 1e-7, 1e-5, 1e-3, 0.1}) {
                    targets.push_back(end - d * unit);
                    targets.push_back(end + d * unit);
                }
            }
            for (double X : targets) {
                const BandDecision d = saturationBandOf(Ts, X, property);
                const bool below = X < b.Xf, above = X > b.Xg, inside = b.Xf <= X && X <= b.Xg;
                switch (d.side) {
                    case BandSide::belowLiquid: ASSERT_TRUE(below) << "Ts " << Ts << " X " << X; break;
                    case BandSide::aboveVapour: ASSERT_TRUE(above) << "Ts " << Ts << " X " << X; break;
                    case BandSide::inside: ASSERT_TRUE(inside) << "Ts " << Ts << " X " << X; break;
                    case BandSide::unknown: break;
                }
                const bool farFromEnds = std::fabs(X - b.Xf) > 0.05 * unit && std::fabs(X - b.Xg) > 0.05 * unit;
                const bool decidedRange = calcPsat(Ts) <= kBandHighestPressureOverPc * g_fluidData.Pc * 0.99;
                if (farFromEnds && decidedRange) {
                    ++clear;
                    decided += d.side != BandSide::unknown;
                }
                // The values handed to the temperature enclosure lie within
                // the margin of the exact ones.
                if (std::isfinite(d.Xf)) {
                    ASSERT_NEAR(d.Xf, b.Xf, 1e-3 * unit) << "Ts " << Ts;
                }
                if (std::isfinite(d.Xg)) {
                    ASSERT_NEAR(d.Xg, b.Xg, 1e-3 * unit) << "Ts " << Ts;
                }
            }
        }
    }
    EXPECT_GT(decided, clear * 9 / 10) << decided << " of " << clear << " clear targets decided";
}

TEST(SaturationBand, UndecidedOutsideItsDomain) {
    ensureModel();
    const FluidData& f = g_fluidData;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double Ts = calcTsat(100);
    const ExactBand b = exactBand(Ts, IsobarProperty::enthalpy);
    const double middle = (b.Xf + b.Xg) / 2;
    ASSERT_EQ(saturationBandOf(Ts, middle, IsobarProperty::enthalpy).side, BandSide::inside);
    for (double T : {nan, double(INFINITY), f.Tt, f.Tt - 10, f.Tc, calcTsat(0.95 * f.Pc)})
        EXPECT_EQ(saturationBandOf(T, middle, IsobarProperty::enthalpy).side, BandSide::unknown) << T;
    for (double X : {nan, double(INFINITY), -double(INFINITY)})
        EXPECT_EQ(saturationBandOf(Ts, X, IsobarProperty::enthalpy).side, BandSide::unknown) << X;
}

}  // namespace
