// The enclosure of the temperature bisection (solvers/certified/
// temperature_bisection.h) checked against what the bisection's steps
// compute: the property of solveV's volume at a midpoint lies within the
// margin of the model value at the Newton root; the model value rises along
// each isobar of the domain; and every midpoint the enclosure decides has
// the outcome that the exact step gives.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <random>
#include <vector>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/solved_property.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/inverse.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "tests/common/critical_isotherm.h"
#include "tests/common/temperature_enclosure.h"
#include "tests/common/test_support.h"

namespace {

struct Sampler : RandomDraws {
    Sampler() : RandomDraws(20261212) {}
    // A pressure of the derivation's domain: below 0.8 Pc or above 1.2 Pc.
    double pressure() {
        ensureModel();
        if (uniform(0, 1) < 0.3) return logUniform(g_fluidData.Pc * 1.2, g_modelState.Pmax / 1.1);
        return logUniform(g_modelState.Pmin * 1.1, g_fluidData.Pc * 0.8);
    }
};

double stepProperty(IsobarProperty property, double T, double P) {
    return isobarPropertyOfTV(property, T, solveV(T, P, kStateTP));
}

double marginOf(IsobarProperty property) {
    return property == IsobarProperty::enthalpy ? kEnthalpyMargin : kEntropyMargin;
}

// Over the whole temperature range that the enclosure decides, on every
// isobar of the domain (the bisection's midpoints can lie anywhere in it),
// the step's value is within
// half the margin of the value at the branch root; the other half covers
// the root's own error at Ta and Tb.
TEST(TemperatureBisection, StepValueWithinHalfTheMarginOfTheBranchRoot) {
    ensureModel();
    Sampler s;
    const ModelState& m = g_modelState;
    int roots = 0, noRoot = 0;
    double worst[2] = {0, 0};
    for (int k = 0; k < 4000; ++k) {
        const double P = s.pressure();
        double T = s.uniform(m.Tmin, kHottestDecided);
        if (k % 4 == 0) T = (P < g_fluidData.Pc ? calcTsat(P) : g_fluidData.Tc) + s.uniform(-2, 2);
        // The root next to solveV's volume; where Newton from the branch's
        // own start finds a root too, it must be the same one.
        double v, fromStart;
        if (!branchRootVolumeFrom(T, P, solveV(T, P, kStateTP), v)) {
            ++noRoot;
            continue;
        }
        ++roots;
        if (branchRootVolume(T, P, fromStart)) {
            ASSERT_NEAR(fromStart / v, 1, 1e-10) << "T " << T << " P " << P;
        }
        for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
            const double d = std::fabs(stepProperty(property, T, P) - isobarPropertyOfTV(property, T, v));
            const int i = property == IsobarProperty::enthalpy ? 0 : 1;
            if (d > worst[i]) worst[i] = d;
            ASSERT_LE(d, 0.5 * marginOf(property)) << "T " << T << " P " << P;
        }
    }
    // The roots the enclosure needs exist except next to the switch.
    EXPECT_LT(noRoot, roots / 100);
    std::printf("largest deviation: h %.3g Btu/lbm, s %.3g Btu/(lbm R); %d roots, %d without\n", worst[0],
                worst[1], roots, noRoot);
}

// The model property at the branch root rises with temperature along each
// isobar of the domain, across the switch from liquid to vapour and at Tc.
TEST(TemperatureBisection, BranchRootPropertyRisesAlongIsobars) {
    ensureModel();
    Sampler s;
    const ModelState& m = g_modelState;
    for (int k = 0; k < 60; ++k) {
        const double P = s.pressure();
        double previous[2] = {-INFINITY, -INFINITY};
        for (int j = 0; j <= 3000; ++j) {
            const double T = m.Tmin + (kHottestDecided - m.Tmin) * j / 3000.0;
            double v;
            if (!branchRootVolumeFrom(T, P, solveV(T, P, kStateTP), v)) continue;
            for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
                const int i = property == IsobarProperty::enthalpy ? 0 : 1;
                const double x = isobarPropertyOfTV(property, T, v);
                ASSERT_GT(x, previous[i]) << "T " << T << " P " << P;
                previous[i] = x;
            }
        }
    }
}

