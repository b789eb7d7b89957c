#include "solvers/certified/volume_runs.h"

namespace {

// Above kLoopedAbove, where an isotherm may have a loop, a monotone walk
// towards the loop's turning point creeps up to it through kReachFailures
// halvings, while the stretch beyond is certified from the pressure's side
// of the target (pressureSideRun): there the walk stops after
// kLoopedReachFailures. Only the cost depends on it.
constexpr int kLoopedReachFailures = 4;

// [vA, vB] cut, at the end opposite the one monotoneReach walks from (vB
// when fromUpperEnd), to where it certifies monotonicity.
bool monotoneTowardRoot(const PressureEnclosure& pe, double& vA, double& vB, bool fromUpperEnd) {
    const int failures = pe.iso->T > kLoopedAbove ? kLoopedReachFailures : kReachFailures;
    const double reach = monotoneReach(pe, vA, vB, fromUpperEnd, failures);
    if (!(reach == reach)) return false;
    if (fromUpperEnd)
        vA = reach;
    else
        vB = reach;
    return vA < vB;
}

// Where the pressure is not monotone from the start (a looped isotherm,
// whose slope turns positive between the start and the root), the stretch
// of [vA, vB] from the start (vB when fromUpperEnd) on which every pressure
// is certified above (below) the target all the same: the search steps
// there have a known outcome whatever the slope.
VolumeRun pressureSideRun(const PressureEnclosure& pe, double vA, double vB, bool fromUpperEnd, bool above) {
    const double reach = pressureSideReach(pe, vA, vB, fromUpperEnd, above);
    if (!(reach == reach)) return kNoRun;
    return fromUpperEnd ? VolumeRun{reach, vB} : VolumeRun{vA, reach};
}

// Fewer steps than this to the root are left to the per-step bounds: a run
// would cost more to certify than it saves.
constexpr int kShortestRun = 6;

// m^kShortestRun: the factor kShortestRun steps of the search multiply the
// volume by. Only which runs are tried depends on it (every run is certified
// whatever its length), so its rounding is immaterial; a product, not
// log(vStart / root) against kShortestRun log(m): the ratio lies near 1,
// where a correctly rounded log takes its long path.
double shortestRunFactor(double m) {
    double f = 1;
    for (int i = 0; i < kShortestRun; ++i) f = f * m;
    return f;
}

// A root whose own rounding spreads over more than this relative width (the
// dense liquid, where the terms cancel to a Z a million times smaller than
// their sum) leaves a dozen midpoints inside the enclosure; the others are
// settled about as cheaply by the per-step bounds.
constexpr double kWidestUsefulRoot = 2e-10;

}  // namespace

VolumeRun lowerSearchRun(const PressureEnclosure& pe, double vStart, double lowerLimit, double multiplier) {
    if (!pe.usable) return kNoRun;
    const double root = rootVolume(pe);
    if (root >= vStart) return kNoRun;  // the first trial is at or beyond the crossing
    if (vStart * shortestRunFactor(multiplier) < root) return kNoRun;
    // From just above the root (or from the limit) up to the start.
    static constexpr double kMargins[3] = {2e-4, 2e-3, 2e-2};
    for (double w : kMargins) {
        double vA = root * (1 + w);
        if (!(vA > lowerLimit)) vA = lowerLimit;  // NaN root included: the whole way to the limit
        if (!(vA < vStart)) return kNoRun;
        if (!pressureBelowAtEnd(pe, vA, vStart)) continue;
        double vB = vStart;
        if (monotoneTowardRoot(pe, vA, vB, false)) return {vA, vB};
        return kNoRun;
    }
    return kNoRun;
}

VolumeRun upperSearchRun(const PressureEnclosure& pe, double vStart, double upperLimit) {
    if (!pe.usable) return kNoRun;
    const double root = rootVolume(pe);
    if (root <= vStart) return kNoRun;
    if (root * shortestRunFactor(0.99) < vStart) return kNoRun;
    static constexpr double kMargins[3] = {4e-4, 4e-3, 4e-2};
    for (double w : kMargins) {
        double vB = root * (1 - w);
        if (!(vB < upperLimit)) vB = upperLimit;
        if (!(vB > vStart)) return kNoRun;
        if (!pressureAboveAtEnd(pe, vStart, vB)) continue;
        double vA = vStart;
        if (monotoneTowardRoot(pe, vA, vB, true)) return {vA, vB};
        return kNoRun;
    }
    return kNoRun;
}

