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
#include "solvers/certified/solved_property.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

BandDecision saturationBandOf(double Ts, double X, IsobarProperty property) {
    SaturationIsotherm s;
    saturationIsothermAt(Ts, s);
    return saturationBandOf(s, X, property);
}

BandDecision saturationBandOf(const SaturationIsotherm& s, double X, IsobarProperty property) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    BandDecision out = {BandSide::unknown, nan, nan};
    if constexpr (kExactSteps) return out;
    const FluidData& f = g_fluidData;
    if (!(s.onLine && std::isfinite(X))) return out;
    const double Ts = s.iso.T;
    const double Psat = s.psat;
    if (!(Psat <= kBandHighestPressureOverPc * f.Pc)) return out;
    const IsothermBounds& iso = s.iso.bounds;
    if (!iso.usable) return out;

    // Each end: the certified enclosure of the saturated volume, and the
    // property at the root inside it, which places the target (it only
    // chooses which bounds to form, and steers the temperature enclosure).
    struct End {
        SolveEnclosure e;
        double atRoot;
    };
    const auto endOf = [&](bool liquidSide, End& end) {
        end.e = solveEnclosureOf(iso, saturatedRowOf(Ts, Psat, liquidSide));
        if (!end.e.usable) return false;
        end.atRoot = isobarPropertyOfTV(property, Ts, end.e.vRoot);
        return std::isfinite(end.atRoot);
    };
    // The band test's value lies in the bounds of the evaluated property
    // over the enclosure: the cheap bound near the root's value first.
    const auto beyond = [&](const End& end, bool above) {
        return targetAgainstPropertyOver(property, Ts, end.e.vLo, end.e.vHi, end.atRoot, X, above) !=
               TargetSide::unknown;
    };

    End liquid, vapour;
    if (!endOf(true, liquid)) return out;
    out.Xf = liquid.atRoot;
    if (X < liquid.atRoot) {
        if (beyond(liquid, false)) out.side = BandSide::belowLiquid;
        return out;
    }
    if (!endOf(false, vapour)) return out;
    out.Xg = vapour.atRoot;
    if (X > vapour.atRoot) {
        if (beyond(vapour, true)) out.side = BandSide::aboveVapour;
        return out;
    }
    if (beyond(liquid, true) && beyond(vapour, false)) out.side = BandSide::inside;
    return out;
}
