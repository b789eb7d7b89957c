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
#include "solvers/certified/property_bounds.h"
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

    // The band test's value lies in the bounds of the property over the
    // certified enclosure of the saturated volume; the value at the root,
    // which lies in them too, steers the temperature enclosure.
    const auto bandEnd = [&](bool liquidSide, double& value, Interval& bounds) {
        const SearchRow row = saturatedRowOf(Ts, Psat, liquidSide);
        const SolveEnclosure e = solveEnclosureOf(iso, row);
        if (!e.usable) return false;
        bounds = isobarPropertyOver(property, Ts, e.vLo, e.vHi);
        value = isobarPropertyOfTV(property, Ts, e.vRoot);
        return std::isfinite(value) && bounds.lo <= bounds.hi;
    };

    Interval liquid, vapour;
    if (!bandEnd(true, out.Xf, liquid)) return out;
    if (X < liquid.lo) {
        out.side = BandSide::belowLiquid;
        return out;
    }
    if (!bandEnd(false, out.Xg, vapour)) return out;
    if (X > vapour.hi)
        out.side = BandSide::aboveVapour;
    else if (X > liquid.hi && X < vapour.lo)
        out.side = BandSide::inside;
    return out;
}
