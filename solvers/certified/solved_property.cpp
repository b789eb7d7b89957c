// Bounds of the property of a solved state; see solved_property.h.
#include "solvers/certified/solved_property.h"

#include <limits>

#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/property_bounds.h"

Interval solvedPropertyBounds(IsobarProperty property, double T, const IsothermBounds& iso, const SearchRow& row) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!iso.usable) return {nan, nan};
    const SolveEnclosure e = solveEnclosureOf(iso, row);
    if (!e.usable) return {nan, nan};
    return isobarPropertyOver(property, T, e.vLo, e.vHi);
}

Interval stepPropertyBounds(IsobarProperty property, double T, double P) {
    TemperatureTerms tt;
    temperatureTermsOf(reducedTemperatureOf(T), tt);
    IsothermBounds iso;
    isothermBoundsAt(T, tt, iso);
    return solvedPropertyBounds(property, T, iso, searchRowOf(T, P, kStateTP));
}
