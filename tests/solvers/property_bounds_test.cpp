// The bounds of the evaluated enthalpy and entropy over an interval of
// volumes (solvers/certified/property_bounds.h): at a point volume the
// forms' centres are the model's own bits (so the twin makes the model's
// operations in its order), and over an interval they hold every value calcHofTV and
// calcSofTV give at volumes inside it, on the rows solveV can take: the
// compressed and the cold dense liquid, the vapour, the supercritical states,
// the saturated states and the states next to the critical point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/property_bounds.h"
#include "solvers/certified/property_near_value.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"
#include "tests/common/test_support.h"

namespace {

// The double n representable steps above x (below for negative n).
double ulpsFrom(double x, int64_t n) {
    int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits += n;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// A state (T, v) on a row solveV takes: the volume solveV returns at a
// random (T, P) of one of the kinds of state.
struct State {
    double T;
    double v;
};

State stateOfKind(RandomDraws& r, int kind) {
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    double T, P;
    switch (kind) {
        case 0:  // compressed liquid, up to Pmax
            T = r.uniform(m.Tmin, f.Tc - 1);
            P = r.logUniform(calcPsat(T) * 1.001, m.Pmax);
            break;
        case 1:  // cold dense liquid: below -28 F, high pressure
            T = r.uniform(m.Tmin, -28);
            P = r.logUniform(0.3 * m.Pmax, m.Pmax);
            break;
        case 2:  // vapour
            T = r.uniform(m.Tmin + 1, f.Tc - 0.01);
            P = r.logUniform(m.Pmin, calcPsat(T) * 0.999);
            break;
        case 3:  // supercritical, up to 1300 F
            T = r.uniform(f.Tc, 1300);
            P = r.logUniform(m.Pmin, m.Pmax);
            break;
        case 4:  // within 1e-2 F and 1e-3 of the critical point
            T = f.Tc + r.uniform(-1e-2, 1e-2);
            P = f.Pc * (1 + r.uniform(-1e-3, 1e-3));
            break;
        default: {  // saturated liquid or vapour
            T = r.uniform(f.Tt + 0.1, f.Tc - 0.01);
            return {T, solveV(T, 0, r.uniform(0, 1) < 0.5 ? kSaturatedLiquid : kSaturatedVapour)};
        }
    }
    return {T, solveV(T, P, kStateTP)};
}

constexpr int kKinds = 6;

TEST(PropertyBounds, CentresAtAPointAreTheModelsBits) {
    ensureModel();
    RandomDraws r(1919);
    for (int k = 0; k < 3000; ++k) {
        const State s = stateOfKind(r, k % kKinds);
        const double v = k % 2 ? s.v : ulpsFrom(s.v, k % 7 - 3);
        const FirstOrder h = enthalpyOver(s.T, v, v);
        const FirstOrder e = entropyOver(s.T, v, v);
        ASSERT_TRUE(sameBits(h.x0, calcHofTV(s.T, v))) << "T " << s.T << " v " << v << " h " << calcHofTV(s.T, v) << " " << h.x0;
        ASSERT_TRUE(sameBits(e.x0, calcSofTV(s.T, v))) << "T " << s.T << " v " << v << " s " << calcSofTV(s.T, v) << " " << e.x0;
    }
}

// Every evaluated value at a volume of the interval lies within the bounds:
// at its ends, one ulp inside them, at the ulps next to the middle and at
// random volumes; intervals from a few ulps wide to 1e-6 relative.
TEST(PropertyBounds, HoldEveryEvaluatedValueInTheInterval) {
    ensureModel();
    RandomDraws r(2020);
    const double widths[] = {0, 4e-16, 1e-13, 1e-11, 1e-9, 1e-6};
    int checked = 0;
    for (int k = 0; k < 1800; ++k) {
        const State s = stateOfKind(r, k % kKinds);
        const double w = widths[k / kKinds % 6];
        const double vLo = s.v * (1 - w * r.uniform(0, 1));
        const double vHi = ulpsFrom(s.v * (1 + w * r.uniform(0, 1)), 1);
        const Interval h = isobarPropertyOver(IsobarProperty::enthalpy, s.T, vLo, vHi);
        const Interval e = isobarPropertyOver(IsobarProperty::entropy, s.T, vLo, vHi);
        ASSERT_TRUE(h.lo <= h.hi && e.lo <= e.hi) << "T " << s.T << " v " << s.v;
        const double mid = std::sqrt(vLo * vHi);
        double volumes[16] = {vLo, vHi, ulpsFrom(vLo, 1), ulpsFrom(vHi, -1), mid, ulpsFrom(mid, 1), ulpsFrom(mid, -1)};
        for (int i = 7; i < 16; ++i) volumes[i] = r.uniform(vLo, vHi);
        for (double v : volumes) {
            if (!(v >= vLo && v <= vHi)) continue;
            const double hv = calcHofTV(s.T, v);
            const double sv = calcSofTV(s.T, v);
            ASSERT_TRUE(h.lo <= hv && hv <= h.hi)
                << "T " << s.T << " v " << v << " in [" << vLo << ", " << vHi << "]: h " << hv << " bounds " << h.lo
                << " " << h.hi;
            ASSERT_TRUE(e.lo <= sv && sv <= e.hi)
                << "T " << s.T << " v " << v << " in [" << vLo << ", " << vHi << "]: s " << sv << " bounds " << e.lo
                << " " << e.hi;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20000);
}


// The cheap bound near a value holds every evaluated value in the interval,
// from the value at any one volume inside (an end, the middle or a random
// one), on every kind of row; intervals from a point to 1e-7 relative.
TEST(PropertyNearValue, HoldsEveryEvaluatedValueInTheInterval) {
    ensureModel();
    RandomDraws r(2121);
    const double widths[] = {0, 4e-16, 1e-13, 1e-11, 1e-9, 1e-7};
    int checked = 0;
    for (int k = 0; k < 1800; ++k) {
        const State s = stateOfKind(r, k % kKinds);
        const double w = widths[k / kKinds % 6];
        const double vLo = s.v * (1 - w * r.uniform(0, 1));
        const double vHi = ulpsFrom(s.v * (1 + w * r.uniform(0, 1)), 1);
        const double inside[] = {vLo, vHi, std::sqrt(vLo * vHi), r.uniform(vLo, vHi)};
        const double at = inside[k % 4] >= vLo && inside[k % 4] <= vHi ? inside[k % 4] : vLo;
        const Interval h = propertyNearValue(IsobarProperty::enthalpy, s.T, vLo, vHi, calcHofTV(s.T, at));
        const Interval e = propertyNearValue(IsobarProperty::entropy, s.T, vLo, vHi, calcSofTV(s.T, at));
        ASSERT_TRUE(h.lo <= h.hi && e.lo <= e.hi) << "T " << s.T << " v " << s.v;
        double volumes[12] = {vLo, vHi, ulpsFrom(vLo, 1), ulpsFrom(vHi, -1), ulpsFrom(at, 1), ulpsFrom(at, -1)};
        for (int i = 6; i < 12; ++i) volumes[i] = r.uniform(vLo, vHi);
        for (double v : volumes) {
            if (!(v >= vLo && v <= vHi)) continue;
            const double hv = calcHofTV(s.T, v);
            const double sv = calcSofTV(s.T, v);
            ASSERT_TRUE(h.lo <= hv && hv <= h.hi) << "T " << s.T << " v " << v << " in [" << vLo << ", " << vHi
                                                  << "]: h " << hv << " bounds " << h.lo << " " << h.hi;
            ASSERT_TRUE(e.lo <= sv && sv <= e.hi) << "T " << s.T << " v " << v << " in [" << vLo << ", " << vHi
                                                  << "]: s " << sv << " bounds " << e.lo << " " << e.hi;
            ++checked;
        }
    }
    EXPECT_GT(checked, 15000);
}

// Intervals too wide for the bound, and values not finite, give NaN.
TEST(PropertyNearValue, NotFormedOutsideItsDomain) {
    ensureModel();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(propertyNearValue(IsobarProperty::enthalpy, 100, 1.0, 1.001, 1200).lo));
    EXPECT_TRUE(std::isnan(propertyNearValue(IsobarProperty::enthalpy, 100, 1.0, 1.0, nan).hi));
    EXPECT_TRUE(std::isnan(propertyNearValue(IsobarProperty::entropy, 100, 1.0, 0.5, 1.5).lo));
}

}  // namespace
