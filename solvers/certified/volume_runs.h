// Runs of the volume solver's steps whose outcomes an interval statement of
// isotherm_enclosure.h settles: the search steps between the start and the
// neighbourhood of the crossing, and the bisection midpoints clear of a
// certified enclosure of the flip. The solver still executes every step's
// arithmetic (the vLo * m and vHi / 0.99 chains, the limit tests, every
// midpoint sqrt(vHi vLo)); it only skips the evaluation where the volume
// lies in a run. See docs/certified_decisions.md, section 5.
#pragma once

#include "model/evaluation_counts.h"
#include "solvers/certified/decided.h"
#include "solvers/certified/isotherm_enclosure.h"

// A closed range of volumes; empty when vMin > vMax.
struct VolumeRun {
    double vMin, vMax;
};
inline constexpr VolumeRun kNoRun = {1, 0};

// Lower search from vStart (vLo = vLo * m while target > P, and, for the
// saturated vapour, while dP/dv < 0; trials only above lowerLimit): the
// volumes at which both hold, certified.
VolumeRun lowerSearchRun(const PressureEnclosure& pe, double vStart, double lowerLimit, double multiplier);

// Upper search from vStart (vHi = vHi / 0.99 while P > target; trials only
// below upperLimit): the volumes at which P > target, certified.
VolumeRun upperSearchRun(const PressureEnclosure& pe, double vStart, double upperLimit);

// Where the run from the root's side stops short of the start (a flat
// isotherm near the critical point, whose slope nearly vanishes between the
// start and the root; a looped isotherm above 1300 F, whose slope turns
// positive there), the steps from the start: the lower search's volumes
// in [v, vStart] for a v at or above vCut, the upper search's in [vStart, v]
// for a v at or below vCut; empty where none is. Certified monotone from
// the start as far as that holds, and beyond it by the pressure's side of
// the target alone (pressureSideReach): the search's pressure comparison
// only, so a lower search that also asks for the slope (slopeToo) takes the
// monotone stretch alone. vCut is the top of the lower search's run from
// the root (rootRun), which, where the run from the start leaves a gap,
// grows into it by the pressure's side of the target too (not with
// slopeToo).
VolumeRun lowerSearchRunFromStart(const PressureEnclosure& pe, VolumeRun& rootRun, double vStart, bool slopeToo);
VolumeRun upperSearchRunFromStart(const PressureEnclosure& pe, double vStart, double vCut);

// The bisection on [vLo, vHi]: midpoints in toLower take vLo = v (slope not
// positive and P > target), those in toUpper take vHi = v (P <= target).
struct FlipEnclosure {
    VolumeRun toLower;
    VolumeRun toUpper;
};
inline constexpr FlipEnclosure kNoEnclosure = {kNoRun, kNoRun};
FlipEnclosure flipEnclosureOf(const PressureEnclosure& pe, double vLo, double vHi);

inline bool runContains(const VolumeRun& r, double v) { return v >= r.vMin && v <= r.vMax; }

// Whether the step at v lies in the run (and then counts the comparisons it
// stands for: the pressure, and the slope when slopeToo).
inline bool searchStepInRun(const VolumeRun& run, double v, [[maybe_unused]] bool slopeToo) {
    if (!runContains(run, v)) return false;
    QV_COUNT(pressures, 1);
    QV_COUNT(plainVectors, 2);
    QV_COUNT(pressuresByEnclosures, 1);
    if (slopeToo) {
        QV_COUNT(slopes, 1);
        QV_COUNT(plainVectors, 3);
        QV_COUNT(slopesByEnclosures, 1);
    }
    return true;
}

// yes: vLo = v; no: vHi = v; unknown: evaluate. The plain step asks for the
// slope, then (the slope being negative throughout the runs) the pressure.
inline Decided bisectionStepOf(const FlipEnclosure& f, double v) {
    const bool lower = runContains(f.toLower, v);
    if (!lower && !runContains(f.toUpper, v)) return Decided::unknown;
    QV_COUNT(slopes, 1);
    QV_COUNT(pressures, 1);
    QV_COUNT(plainVectors, 5);
    QV_COUNT(slopesByEnclosures, 1);
    QV_COUNT(pressuresByEnclosures, 1);
    return lower ? Decided::yes : Decided::no;
}
