// The conditioning of a branch root for the temperature bisection's rule 2;
// see root_conditioning.h and docs/certified_decisions.md.
#include "solvers/certified/root_conditioning.h"

#include <cmath>

#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/isotherm_enclosure.h"
#include "solvers/certified/pressure_bounds.h"
#include "solvers/volume.h"

namespace {

// Relative half-widths tried around the root: from a quarter of the width
// the cheap form's Newton gives (8 e over the slope sum: twice what the
// point bounds need), four times wider each time.
constexpr double kNarrowestWidth = 1e-15;
constexpr int kWidthAttempts = 5;
constexpr double kWidening = 2;
// The sets reach two of the searches' steps beyond the half-width.
constexpr double kLowerStep = 0.999;
constexpr double kUpperStep = 0.99;
// The last bracket of the bisection: its log-width after the searches is at
// most |ln(v0 / vN)| plus one step of the upper search (ln(1 / 0.99) <
// 0.0101, taken twice) plus 2 w; 31 halvings, and the rounding of the
// midpoints (3 u in all).
constexpr double kSearchStepLog = 0.0202;
constexpr double kHalvings = 0x1p-31;
constexpr double kMidpointRounding = 1e-15;
// |d property / d ln v| by a central difference over v (1 -/+ kDifference),
// doubled, plus a floor above the difference's rounding (calcHofTV and
// calcSofTV are good to about 1e-10 Btu/lbm and 1e-13 Btu/(lbm R), divided
// by 2 kDifference).
constexpr double kDifference = 1e-6;
constexpr double kSlopeSpare = 2;
constexpr double kEnthalpySlopeFloor = 1e-3;  // Btu/lbm
constexpr double kEntropySlopeFloor = 1e-6;   // Btu/(lbm R)

}  // namespace

RootConditioning rootConditioningOf(IsobarProperty property, double T, double P, double vN) {
    RootConditioning out = {false, 0, 0, 0, INFINITY};
    if (!(vN > 0 && std::isfinite(vN))) return out;
    TemperatureTerms tt;
    temperatureTermsOf(reducedTemperatureOf(T), tt);
    IsothermBounds iso;
    isothermBoundsAt(T, tt, iso);
    PressureEnclosure pe;
    pressureEnclosureOf(iso, P, vN, pe, false);
    if (!pe.usable || !(pe.rootDelta > 0)) return out;
    // The cheap form's root lies next to vN; the sets are placed around vN
    // itself, which must lie between them.
    const double offset = std::fabs(rootVolume(pe) / vN - 1);
    double w = 0.25 * pe.rootWidth + 2 * offset;
    if (!(w > kNarrowestWidth)) w = kNarrowestWidth;
    for (int attempt = 0; attempt < kWidthAttempts && !out.certified; ++attempt, w *= kWidening) {
        const double a = vN * (1 - w);
        const double b = vN * (1 + w);
        const double vA = a * kLowerStep * kLowerStep;
        const double vB = b / (kUpperStep * kUpperStep);
        if (pressureAboveAtEnd(pe, vA, a) && pressureBelowAtEnd(pe, b, vB)) {
            if (!pressureMonotoneOn(pe, vA, vB)) return out;
            out.certified = true;
            out.w = w;
        }
    }
    if (!out.certified) return out;
    const double v0 = searchRowOf(T, P, kStateTP).vStart;
    out.W = (std::fabs(std::log(v0 / vN)) + kSearchStepLog + 2 * out.w) * kHalvings + kMidpointRounding;
    const double above = isobarPropertyOfTV(property, T, vN * (1 + kDifference));
    const double below = isobarPropertyOfTV(property, T, vN * (1 - kDifference));
    const double floor = property == IsobarProperty::enthalpy ? kEnthalpySlopeFloor : kEntropySlopeFloor;
    out.D = kSlopeSpare * std::fabs(above - below) / (2 * kDifference) + floor;
    out.deviation = out.D * (2 * out.w + out.W) * (1 + 1e-9);
    if (!std::isfinite(out.deviation)) out.certified = false;
    return out;
}

bool rootDecidesWithin(IsobarProperty property, double T, double P, double vN, double margin) {
    const RootConditioning c = rootConditioningOf(property, T, P, vN);
    return c.certified && c.deviation <= 0.5 * margin;
}
