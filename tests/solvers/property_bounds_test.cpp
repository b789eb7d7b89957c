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

// A state of the k-th kind (cycling through the kinds) and an interval of
// volumes around it, of a relative width chosen from widths[6] (cycling
// every kKinds states), one ulp beyond its upper end.
struct Drawn {
    State s;
    double vLo, vHi;
};

Drawn intervalOf(RandomDraws& r, int k, const double* widths) {
    const State s = stateOfKind(r, k % kKinds);
    const double w = widths[k / kKinds % 6];
    return {s, s.v * (1 - w * r.uniform(0, 1)), ulpsFrom(s.v * (1 + w * r.uniform(0, 1)), 1)};
}

// calcHofTV and calcSofTV at v lie within h and e.
::testing::AssertionResult heldAt(const Drawn& d, double v, const Interval& h, const Interval& e) {
    const double hv = calcHofTV(d.s.T, v), sv = calcSofTV(d.s.T, v);
    if (h.lo <= hv && hv <= h.hi && e.lo <= sv && sv <= e.hi) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "T " << d.s.T << " v " << v << " in [" << d.vLo << ", " << d.vHi << "]: h "
                                         << hv << " bounds " << h.lo << " " << h.hi << ", s " << sv << " bounds "
                                         << e.lo << " " << e.hi;
}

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
        const Drawn d = intervalOf(r, k, widths);
        const Interval h = isobarPropertyOver(IsobarProperty::enthalpy, d.s.T, d.vLo, d.vHi);
        const Interval e = isobarPropertyOver(IsobarProperty::entropy, d.s.T, d.vLo, d.vHi);
        ASSERT_TRUE(h.lo <= h.hi && e.lo <= e.hi) << "T " << d.s.T << " v " << d.s.v;
        const double mid = std::sqrt(d.vLo * d.vHi);
        double volumes[16] = {d.vLo, d.vHi, ulpsFrom(d.vLo, 1), ulpsFrom(d.vHi, -1), mid, ulpsFrom(mid, 1), ulpsFrom(mid, -1)};
        for (int i = 7; i < 16; ++i) volumes[i] = r.uniform(d.vLo, d.vHi);
        for (double v : volumes) {
            if (!(v >= d.vLo && v <= d.vHi)) continue;
            ASSERT_TRUE(heldAt(d, v, h, e));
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
        const Drawn d = intervalOf(r, k, widths);
        const double inside[] = {d.vLo, d.vHi, std::sqrt(d.vLo * d.vHi), r.uniform(d.vLo, d.vHi)};
        const double at = inside[k % 4] >= d.vLo && inside[k % 4] <= d.vHi ? inside[k % 4] : d.vLo;
        const Interval h = propertyNearValue(IsobarProperty::enthalpy, d.s.T, d.vLo, d.vHi, calcHofTV(d.s.T, at));
        const Interval e = propertyNearValue(IsobarProperty::entropy, d.s.T, d.vLo, d.vHi, calcSofTV(d.s.T, at));
        ASSERT_TRUE(h.lo <= h.hi && e.lo <= e.hi) << "T " << d.s.T << " v " << d.s.v;
        double volumes[12] = {d.vLo, d.vHi, ulpsFrom(d.vLo, 1), ulpsFrom(d.vHi, -1), ulpsFrom(at, 1), ulpsFrom(at, -1)};
        for (int i = 6; i < 12; ++i) volumes[i] = r.uniform(d.vLo, d.vHi);
        for (double v : volumes) {
            if (!(v >= d.vLo && v <= d.vHi)) continue;
            ASSERT_TRUE(heldAt(d, v, h, e));
            ++checked;
        }
    }
    EXPECT_GT(checked, 15000);
}

// The value at the interval's lower end formed with the bound's own vectors
// is the model's, bit for bit, and the bound from those vectors is the one
// formed from scratch, on every kind of row, with the target on either side
// and at the interval's values (where the slope's form is reached).
TEST(PropertyNearValue, FromTheLowEndsVectorsSameAsFromScratch) {
    ensureModel();
    RandomDraws r(2323);
    const double widths[] = {0, 4e-16, 1e-13, 1e-11, 1e-9, 1e-7};
    for (int k = 0; k < 1200; ++k) {
        const Drawn d = intervalOf(r, k, widths);
        for (IsobarProperty property : {IsobarProperty::enthalpy, IsobarProperty::entropy}) {
            TermsAtLowEnd at;
            const double atLow = propertyAtLowEnd(property, d.s.T, d.vLo, at);
            ASSERT_TRUE(sameBits(atLow, isobarPropertyOfTV(property, d.s.T, d.vLo))) << "T " << d.s.T << " v " << d.vLo;
            const Interval b = propertyNearValue(property, d.s.T, d.vLo, d.vHi, atLow);
            const double width = b.hi - b.lo;
            const double targets[] = {b.hi + 1e3 * width, b.hi + 0.5 * width, b.lo - 0.5 * width, b.lo - 1e3 * width};
            for (double X : targets) {
                const bool above = X > atLow;
                TermsAtLowEnd again;
                propertyAtLowEnd(property, d.s.T, d.vLo, again);
                const Interval shared = propertyNearLowEndFor(property, d.s.T, d.vLo, d.vHi, atLow, again, X, above);
                const Interval scratch = propertyNearValueFor(property, d.s.T, d.vLo, d.vHi, atLow, X, above);
                ASSERT_TRUE(sameBits(shared.lo, scratch.lo) && sameBits(shared.hi, scratch.hi))
                    << "T " << d.s.T << " v " << d.vLo << " X " << X;
            }
        }
    }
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
