#include "solvers/certified/volume_runs.h"

#include <cmath>

#include "model/evaluation_counts.h"

namespace {

bool contains(const VolumeRun& r, double v) { return v >= r.vMin && v <= r.vMax; }

}  // namespace

// [vA, vB] cut at its far end to where monotoneReach certifies it.
bool monotoneTowardRoot(const PressureEnclosure& pe, double& vA, double& vB, bool rootAtUpperEnd) {
    const double reach = monotoneReach(pe, vA, vB, rootAtUpperEnd);
    if (!(reach == reach)) return false;
    if (rootAtUpperEnd)
        vA = reach;
    else
        vB = reach;
    return vA < vB;
}

VolumeRun lowerSearchRun(const PressureEnclosure& pe, double vStart, double lowerLimit) {
    if (!pe.usable) return kNoRun;
    const double root = rootVolume(pe);
    if (root >= vStart) return kNoRun;  // the first trial is at or beyond the crossing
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

FlipEnclosure flipEnclosureOf(const PressureEnclosure& pe, double vLo, double vHi) {
    if (!pe.usable || !(vLo < vHi)) return kNoEnclosure;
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

bool searchStepInRun(const VolumeRun& run, double v, bool slopeToo) {
    if (!contains(run, v)) return false;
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

Decided bisectionStepOf(const FlipEnclosure& f, double v) {
    const bool lower = contains(f.toLower, v);
    if (!lower && !contains(f.toUpper, v)) return Decided::unknown;
    // The plain step asks for the slope, then (the slope being negative
    // throughout the bracket) for the pressure.
    QV_COUNT(slopes, 1);
    QV_COUNT(pressures, 1);
    QV_COUNT(plainVectors, 5);
    QV_COUNT(slopesByEnclosures, 1);
    QV_COUNT(pressuresByEnclosures, 1);
    return lower ? Decided::yes : Decided::no;
}