VolumeRun lowerSearchRunFromStart(const PressureEnclosure& pe, VolumeRun& rootRun, double vStart, bool slopeToo) {
    const double vCut = rootRun.vMax;
    if (!pe.usable || !(rootRun.vMin <= vCut && vCut < vStart)) return kNoRun;
    double vA = vCut, vB = vStart;
    VolumeRun run = kNoRun;
    if (monotoneTowardRoot(pe, vA, vB, true) && pressureBelowAtEnd(pe, vA, vB)) run = {vA, vB};
    // Towards vCut from where that stops: both stretches hold the same
    // statement, target > P, and meet at their common end; not where the
    // search also asks for a negative slope, which only the first holds.
    const double from = run.vMin <= run.vMax ? run.vMin : vStart;
    if (slopeToo || !(from > vCut)) return run;
    const VolumeRun more = pressureSideRun(pe, vCut, from, true, false);
    if (more.vMin <= more.vMax) run = {more.vMin, vStart};
    // A gap left between the two (the loop's pressure maximum just below
    // the target) is narrowed from the root's side too.
    const double gapTop = run.vMin <= run.vMax ? run.vMin : vStart;
    if (gapTop > vCut) {
        const VolumeRun across = pressureSideRun(pe, vCut, gapTop, false, false);
        if (across.vMin <= across.vMax) rootRun.vMax = across.vMax;
    }
    return run;
}

VolumeRun upperSearchRunFromStart(const PressureEnclosure& pe, double vStart, double vCut) {
    if (!pe.usable || !(vStart < vCut)) return kNoRun;
    double vA = vStart, vB = vCut;
    VolumeRun run = kNoRun;
    if (monotoneTowardRoot(pe, vA, vB, false) && pressureAboveAtEnd(pe, vA, vB)) run = {vA, vB};
    const double from = run.vMin <= run.vMax ? run.vMax : vStart;
    if (!(from < vCut)) return run;
    const VolumeRun more = pressureSideRun(pe, from, vCut, false, true);
    return more.vMin <= more.vMax ? VolumeRun{vStart, more.vMax} : run;
}

FlipEnclosure flipEnclosureOf(const PressureEnclosure& pe, double vLo, double vHi) {
    if (!pe.usable || !(vLo < vHi) || pe.rootWidth > kWidestUsefulRoot) return kNoEnclosure;
    FlipEnclosure f = kNoEnclosure;
    const double root = rootVolume(pe);
    if (!(root > vLo && root < vHi)) {
        // No crossing inside: the whole bracket may still go one way.
        if (!pressureMonotoneOn(pe, vLo, vHi)) return f;
        if (pressureAboveAtEnd(pe, vLo, vHi))
            f.toLower = {vLo, vHi};
        else if (pressureBelowAtEnd(pe, vLo, vHi))
            f.toUpper = {vLo, vHi};
        return f;
    }
    // Below the root: [vLo, a], where every midpoint's slope is negative
    // (s + Z > 0) and its pressure above the target. The point bound at a
    // is tried first at the half-width the root's rounding suggests, then
    // wider; monotonicity is certified on the side once a has been found.
    double w = pe.rootWidth;
    for (int attempt = 0; attempt < 3; ++attempt, w *= 8) {
        const double a = root * (1 - w);
        if (!(a > vLo)) break;
        if (pressureAboveAtEnd(pe, vLo, a)) {
            double from = vLo, to = a;
            if (monotoneTowardRoot(pe, from, to, true)) f.toLower = {from, to};
            break;
        }
    }
    // Above it: [b, c], every pressure below the target (whatever the slope),
    // c as far towards vHi as monotonicity is certified.
    w = pe.rootWidth;
    for (int attempt = 0; attempt < 3; ++attempt, w *= 8) {
        const double b = root * (1 + w);
        if (!(b < vHi)) break;
        if (pressureBelowAtEnd(pe, b, vHi)) {
            double from = b, to = vHi;
            if (monotoneTowardRoot(pe, from, to, false)) f.toUpper = {from, to};
            break;
        }
    }
    return f;
}