// Every midpoint the enclosure decides gets the outcome of the exact step:
// at Ta and Tb themselves, next to them, and anywhere beyond them.
TEST(TemperatureBisection, DecidedMidpointsAgreeWithTheExactStep) {
    ensureModel();
    Sampler s;
    const ModelState& m = g_modelState;
    int usable = 0, byRoot = 0;
    for (int k = 0; k < 600; ++k) {
        const double P = s.pressure();
        const IsobarProperty property = k % 2 ? IsobarProperty::entropy : IsobarProperty::enthalpy;
        const double Ttarget = s.uniform(m.Tmin, kHottestDecided);
        const double X = stepProperty(property, Ttarget, P);
        const TargetTemperatureEnclosure e = enclosureFor(P, X, property);
        if (!e.usable) continue;
        ++usable;
        ASSERT_LT(e.Ta, e.Tb);
        double probes[8] = {e.Ta, e.Tb, std::nextafter(e.Ta, -INFINITY), std::nextafter(e.Tb, INFINITY),
                            s.uniform(m.Tmin, e.Ta), s.uniform(e.Tb, kHottestDecided), e.Ta - 1e-6, e.Tb + 1e-6};
        for (double T : probes) {
            if (!(T >= m.Tmin && T <= kHottestDecided)) continue;
            const Decided d = targetAbovePropertyAt(e, T);
            if (T >= e.undecidedFrom && T < e.undecidedTo) {  // next to the critical point: not by rule 1
                ASSERT_EQ(d, Decided::unknown);
                continue;
            }
            ASSERT_NE(d, Decided::unknown);
            ASSERT_EQ(d == Decided::yes, X > stepProperty(property, T, P)) << "T " << T << " P " << P;
        }
        // Between Ta and Tb, by the midpoint's own root where it settles it.
        TargetTemperatureEnclosure inner = e;
        for (int j = 0; j < 8; ++j) {
            const double T = j < 2 ? (j ? e.Tb : e.Ta) : s.uniform(std::max(e.Ta, m.Tmin), std::min(e.Tb, kHottestDecided));
            const Decided d = targetAbovePropertyByRoot(inner, T);
            if (d == Decided::unknown) continue;
            ++byRoot;
            ASSERT_EQ(d == Decided::yes, X > stepProperty(property, T, P)) << "T " << T << " P " << P;
        }
    }
    EXPECT_GT(usable, 400);
    EXPECT_GT(byRoot, 400);
}

// Ta and Tb lie on either side of the estimated crossing, each clear of X
// by more than the margin and, for nearly every target, close enough that
// the two clearances add up to less than three margins (every midpoint
// between them costs a try); the step's value crosses X between them. Away
// from the stretches next to the critical point, where other clearances
// apply.
TEST(TemperatureBisection, TaAndTbCloseAroundTheCrossing) {
    ensureModel();
    Sampler s;
    const ModelState& m = g_modelState;
    int narrow = 0, usable = 0;
    for (int k = 0; k < 400; ++k) {
        const double P = s.pressure();
        const IsobarProperty property = k % 2 ? IsobarProperty::entropy : IsobarProperty::enthalpy;
        const double M = marginOf(property);
        const double X = stepProperty(property, s.uniform(m.Tmin + 1, 1200), P);
        const TargetTemperatureEnclosure e = enclosureFor(P, X, property);
        const bool nearStretch = e.wideTo > e.wideFrom || (e.Tb >= e.undecidedFrom && e.Ta < e.undecidedTo);
        if (!e.usable || !std::isfinite(e.Ta) || nearStretch) continue;
        ++usable;
        ASSERT_LT(e.Ta, e.crossing);
        ASSERT_LT(e.crossing, e.Tb);
        EXPECT_GT(e.clearanceA, M);
        EXPECT_GT(e.clearanceB, M);
        if (e.clearanceA + e.clearanceB < 2.5 * M) ++narrow;
        // The step's value crosses X between Ta and Tb.
        EXPECT_LT(stepProperty(property, e.Ta, P), X) << P << " " << X;
        EXPECT_GT(stepProperty(property, e.Tb, P), X) << P << " " << X;
    }
    EXPECT_GT(usable, 250);
    EXPECT_GE(narrow, usable * 0.95) << narrow << " of " << usable;
}

