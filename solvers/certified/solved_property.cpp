// Comparisons with the property of a solved state; see solved_property.h.
#include "solvers/certified/solved_property.h"

#include <cmath>
#include <limits>

#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/property_bounds.h"
#include "solvers/certified/property_near_value.h"

#ifdef QUORVEX_COUNT_EVALUATIONS
PropertyBoundCounts g_propertyBoundCounts = {};
#define QV_COUNT_PBOUND(field) (++g_propertyBoundCounts.field)
#else
#define QV_COUNT_PBOUND(field) ((void)0)
#endif

namespace {

TargetSide sideOf(const Interval& b, double X, bool wantAbove) {
    if (wantAbove) return X > b.hi ? TargetSide::above : TargetSide::unknown;
    return X < b.lo ? TargetSide::below : TargetSide::unknown;
}

// The side from the cheap bound cheap, and from the tight forms where it
// does not settle it.
TargetSide sideByCheapBoundThenTightForms(const Interval& cheap, IsobarProperty property, double T, double vLo,
                                          double vHi, double X, bool wantAbove) {
    QV_COUNT_PBOUND(comparisons);
    if (sideOf(cheap, X, wantAbove) != TargetSide::unknown) {
        QV_COUNT_PBOUND(byCheapBound);
        return wantAbove ? TargetSide::above : TargetSide::below;
    }
    const TargetSide side = sideOf(isobarPropertyOver(property, T, vLo, vHi), X, wantAbove);
    if (side != TargetSide::unknown) QV_COUNT_PBOUND(byTightForms);
    return side;
}

}  // namespace

TargetSide targetAgainstPropertyOver(IsobarProperty property, double T, double vLo, double vHi, double atInside,
                                     double X, bool wantAbove) {
    return sideByCheapBoundThenTightForms(propertyNearValueFor(property, T, vLo, vHi, atInside, X, wantAbove),
                                          property, T, vLo, vHi, X, wantAbove);
}

StepComparison targetAgainstStepByItsEnclosure(IsobarProperty property, double T, double P, double X,
                                               double clearance) {
    StepComparison out = {TargetSide::unknown, false, false, std::numeric_limits<double>::quiet_NaN()};
    const IsothermBounds iso = isothermBoundsOf(T);
    if (!iso.usable) return out;
    const SolveEnclosure e = solveEnclosureOf(iso, searchRowOf(T, P, kStateTP));
    if (!e.usable) return out;
    out.enclosed = true;
    // First the value at the enclosure's lower end, whose vectors the cheap
    // bound forms anyway (at its largest delta); where its bound settles the
    // comparison, that is all. Otherwise as from the value at the
    // enclosure's root, the solve's own estimate, which steers better where
    // the enclosure is wide.
    TermsAtLowEnd at;
    const double atLow = propertyAtLowEnd(property, T, e.vLo, at);
    const bool aboveLow = X - atLow > clearance;
    if (aboveLow || atLow - X > clearance) {
        const Interval cheap = propertyNearLowEndFor(property, T, e.vLo, e.vHi, atLow, at, X, aboveLow);
        if (sideOf(cheap, X, aboveLow) != TargetSide::unknown) {
            QV_COUNT_PBOUND(comparisons);
            QV_COUNT_PBOUND(byCheapBound);
            out.clear = true;
            out.atEnclosure = atLow;
            out.side = aboveLow ? TargetSide::above : TargetSide::below;
            return out;
        }
    }
    const double atRoot = isobarPropertyOfTV(property, T, e.vRoot);
    out.atEnclosure = atRoot;
    const bool above = X - atRoot > clearance;
    out.clear = above || atRoot - X > clearance;
    if (out.clear) out.side = targetAgainstPropertyOver(property, T, e.vLo, e.vHi, atRoot, X, above);
    return out;
}

Interval solvedPropertyBounds(IsobarProperty property, double T, const IsothermBounds& iso, const SearchRow& row) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!iso.usable) return {nan, nan};
    const SolveEnclosure e = solveEnclosureOf(iso, row);
    if (!e.usable) return {nan, nan};
    return isobarPropertyOver(property, T, e.vLo, e.vHi);
}

Interval stepPropertyBounds(IsobarProperty property, double T, double P) {
    const IsothermBounds iso = isothermBoundsOf(T);
    return solvedPropertyBounds(property, T, iso, searchRowOf(T, P, kStateTP));
}
