// The band test decided from certified enclosures of the saturated volumes;
// see saturation_band.h and docs/certified_decisions.md (section "The band
// test").
#include "solvers/certified/saturation_band.h"

#include <cmath>
#include <limits>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/exact_steps.h"
#include "solvers/saturation.h"

namespace {

// Relative half-widths tried around the root: from the width of the root's
// own rounding, eight times wider each time.
constexpr double kNarrowestWidth = 1e-13;
constexpr int kWidthAttempts = 4;
// The bisection's 31 halvings of the log-width of its bracket, and the
// roundings of its midpoints (1.5 u each step, 3 u in all): see the
// document.
constexpr double kHalvings = 0x1p-31;
constexpr double kMidpointRounding = 1e-15;

}  // namespace

SaturatedVolumeEnclosure saturatedVolumeEnclosureOf(const IsothermBounds& iso, double T, double Psat, bool liquid) {
    SaturatedVolumeEnclosure out = {false, 0, 0, 0, 0, 0, 0, 0};
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    // solveV's row for the saturated state: where it starts, the factors of
    // its two searches and their limits.
    const double v0 = liquid ? estVf(T) : estVg(T);
    const double down = liquid ? 0.999 : 0.99;
    const double up = 0.99;
    const double lowerLimit = liquid ? m.vmin : f.vc;
    const double upperLimit = liquid ? f.vc : m.vmax;

    PressureEnclosure pe;
    pressureEnclosureOf(iso, Psat, v0, pe, false);
    if (!pe.usable) return out;
    const double root = rootVolume(pe);
    if (!(root > 0 && std::isfinite(root))) return out;

    double w = pe.rootWidth > kNarrowestWidth ? pe.rootWidth : kNarrowestWidth;
    for (int attempt = 0; attempt < kWidthAttempts; ++attempt, w *= 8) {
        // L = [vA, a]: every trial goes down (P above Psat, slope negative);
        // U = [b, vB]: every trial goes up (P below Psat, slope negative).
        // The start lies in one of them; the other is two search steps wide,
        // so that the search from the start cannot step over it. Both stay
        // inside the searches' limits.
        const double a = root * (1 - w);
        const double b = root * (1 + w);
        if (v0 > a && v0 < b) return out;
        const double vA = v0 <= a ? v0 : a * down * down;
        const double vB = v0 >= b ? v0 : b / (up * up);
        if (!(vA > lowerLimit && vB < upperLimit)) return out;
        if (!(pressureAboveAtEnd(pe, vA, a) && pressureBelowAtEnd(pe, b, vB))) continue;
        if (!pressureMonotoneOn(pe, vA, vB)) return out;
        // The bisection keeps vLo < b and vHi > a; after 31 halvings its
        // bracket is at most W wide in ln v, and the last midpoint lies in it.
        const double W = std::log(vB / vA) * (1 + 1e-9) * kHalvings + kMidpointRounding;
        out.vLo = a * (1 - 2 * W);
        out.vHi = b * (1 + 2 * W);
        out.vRoot = root;
        out.vA = vA;
        out.a = a;
        out.b = b;
        out.vB = vB;
        out.usable = std::isfinite(out.vLo) && std::isfinite(out.vHi) && out.vLo > 0;
        return out;
    }
    return out;
}

BandDecision saturationBandOf(double Ts, double X, IsobarProperty property) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    BandDecision out = {BandSide::unknown, nan, nan};
    if constexpr (kExactSteps) return out;
    const FluidData& f = g_fluidData;
    if (!(std::isfinite(Ts) && std::isfinite(X) && Ts > f.Tt && Ts < f.Tc)) return out;
    const double Psat = calcPsat(Ts);
    if (!(Psat <= kBandHighestPressureOverPc * f.Pc)) return out;
    TemperatureTerms tt;
    temperatureTermsOf(reducedTemperatureOf(Ts), tt);
    IsothermBounds iso;
    isothermBoundsAt(Ts, tt, iso);
    if (!iso.usable) return out;

    const bool enthalpy = property == IsobarProperty::enthalpy;
    const double slope = enthalpy ? kBandEnthalpySlope : kBandEntropySlope;
    const double rounding = enthalpy ? kBandEnthalpyRounding : kBandEntropyRounding;
    // The property at the root, and the margin within which it places the
    // band test's value: the slope bound times the widest |ln(v / root)|
    // over the enclosure, and the rounding of both evaluations.
    const auto atRoot = [&](bool liquid, double& value, double& margin) {
        const SaturatedVolumeEnclosure e = saturatedVolumeEnclosureOf(iso, Ts, Psat, liquid);
        if (!e.usable) return false;
        const double below = 1 - e.vLo / e.vRoot;
        const double above = e.vHi / e.vRoot - 1;
        const double widest = (below > above ? below : above) * 1.01;
        value = isobarPropertyOfTV(property, Ts, e.vRoot);
        margin = slope * widest + 2 * rounding;
        return std::isfinite(value) && widest < 1e-3;
    };

    double mf, mg;
    if (!atRoot(true, out.Xf, mf)) return out;
    if (X < out.Xf - mf) {
        out.side = BandSide::belowLiquid;
        return out;
    }
    if (!atRoot(false, out.Xg, mg)) return out;
    if (X > out.Xg + mg)
        out.side = BandSide::aboveVapour;
    else if (X > out.Xf + mf && X < out.Xg - mg)
        out.side = BandSide::inside;
    return out;
}