// Near the critical pressure (0.8 to 1.2 Pc) a midpoint is decided by its
// own root alone, which needs only the deviation and the same root at that
// midpoint: the property of solveV's volume lies within half the margin of
// the value at the root Newton finds from the branch's estimate, or from the
// root of a temperature up to 5 F away (as the bisection starts it); and
// every midpoint so decided has the exact step's outcome, near Tc and Ts
// included.
TEST(TemperatureBisection, NearCriticalMidpointsByTheirOwnRoots) {
    ensureModel();
    Sampler s;
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    auto temperature = [&](double P) {
        const double r = s.uniform(0, 1);
        if (r < 0.3) return f.Tc + s.uniform(-30, 30);
        if (r < 0.5 && P < f.Pc) return calcTsat(P) + s.uniform(-3, 3);
        return s.uniform(m.Tmin, kHottestDecided);
    };
    int roots = 0;
    for (int k = 0; k < 20000; ++k) {
        const double P = f.Pc * s.uniform(0.8, 1.2);
        const double T = temperature(P);
        double v, near;
        const bool fromEstimate = branchRootVolume(T, P, v);
        const bool fromNeighbour =
            branchRootVolume(T + s.uniform(-5, 5), P, near) && branchRootVolumeFrom(T, P, near, near);
        if (!fromEstimate && !fromNeighbour) continue;
        ++roots;
        for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
            const double g = stepProperty(property, T, P);
            if (fromEstimate) {
                ASSERT_LE(std::fabs(g - isobarPropertyOfTV(property, T, v)), 0.5 * marginOf(property)) << T << " " << P;
            }
            if (fromNeighbour) {
                ASSERT_LE(std::fabs(g - isobarPropertyOfTV(property, T, near)), 0.5 * marginOf(property)) << T << " " << P;
            }
        }
    }
    EXPECT_GT(roots, 18000);
    int decided = 0;
    for (int k = 0; k < 300; ++k) {
        const double P = f.Pc * s.uniform(0.8, 1.2);
        const IsobarProperty property = k % 2 ? IsobarProperty::entropy : IsobarProperty::enthalpy;
        const double X = stepProperty(property, temperature(P), P);
        const TargetTemperatureEnclosure e = enclosureFor(P, X, property);
        ASSERT_TRUE(e.usable && e.rootsOnly);
        for (int j = 0; j < 6; ++j) {
            TargetTemperatureEnclosure fresh = e;
            const double T = temperature(P);
            const Decided d = targetAbovePropertyByRoot(fresh, T);
            if (d == Decided::unknown) continue;
            ++decided;
            ASSERT_EQ(d == Decided::yes, X > stepProperty(property, T, P)) << "T " << T << " P " << P;
        }
    }
    EXPECT_GT(decided, 1000);
}

// Midpoints closer to the crossing than the margin: tried by their
// enclosure wherever the certified bounds of the step's value are narrower
// than the distance (outside the dense liquid, most of them), on the
// domain of Ta and Tb and near the critical pressure alike; every decision
// has the exact step's outcome.
TEST(TemperatureBisection, MidpointsWithinTheMarginDecidedAsTheExactStep) {
    ensureModel();
    Sampler s;
    const ModelState& m = g_modelState;
    int probes = 0, insideTheMargin = 0;
    for (int k = 0; k < 400; ++k) {
        const double P = k % 4 == 3 ? g_fluidData.Pc * s.uniform(0.8, 1.2) : s.pressure();
        const IsobarProperty property = k % 2 ? IsobarProperty::entropy : IsobarProperty::enthalpy;
        const double Ttarget = s.uniform(m.Tmin, kHottestDecided);
        const double X = stepProperty(property, Ttarget, P);
        const TargetTemperatureEnclosure e = enclosureFor(P, X, property);
        if (!e.usable) continue;
        const double slope =
            (stepProperty(property, Ttarget + 1e-4, P) - stepProperty(property, Ttarget - 1e-4, P)) / 2e-4;
        if (!(slope > 0)) continue;
        for (double multiple : {-0.9, -0.5, -0.3, 0.3, 0.5, 0.9}) {
            const double T = Ttarget + multiple * marginOf(property) / slope;
            TargetTemperatureEnclosure fresh = e;
            ++probes;
            const Decided d = targetAbovePropertyByRoot(fresh, T);
            if (d == Decided::unknown) continue;
            const double g = stepProperty(property, T, P);
            ASSERT_EQ(d == Decided::yes, X > g) << "T " << T << " P " << P << " X " << X;
            if (std::fabs(X - g) < marginOf(property)) ++insideTheMargin;
        }
    }
    std::printf("%d midpoints tried, %d decided within the margin of the target\n", probes, insideTheMargin);
    EXPECT_GT(insideTheMargin, probes / 3);
}

