// The conditioning of a branch root for the temperature bisection's rule 2;
// see root_conditioning.h and docs/certified_decisions.md.
#include "solvers/certified/root_conditioning.h"

#include <cmath>

#include "model/fluid_data.h"
#include "model/maths.h"
#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/isotherm_enclosure.h"
#include "solvers/certified/pressure_bounds.h"
#include "solvers/volume.h"

namespace {

// Relative half-widths tried around the root: from a quarter of the width
// of the root's own rounding (8 e over the slope sum: twice what the point
// bounds need) plus twice the cheap form's distance from vN to its root,
// twice wider each time.
constexpr double kNarrowestWidth = 1e-15;
constexpr int kWidthAttempts = 5;
constexpr double kWidening = 2;
// The sets reach this many half-widths beyond a and b.
constexpr double kSetReach = 2;
// The last bracket of the bisection: its log-width after the searches is at
// most |ln(v0 / vN)| plus one step of the upper search (ln(1 / 0.99) <
// 0.0101, taken twice) plus 2 w; 31 halvings, and the rounding of the
// midpoints (3 u in all).
constexpr double kSearchStepLog = 0.0202;
constexpr double kHalvings = 0x1p-31;
constexpr double kMidpointRounding = 1e-15;
// |d property / d ln v| by a forward difference from vN to vN (1 +
// kDifference), doubled, plus a floor above the difference's rounding
// (calcHofTV and calcSofTV are good to about 1e-10 Btu/lbm and 1e-13
// Btu/(lbm R), divided by kDifference).
constexpr double kDifference = 1e-6;
constexpr double kSlopeSpare = 2;
constexpr double kEnthalpySlopeFloor = 1e-3;  // Btu/lbm
constexpr double kEntropySlopeFloor = 1e-6;   // Btu/(lbm R)

}  // namespace

RootConditioning rootConditioningOf(IsobarProperty property, double T, double P, double vN, double XN) {
    RootConditioning out = {false, 0, 0, 0, INFINITY};
    if (!(vN > 0 && std::isfinite(vN) && std::isfinite(XN))) return out;
    TemperatureTerms tt;
    temperatureTermsOf(reducedTemperatureOf(T), tt);
    IsothermBounds iso;
    isothermBoundsAt(T, tt, iso);
    PressureEnclosure pe;
    pressureEnclosureAt(iso, P, pe);
    // The sets are placed around vN itself: half-widths from the cheap
    // form's distance to its root and the root's own rounding there.
    double offset;
    const double width = roundingWidthAt(pe, g_fluidData.vc / vN, offset);
    if (!(width >= 0)) return out;  // the cheap form's slope is not positive at vN
    double w = 0.25 * width + 2 * offset;
    if (!(w > kNarrowestWidth)) w = kNarrowestWidth;
    for (int attempt = 0; attempt < kWidthAttempts && !out.certified; ++attempt, w *= kWidening) {
        const double a = vN * (1 - w);
        const double b = vN * (1 + w);
        const double vA = a * (1 - kSetReach * w);
        const double vB = b * (1 + kSetReach * w);
        if (pressureAboveAtEnd(pe, vA, a) && pressureBelowAtEnd(pe, b, vB)) {
            if (!pressureMonotoneOn(pe, vA, vB)) return out;
            out.certified = true;
            out.w = w;
        }
    }
    if (!out.certified) return out;
    const double v0 = searchRowOf(T, P, kStateTP).vStart;
    out.W = (std::fabs(maths::log(v0 / vN)) + kSearchStepLog + 2 * out.w) * kHalvings + kMidpointRounding;
    // |d property / d ln v| by a forward difference from the root's value.
    const double beyond = isobarPropertyOfTV(property, T, vN * (1 + kDifference));
    const double floor = property == IsobarProperty::enthalpy ? kEnthalpySlopeFloor : kEntropySlopeFloor;
    out.D = kSlopeSpare * std::fabs(beyond - XN) / kDifference + floor;
    out.deviation = out.D * (2 * out.w + out.W) * (1 + 1e-9);
    if (!std::isfinite(out.deviation)) out.certified = false;
    return out;
}

double rootDecisionDistance(IsobarProperty property, double T, double P, double vN, double XN, double margin) {
    const RootConditioning c = rootConditioningOf(property, T, P, vN, XN);
    return c.certified ? c.deviation + 0.5 * margin : INFINITY;
}
