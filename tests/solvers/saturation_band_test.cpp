// The certified band test (solvers/certified/saturation_band.h) against what
// the exact band test computes: the enclosure of each saturated volume holds
// the volume solveV returns; the property there lies within the margin of the
// value at the root (the slope and rounding bounds the margin rests on are
// measured); and every decision agrees with the exact comparisons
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
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "tests/common/test_support.h"

namespace {

struct Sampler {
    std::mt19937_64 rng{1212};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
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

IsothermBounds isothermOf(double Ts) {
    TemperatureTerms tt;
    temperatureTermsOf(reducedTemperatureOf(Ts), tt);
    IsothermBounds iso;
    isothermBoundsAt(Ts, tt, iso);
    return iso;
}

double propertyOf(IsobarProperty property, double T, double v) {
    return property == IsobarProperty::enthalpy ? calcHofTV(T, v) : calcSofTV(T, v);
}

// The volume of each saturated state lies in its certified enclosure, the
// enclosure is narrow, and the sets it rests on hold.
TEST(SaturationBand, EnclosureHoldsTheSolvedVolume) {
    ensureModel();
    Sampler s;
    int usable[2] = {0, 0}, tried = 0;
    for (int k = 0; k < 3000; ++k) {
        const double Ts = s.saturationTemperature();
        const double Psat = calcPsat(Ts);
        const IsothermBounds iso = isothermOf(Ts);
        ++tried;
        for (int side = 0; side < 2; ++side) {
            const bool liquid = side == 0;
            const SaturatedVolumeEnclosure e = saturatedVolumeEnclosureOf(iso, Ts, Psat, liquid);
            if (!e.usable) continue;
            ++usable[side];
            const double v = solveV(Ts, 0, liquid ? kSaturatedLiquid : kSaturatedVapour);
            ASSERT_LE(e.vLo, v) << "Ts " << Ts << (liquid ? " liquid" : " vapour");
            ASSERT_LE(v, e.vHi) << "Ts " << Ts << (liquid ? " liquid" : " vapour");
            ASSERT_LT(e.vHi / e.vLo - 1, 1e-6) << "Ts " << Ts;
            // The two sets the enclosure rests on, at their ends, next to
            // the root and at random volumes: pressure on the certified
            // side of the target, slope negative.
            const double lower[] = {e.vA, e.a, e.a * (1 - 1e-12), e.a * (1 - 1e-9), s.uniform(e.vA, e.a)};
            const double upper[] = {e.b, e.vB, e.b * (1 + 1e-12), e.b * (1 + 1e-9), s.uniform(e.b, e.vB)};
            for (int i = 0; i < 5; ++i) {
                for (double v : {lower[i], upper[i]}) {
                    if (!(v >= e.vA && v <= e.vB) || (v > e.a && v < e.b)) continue;
                    const double p = pressureFromZ(Ts, v, calcZofTV(Ts, v));
                    const bool above = v <= e.a;
                    ASSERT_TRUE(above ? p > Psat : p < Psat) << "Ts " << Ts << " v " << v << " p " << p;
                    ASSERT_LT(calcDPDVofTV(Ts, v), 0) << "Ts " << Ts << " v " << v;
                }
            }
        }
    }
    // Almost every state of the range is certified (else the band would
    // rarely be decided).
    EXPECT_GT(usable[0], tried * 9 / 10);
    EXPECT_GT(usable[1], tried * 9 / 10);
}

// What the margin rests on, measured where the band is decided: the
// property's slope in ln v at the saturated states is far below the bound,
// and the value at solveV's volume lies well within the margin of the value
// at the root.
TEST(SaturationBand, PropertyNearTheRootWithinTheMargin) {
    ensureModel();
    Sampler s;
    double worstSlope[2] = {0, 0};
    for (int k = 0; k < 2000; ++k) {
        const double Ts = s.saturationTemperature();
        const double Psat = calcPsat(Ts);
        if (!(Psat <= kBandHighestPressureOverPc * g_fluidData.Pc)) continue;
        const IsothermBounds iso = isothermOf(Ts);
        for (int side = 0; side < 2; ++side) {
            const bool liquid = side == 0;
            const SaturatedVolumeEnclosure e = saturatedVolumeEnclosureOf(iso, Ts, Psat, liquid);
            if (!e.usable) continue;
            const double v = solveV(Ts, 0, liquid ? kSaturatedLiquid : kSaturatedVapour);
            for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
                const bool h = property == IsobarProperty::enthalpy;
                const double slopeBound = h ? kBandEnthalpySlope : kBandEntropySlope;
                const double rounding = h ? kBandEnthalpyRounding : kBandEntropyRounding;
                // Central difference over 1e-5 in ln v.
                const double d = 1e-5;
                const double slope =
                    std::fabs(propertyOf(property, Ts, v * std::exp(d)) - propertyOf(property, Ts, v * std::exp(-d))) /
                    (2 * d);
                const int i = h ? 0 : 1;
                if (slope > worstSlope[i]) worstSlope[i] = slope;
                ASSERT_LT(slope, slopeBound / 10) << "Ts " << Ts << (liquid ? " liquid" : " vapour");
                const double widest = std::fmax(1 - e.vLo / e.vRoot, e.vHi / e.vRoot - 1);
                const double margin = slopeBound * widest + 2 * rounding;
                const double deviation = std::fabs(propertyOf(property, Ts, v) - propertyOf(property, Ts, e.vRoot));
                ASSERT_LT(deviation, margin / 10) << "Ts " << Ts << (liquid ? " liquid" : " vapour");
            }
        }
    }
    std::printf("largest |dh/dln v| %.4g Btu/lbm, |ds/dln v| %.4g Btu/(lbm R)\n", worstSlope[0], worstSlope[1]);
}

struct ExactBand {
    double Xf, Xg;
};

ExactBand exactBand(double Ts, IsobarProperty property) {
    return {propertyOf(property, Ts, solveV(Ts, 0, kSaturatedLiquid)),
            propertyOf(property, Ts, solveV(Ts, 0, kSaturatedVapour))};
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