// Outside the domain, and for targets next to the saturation line, the
// enclosure declines and every step is executed.
TEST(TemperatureBisection, NotUsableOutsideTheDomain) {
    ensureModel();
    const FluidData& f = g_fluidData;
    const double nan = std::nan("");
    struct Case {
        double P, X, Ts, Xf, Xg;
    } cases[] = {
        {nan, 100, 100, 50, 120},          {100, nan, 100, 50, 120},   {100, INFINITY, 100, 50, 120},
        {g_modelState.Pmax, 100, nan, nan, nan}, {g_modelState.Pmin, 100, f.Tt, 50, 120},
        {100, 60, nan, 70, 110},  // no saturation temperature below Pc
    };
    for (const Case& c : cases)
        EXPECT_FALSE(encloseTargetTemperature(c.P, c.X, IsobarProperty::enthalpy, c.Ts, c.Xf, c.Xg).usable)
            << c.P << " " << c.X;
    // Near the critical pressure only the midpoints' own roots decide.
    for (double P : {f.Pc * 0.9, f.Pc, f.Pc * 1.1}) {
        const TargetTemperatureEnclosure e = encloseTargetTemperature(P, 100, IsobarProperty::enthalpy, nan, nan, nan);
        EXPECT_TRUE(e.usable && e.rootsOnly) << P;
        for (double T : {g_modelState.Tmin, f.Tc, kHottestDecided})
            EXPECT_EQ(targetAbovePropertyAt(e, T), Decided::unknown) << P << " " << T;
    }
    // The enthalpy of the liquid a hundredth of a degree below saturation at
    // 14.696 psia, lies too close to the band for the margin.
    const double X = calcHofTP(calcTsat(14.696) - 0.001, 14.696);
    EXPECT_FALSE(enclosureFor(14.696, X, IsobarProperty::enthalpy).usable);
}

// Rule 1 near the switch between the liquid and the vapour row: Ta and Tb
// lie where calcPsat is clear of P by far more than its rounding (so the
// row there is the model's own), and midpoints at Ts, one ulp and 1e-6 F
// either side of it (where the computed row may differ from the model's)
// and at Ta and Tb have the exact step's outcome. Targets 0.5 to 3 F from
// Ts, on both sides.
TEST(TemperatureBisection, TaAndTbClearOfTheSwitchBetweenRows) {
    ensureModel();
    Sampler s;
    int usable = 0, decided = 0;
    for (int k = 0; k < 300; ++k) {
        const double P = s.logUniform(g_modelState.Pmin * 1.1, g_fluidData.Pc * 0.8);
        const IsobarProperty property = k % 2 ? IsobarProperty::entropy : IsobarProperty::enthalpy;
        const double Ts = calcTsat(P);
        const double side = k % 4 < 2 ? -1 : 1;
        const double X = stepProperty(property, Ts + side * s.uniform(0.5, 3), P);
        const TargetTemperatureEnclosure e = enclosureFor(P, X, property);
        if (!e.usable) continue;
        ++usable;
        for (double T : {e.Ta, e.Tb}) {
            if (!(T > g_modelState.Tmin && T < g_fluidData.Tc)) continue;
            EXPECT_GT(std::fabs(calcPsat(T) - P), 1e-9 * P) << "T " << T << " P " << P;
        }
        for (double T : {Ts, std::nextafter(Ts, -INFINITY), std::nextafter(Ts, INFINITY), Ts - 1e-6, Ts + 1e-6,
                         e.Ta, e.Tb}) {
            const Decided d = targetAbovePropertyAt(e, T);
            if (d == Decided::unknown) continue;
            ++decided;
            ASSERT_EQ(d == Decided::yes, X > stepProperty(property, T, P)) << "T " << T << " P " << P;
        }
    }
    EXPECT_GT(usable, 150);
    EXPECT_GT(decided, 5 * 150);
}

