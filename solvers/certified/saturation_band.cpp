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
#include "solvers/volume.h"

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
        const SolveEnclosure e = solveEnclosureOf(iso, saturatedRowOf(Ts, Psat, liquid));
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
