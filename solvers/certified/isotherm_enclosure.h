// Certified statements about the model pressure over whole intervals of
// volume on one isotherm: that it falls as the volume grows, and that it
// stays above (or below) a target, for every volume the solver can try in
// the interval, roundings of the solver's own evaluation included. A run of
// search steps or of bisection midpoints inside such an interval takes its
// outcome from the statement without evaluating the pressure.
//
// The derivation (reference functions, sign-split interval forms, the error
// term e, the monotonicity argument) is in docs/certified_decisions.md,
// sections 1 to 4.
#pragma once

#include "solvers/certified/pressure_bounds.h"

// Above this temperature (F) the model's isotherms may have a loop at large
// volumes (the first is found at 1357 F): the slope turns positive between
// a pressure minimum and a maximum. Only where runs are tried depends on it.
inline constexpr double kLoopedAbove = 1300;

// One isotherm and one target pressure: what the interval statements need.
struct PressureEnclosure {
    const IsothermBounds* iso;
    bool usable;       // isotherm and target inside the derivation's domain
    double target;     // psia
    double targetZd;   // target 144 vc / (R (T + 459.67)), as rounded: the delta Z of the target
    double rootDelta;  // delta where the cheap form's pressure meets the target (Newton), or NaN
    double rootWidth;  // relative half-width of an enclosure of the flip worth trying first
};

// Forms the target's delta Z and the root of the cheap form, starting
// Newton's iteration from the volume vStart. For runs of the volume solver
// (runsOnly), a dense-liquid start a few steps from its root is declined:
// the per-step bounds settle those steps as cheaply.
void pressureEnclosureOf(const IsothermBounds& iso, double target, double vStart, PressureEnclosure& out,
                         bool runsOnly = true);

// The same without Newton's iteration (rootDelta NaN), for statements about
// volumes the caller places itself.
void pressureEnclosureAt(const IsothermBounds& iso, double target, PressureEnclosure& out);

// At delta, by the cheap form: the relative distance to its root (one
// Newton step, |delta Z - targetZd| / (delta S)) in offset, and the relative
// half-width of the root's own rounding (as rootWidth: 8 e / S and the
// margins); NaN where S is not positive.
double roundingWidthAt(const PressureEnclosure& pe, double delta, double& offset);

// Volume at the root (vc / rootDelta), or NaN when Newton did not settle.
double rootVolume(const PressureEnclosure& pe);

// True when the slope sum s + Z, of the reference function and of the
// solver's evaluation, exceeds threshold (at least 1e-250) at every delta
// in [da, db]: then delta Z increases strictly there, and calcDPDVofTV is
// negative at every volume whose delta = vc / v lies there. Splits
// [da, db] into at most `pieces` parts.
bool slopeSumAboveOn(const IsothermBounds& iso, double da, double db, double threshold, int pieces);

// The orders of the Taylor models of s + Z (docs/certified_decisions.md,
// section 3): a piece is tried at the low order first, then at the full.
inline constexpr int kTaylorOrder = 6;
inline constexpr int kLowTaylorOrder = 3;

// The bound those certificates compare with their threshold, of one piece,
// by the Taylor model of the given order (kTaylorOrder or kLowTaylorOrder):
// at most s + Z, of the reference function and of the solver's
// evaluation, at every delta in [da, db] (da < db). NaN outside the domain
// or for another order.
double slopeSumLowerBound(const IsothermBounds& iso, double da, double db, int order = kTaylorOrder);

// The volumes v in [vA, vB] (vA <= vB) have delta = fl(vc / v) in
// [fl(vc / vB), fl(vc / vA)]. pressureMonotoneOn certifies there s + Z
// above the threshold that makes delta (Z -/+ e) increase; given that,
// pressureAboveAtEnd (pressureBelowAtEnd) certifies from one point bound
// that every evaluated model pressure in [vA, vB] lies above (below) the
// target. pressureAboveOn and pressureBelowOn check both.
bool pressureMonotoneOn(const PressureEnclosure& pe, double vA, double vB);
// The same within a budget of pieces of the subdivision (the one above: 16).
bool pressureMonotoneOn(const PressureEnclosure& pe, double vA, double vB, int pieces);
bool pressureAboveAtEnd(const PressureEnclosure& pe, double vA, double vB);

// From one end of [vA, vB] (vB when rootAtUpperEnd, else vA: the end next
// to the root, or the search's start for a run from the start), the
// farthest volume towards the other end such that the pressure is
// certified monotone (as pressureMonotoneOn) between the two; the other end
// itself when all of [vA, vB] is, NaN when none of it is. Part of an
// isotherm may be too flat to certify cheaply (the saturated vapour close
// to the critical point near the start of a search, a supercritical
// isotherm close to Tc between the start and the root) while the rest is
// not. The walk gives up after maxFailures failed pieces: towards a zero
// of s + Z (the turning point of a looped isotherm) it halves its pieces
// that often before it stops, which a caller that certifies the rest
// otherwise may spare.
inline constexpr int kReachFailures = 24;
double monotoneReach(const PressureEnclosure& pe, double vA, double vB, bool rootAtUpperEnd,
                     int maxFailures = kReachFailures);
bool pressureBelowAtEnd(const PressureEnclosure& pe, double vA, double vB);
// pressureAboveAtEnd(pe, vA, a) && pressureBelowAtEnd(pe, b, vB), the two
// point forms evaluated side by side (each bit for bit as alone).
bool pressureAboveAndBelowAtEnds(const PressureEnclosure& pe, double vA, double a, double b, double vB);

// Without monotonicity (a looped isotherm, whose slope changes sign on the
// interval): true when every evaluated model pressure at a volume whose
// computed delta lies in [da, db] (da < db) is above (below) the target,
// from a Taylor model of Z on the piece (docs/certified_decisions.md,
// section 4, "The pressure on a piece").
bool pressureSideOnPiece(const PressureEnclosure& pe, double da, double db, bool above);

// From one end of [vA, vB] (vB when fromUpperEnd, else vA), the farthest
// volume towards the other end such that every evaluated pressure between
// the two is certified above (below) the target by pressureSideOnPiece,
// piece by piece as monotoneReach grows its pieces; the other end itself
// when all of [vA, vB] is, NaN when none of it is.
double pressureSideReach(const PressureEnclosure& pe, double vA, double vB, bool fromUpperEnd, bool above);
bool pressureAboveOn(const PressureEnclosure& pe, double vA, double vB);
bool pressureBelowOn(const PressureEnclosure& pe, double vA, double vB);

// Interval bounds of the reference functions on one isotherm, for tests:
// lo <= Z (resp. s + Z) <= hi at every delta in [da, db], for the reference
// function and the solver's evaluation alike. False outside the domain.
bool compressibilityRange(const IsothermBounds& iso, double da, double db, double& lo, double& hi);
bool slopeSumRange(const IsothermBounds& iso, double da, double db, double& lo, double& hi);