// Next to the critical point, where the proof of the step's deviation does
// not reach (the vapour row from kVapourDecidedBelow to Tc, the isobars
// from 1.2 to 2 Pc between Tc and kNearCriticalWideFrom), rule 1 decides
// no midpoint and takes neither Ta nor Tb there, even for targets whose
// crossing lies inside. From kNearCriticalWideFrom to
// kNearCriticalDecidedFrom it decides only from a Ta or Tb clear of X by
// the wide clearance, or from the stretch's end clear by as much, and
// takes Ta or Tb there only with it. Every
// midpoint it decides, in the stretches and at Ta and Tb and one ulp
// beyond them, has the exact step's outcome.
TEST(TemperatureBisection, NextToTheCriticalPointRule1DecidesOnlyWithTheWideClearance) {
    ensureModel();
    Sampler s;
    const FluidData& f = g_fluidData;
    int usable = 0, decidedWide = 0;
    for (int k = 0; k < 200; ++k) {
        const bool vapour = k % 2 == 0;
        const double P = vapour ? s.uniform(0.5 * f.Pc, 0.8 * f.Pc) : s.uniform(1.2 * f.Pc, 2 * f.Pc);
        const double T = vapour ? s.uniform(kVapourDecidedBelow, f.Tc) : s.uniform(f.Tc, kNearCriticalDecidedFrom);
        const IsobarProperty property = k % 4 < 2 ? IsobarProperty::entropy : IsobarProperty::enthalpy;
        const double X = stepProperty(property, T, P);
        const TargetTemperatureEnclosure e = enclosureFor(P, X, property);
        if (!e.usable) continue;
        ++usable;
        const double from = vapour ? kVapourDecidedBelow : f.Tc, to = vapour ? f.Tc : kNearCriticalWideFrom;
        EXPECT_FALSE(e.Ta >= from && e.Ta < to) << "Ta " << e.Ta;
        EXPECT_FALSE(e.Tb >= from && e.Tb < to) << "Tb " << e.Tb;
        for (double mid : {from, std::nextafter(to, -INFINITY), 0.5 * (from + to)})
            EXPECT_EQ(targetAbovePropertyAt(e, mid), Decided::unknown) << mid;
        if (T >= from && T < to) {
            EXPECT_EQ(targetAbovePropertyAt(e, T), Decided::unknown) << T;
        }
        std::vector<double> mids = {e.Ta, e.Tb, std::nextafter(e.Ta, -INFINITY), std::nextafter(e.Tb, INFINITY), T};
        if (!vapour) {
            const double margin = property == IsobarProperty::enthalpy ? kEnthalpyMargin : kEntropyMargin;
            ASSERT_EQ(e.wideClearance, kStretchMarginFactor * margin);
            const bool aWide = e.Ta >= kNearCriticalWideFrom && e.Ta < kNearCriticalDecidedFrom;
            const bool bWide = e.Tb >= kNearCriticalWideFrom && e.Tb < kNearCriticalDecidedFrom;
            if (aWide) {
                EXPECT_GT(e.clearanceA, e.wideClearance) << "Ta " << e.Ta;
            }
            if (bWide) {
                EXPECT_GT(e.clearanceB, e.wideClearance) << "Tb " << e.Tb;
            }
            for (double mid : {kNearCriticalWideFrom, std::nextafter(kNearCriticalDecidedFrom, -INFINITY),
                               s.uniform(kNearCriticalWideFrom, kNearCriticalDecidedFrom),
                               s.uniform(kNearCriticalWideFrom, kNearCriticalDecidedFrom)})
                mids.push_back(mid);
        }
        for (double mid : mids) {
            const Decided d = targetAbovePropertyAt(e, mid);
            if (d == Decided::unknown) continue;
            const bool wide = mid >= kNearCriticalWideFrom && mid < kNearCriticalDecidedFrom && !vapour;
            if (wide) {
                ++decidedWide;
                if (e.wideStretch == Decided::unknown) {
                    EXPECT_GT(d == Decided::yes ? e.clearanceA : e.clearanceB, e.wideClearance) << mid;
                }
            }
            ASSERT_EQ(d == Decided::yes, X > stepProperty(property, mid, P)) << "T " << mid << " P " << P;
        }
    }
    EXPECT_GT(usable, 100);
    EXPECT_GT(decidedWide, 100);
}

// A crossing inside the wide stretch: Ta and Tb there, and a midpoint of
// the stretch decided only while their clearance exceeds the wide one;
// below the stretch the same Ta decides with any clearance. A crossing
// outside it: every midpoint of the stretch on one side, from the value at
// its nearer end.
TEST(TemperatureBisection, WideStretchNeedsMoreThanTheWideClearance) {
    ensureModel();
    const FluidData& f = g_fluidData;
    const double P = 1.5 * f.Pc;
    const IsobarProperty h = IsobarProperty::enthalpy;
    const double crossing = 0.5 * (kNearCriticalWideFrom + kNearCriticalDecidedFrom);
    const double below = crossing - 5, above = crossing + 5;

    TargetTemperatureEnclosure e = enclosureFor(P, stepProperty(h, crossing, P), h);
    ASSERT_TRUE(e.usable);
    ASSERT_EQ(e.wideStretch, Decided::unknown);
    ASSERT_TRUE(e.Ta > below && e.Tb < above) << e.Ta << " " << e.Tb;
    ASSERT_GT(e.clearanceA, e.wideClearance);
    ASSERT_GT(e.clearanceB, e.wideClearance);
    EXPECT_EQ(targetAbovePropertyAt(e, below), Decided::yes);
    EXPECT_EQ(targetAbovePropertyAt(e, above), Decided::no);
    e.clearanceA = e.wideClearance;
    e.clearanceB = e.wideClearance;
    EXPECT_EQ(targetAbovePropertyAt(e, below), Decided::unknown);
    EXPECT_EQ(targetAbovePropertyAt(e, above), Decided::unknown);
    EXPECT_EQ(targetAbovePropertyAt(e, f.Tc - 1), Decided::yes);
    EXPECT_EQ(targetAbovePropertyAt(e, kNearCriticalDecidedFrom), Decided::no);

    const struct {
        double crossing;
        Decided stretch;
    } outside[] = {{kNearCriticalDecidedFrom + 20, Decided::yes}, {f.Tc - 10, Decided::no}};
    for (const auto& c : outside) {
        const double X = stepProperty(h, c.crossing, P);
        const TargetTemperatureEnclosure o = enclosureFor(P, X, h);
        ASSERT_TRUE(o.usable);
        EXPECT_EQ(o.wideStretch, c.stretch) << c.crossing;
        for (double mid : {kNearCriticalWideFrom, crossing, std::nextafter(kNearCriticalDecidedFrom, -INFINITY)}) {
            EXPECT_EQ(targetAbovePropertyAt(o, mid), c.stretch) << mid;
            EXPECT_EQ(c.stretch == Decided::yes, X > stepProperty(h, mid, P)) << mid;
        }
    }
}

// The wide stretch's outcome is formed only when a bisection's midpoint
// first falls in the stretch, and then decides that midpoint as the outcome
// formed at once does, without executing its step; a midpoint elsewhere
// leaves it unformed.
TEST(TemperatureBisection, WideStretchFormedAtItsFirstMidpoint) {
    ensureModel();
    const FluidData& f = g_fluidData;
    const double P = 1.5 * f.Pc;
    const IsobarProperty h = IsobarProperty::enthalpy;
    const double nan = std::nan("");
    const double inside = 0.5 * (kNearCriticalWideFrom + kNearCriticalDecidedFrom);
    for (double crossing : {kNearCriticalDecidedFrom + 20, f.Tc - 10}) {
        const double X = stepProperty(h, crossing, P);
        const Decided formed = enclosureFor(P, X, h).wideStretch;
        ASSERT_NE(formed, Decided::unknown) << crossing;

        TargetTemperatureEnclosure e = encloseTargetTemperature(P, X, h, nan, nan, nan);
        ASSERT_TRUE(e.usable);
        ASSERT_TRUE(e.wideStretchPending) << crossing;
        EXPECT_EQ(e.wideStretch, Decided::unknown);
        int executed = 0;
        const auto exact = [&](double mid) {
            return [&, mid] {
                ++executed;
                return X > stepProperty(h, mid, P);
            };
        };
        const double outside = crossing < f.Tc ? crossing - 30 : crossing + 30;
        EXPECT_EQ(targetAboveProperty(e, outside, exact(outside)), X > stepProperty(h, outside, P));
        EXPECT_TRUE(e.wideStretchPending) << crossing;
        EXPECT_EQ(targetAboveProperty(e, inside, exact(inside)), formed == Decided::yes) << crossing;
        EXPECT_FALSE(e.wideStretchPending);
        EXPECT_EQ(e.wideStretch, formed);
        EXPECT_EQ(executed, 0) << crossing;
    }
}

}  // namespace

// A midpoint just above the critical point, where the isotherm is so flat
// that a volume whose computed pressure equals P lies 1.6e-6 (relative) from
// the volume solveV returns: Newton's root there passes every check of a
// root, and the value at it differs from the step's by 1.8e-5 Btu/lbm (182
// margins) and 2.3e-8 Btu/(lbm R). A target halfway between the two must not
// be decided by that root: the midpoint is executed, or decided the way the
// exact step decides it.
TEST(TemperatureBisection, IllConditionedRootDecidesNothing) {
    ensureModel();
    const double T = 335.58800106803881, P = 271.07600311764605;
    ASSERT_TRUE(sameBits(solveV(T, P, kStateTP), 0.026411967505222244));
    double v;
    ASSERT_TRUE(branchRootVolume(T, P, v));
    EXPECT_NEAR(v / 0.026412009634039332, 1, 1e-12);
    // The certified bounds of the step's value hold it, whatever the root
    // says (or are not certified).
    for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
        const Interval b = stepPropertyBounds(property, T, P);
        const double g = stepProperty(property, T, P);
        if (b.lo <= b.hi) {
            EXPECT_TRUE(b.lo <= g && g <= b.hi) << b.lo << " " << g << " " << b.hi;
        }
    }
    for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
        const double g = stepProperty(property, T, P);
        const double atRoot = isobarPropertyOfTV(property, T, v);
        ASSERT_GT(std::fabs(atRoot - g), 50 * marginOf(property));
        for (double X : {0.5 * (g + atRoot), g + (g - atRoot), std::nextafter(g, atRoot)}) {
            TargetTemperatureEnclosure e = enclosureFor(P, X, property);
            ASSERT_TRUE(e.usable && e.rootsOnly);
            const Decided d = targetAbovePropertyByRoot(e, T);
            if (d != Decided::unknown) {
                EXPECT_EQ(d == Decided::yes, X > g) << "X " << X;
            }
        }
    }
}

// The certified bounds of the step's value (rule 2's decision), one midpoint
// at a time against the exact step: wherever they are certified, the
// property of solveV's volume lies between them, on the whole domain of
// rule 2 (vapour, liquid, supercritical), in the band 0.8 to 1.2 Pc and
// within 1e-2 F and 1e-3 of the critical point, where they must decline or
// grow. Most are narrower than the margin, so rule 2 keeps its use.
TEST(TemperatureBisection, StepPropertyBoundsHoldTheStep) {
    ensureModel();
    Sampler s;
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    int certified = 0, tried = 0, withinHalf = 0;
    for (int k = 0; k < 6000; ++k) {
        double P, T;
        const int kind = k % 3;
        if (kind == 0) {
            P = s.pressure();
            T = s.uniform(m.Tmin, kHottestDecided);
        } else if (kind == 1) {
            P = f.Pc * s.uniform(0.8, 1.2);
            T = s.uniform(m.Tmin, kHottestDecided);
        } else {
            P = f.Pc * (1 + s.uniform(-1e-3, 1e-3));
            T = f.Tc + s.uniform(-1e-2, 1e-2);
        }
        for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
            ++tried;
            const Interval b = stepPropertyBounds(property, T, P);
            if (!(b.lo <= b.hi)) continue;
            ++certified;
            const double g = stepProperty(property, T, P);
            ASSERT_TRUE(b.lo <= g && g <= b.hi) << "T " << T << " P " << P << " value " << g << " bounds " << b.lo
                                                << " " << b.hi;
            if (b.hi - b.lo <= 0.5 * marginOf(property)) ++withinHalf;
        }
    }
    std::printf("%d bounds tried, %d certified, %d narrower than half the margin\n", tried, certified, withinHalf);
    EXPECT_GT(withinHalf, tried / 2);
}

// The same where the roots are worst conditioned: just above Tc, P within
// 1e-6 (relative) of the pressure at the flattest point of the isotherm,
// Newton started there (as a root of a nearby midpoint would start it).
// Newton rarely converges there at all; where it does, the step's volume
// may lie 1e-6 (relative) away, and the bound must cover it.
// States T from 1e-6 to 1e-2 F above Tc, P within 1e-13 to 1e-6 of the
// pressure at the flattest point of the isotherm, where Newton started at
// the flattest volume finds a root v: visit(T, P, vFlat, v).
template <class Visit>
void forFlatNearCriticalRoots(uint64_t seed, int count, Visit visit) {
    ensureModel();
    RandomDraws s(seed);
    const FluidData& f = g_fluidData;
    for (int k = 0; k < count; ++k) {
        const double T = f.Tc + s.logUniform(1e-6, 1e-2);
        double vFlat;
        const double P = flattestPressure(T, vFlat) * (1 + s.uniform(-1, 1) * s.logUniform(1e-13, 1e-6));
        double v;
        if (branchRootVolumeFrom(T, P, vFlat, v)) visit(T, P, vFlat, v);
    }
}

TEST(TemperatureBisection, StepPropertyBoundsAtTheFlattestPointsNearTc) {
    int roots = 0, beyondTheMargin = 0, certified = 0;
    forFlatNearCriticalRoots(19, 6000, [&](double T, double P, double, double v) {
        ++roots;
        for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
            const double atRoot = isobarPropertyOfTV(property, T, v);
            const double g = stepProperty(property, T, P);
            if (std::fabs(g - atRoot) > marginOf(property)) ++beyondTheMargin;
            const Interval b = stepPropertyBounds(property, T, P);
            if (!(b.lo <= b.hi)) continue;
            ++certified;
            ASSERT_TRUE(b.lo <= g && g <= b.hi) << "T " << T << " P " << P << " bounds " << b.lo << " " << b.hi;
        }
    });
    std::printf("%d roots, %d step values beyond the margin, %d bounds certified\n", roots, beyondTheMargin,
                certified);
    EXPECT_GT(beyondTheMargin, 20);
}

// The decision itself at those states: the midpoint is tried by its
// enclosure, for targets a fifth of a margin to a few hundred margins either
// side of the step's value; whatever it decides must be the exact step's
// outcome.
TEST(TemperatureBisection, NoWrongDecisionAtTheFlattestPointsNearTc) {
    int tried = 0, decided = 0;
    forFlatNearCriticalRoots(1913, 6000, [&](double T, double P, double, double) {
        for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
            const double g = stepProperty(property, T, P);
            for (double multiple : {-300.0, -100.0, -3.0, -1.5, -0.2, 0.2, 1.5, 3.0, 100.0, 300.0}) {
                const double X = g + multiple * marginOf(property);
                TargetTemperatureEnclosure e = enclosureFor(P, X, property);
                ASSERT_TRUE(e.usable && e.rootsOnly);
                ++tried;
                const Decided d = targetAbovePropertyByRoot(e, T);
                if (d == Decided::unknown) continue;
                ++decided;
                ASSERT_EQ(d == Decided::yes, X > g) << "T " << T << " P " << P << " X " << X;
            }
        }
    });
    std::printf("%d decisions tried, %d taken\n", tried, decided);
    EXPECT_GT(tried, 400);
}
