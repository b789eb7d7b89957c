// Enclosure of the temperature that the bisection of calcTofPH, calcTofPS
// and calcHofPS converges to; see temperature_bisection.h and, for the
// argument, docs/certified_decisions.md (section "Temperature bisection").
#include "solvers/certified/temperature_bisection.h"

#include <cmath>
#include <limits>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/solved_property.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

#ifdef QUORVEX_COUNT_EVALUATIONS
TemperatureBisectionCounts g_temperatureBisectionCounts = {};
#endif

namespace {

// The root must lie this far inside the limits of solveV's searches: more
// than two of their steps (0.999 below, 1/0.99 above).
constexpr double kLowerClearance = 1.002;
constexpr double kUpperClearance = 0.98;
// Newton's stopping test, relative to v: the roots of Ta and Tb stop at
// kRootTolerance; the secant steps, which only look for the crossing, at
// kSearchTolerance: the last step, at most that, is taken, and Newton's
// convergence being quadratic there leaves the root within 2.2e-12
// (relative) of the one at kRootTolerance (200,000 random states of the
// domain, the largest just above Tc), some 7e-10 Btu/lbm in the cold
// liquid, far below the secant's aim (kSecantAim).
constexpr double kSearchTolerance = 1e-8;
// A secant step whose last point lies more than kFarFromTarget margins from
// the target stops Newton at kFarSearchTolerance: its point only aims the
// next step, and the root's error, some (1e-4)^2 relative where Newton
// converges quadratically and 1e-4 at worst, moves the property by far
// less than that distance.
constexpr double kFarSearchTolerance = 1e-4;
constexpr double kFarFromTarget = 1e4;
// Newton's step on the volume is limited to this factor either way.
constexpr double kSmallestStep = 0.8;
// Temperature distance (F) within which Newton starts from the last root.
constexpr double kHintDistance = 5;
// A midpoint whose estimated distance from the target, in property, is
// below this multiple of the margin is executed without a try; one whose
// enclosure's root gives a value within kTryClearance margins of the target
// is not compared. The certified bounds of the step's value are far
// narrower than the margin outside the dense liquid, so that midpoints well
// inside the margin are still decided.
constexpr double kNotTriedWithin = 0.15;
constexpr double kTryClearance = 0.1;
// Midpoints stop being tried after this many in a row are not decided.
constexpr int kRootFailuresBeforeGivingUp = 2;
// The secant stops where the model property lies within this many margins
// of the target; its last step, (X - F) / slope over a chord a small
// fraction of a degree long, then puts the crossing within a few hundredths
// of a margin (of the enclosures of both benchmark sheets, 1% needed Ta or
// Tb at the second distance; at M/8, one point more per enclosure, none).
constexpr double kSecantAim = 10;
// Distance (F) between the secant steps and the saturation temperature.
constexpr double kSaturationClearance = 0.5;
// Ta below the stretch where rule 1 decides nothing lies this far (F) below it.
constexpr double kUndecidedClearance = 0.01;
// Ta and Tb lie where calcPsat differs from P by more than this relative
// amount: far beyond its rounding (some 1e-14), so the row there is the
// model's own (docs/certified_decisions.md, "The switch between rows").
constexpr double kSwitchClearance = 1e-9;

// Model pressure and its slope dP/dv at (T, v), formed as calcZofTV and
// calcDPDVofTV form them.
void pressureAndSlope(const TemperatureTerms& tt, double T, double v, double& p, double& slope) {
    DensityTerms d;
    densityTermsOf(tt, g_fluidData.vc / v, d);
    double t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms];
    residualTermsOf(tt, d, t);
    residualTermsDDeltaOf(tt, d, tD);
    residualTermsDDelta2Of(tt, d, tDD);
    const double Z = compressibilityOfTerms(d.delta, t, tD);
    p = pressureFromZ(T, v, Z);
    slope = pressureSlopeOfTerms(tt, d, v, t, tD, tDD, Z);
}

// The branch of solveV's table at (T, P): its limits and the volume its
// search starts from (the branch's estimate).
enum class BranchKind { liquid, vapour, supercritical };
struct Branch {
    BranchKind kind;
    double lower;
    double upper;
    double estimate;
};

Branch branchAt(double T, double P) {
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    if (T >= f.Tc) return {BranchKind::supercritical, m.vmin, m.vmax, estVofTP(T, P)};
    if (P > calcPsat(T)) return {BranchKind::liquid, m.vmin, f.vc, estVf(T)};
    // The ideal gas lies beyond the vapour root.
    return {BranchKind::vapour, f.vc, m.vmax, m.R * (T + 459.67) / (144 * P)};
}

// Newton's root on branch b at (T, P), from hint where it lies within the
// branch's limits, from the branch's estimate otherwise.
bool rootOnBranch(const Branch& b, double T, double P, double hint, double& v, double tolerance) {
    const ModelState& m = g_modelState;
    const double lower = b.lower, upper = b.upper, start = b.estimate;
    const bool liquid = b.kind == BranchKind::liquid;
    v = start;
    if (hint > lower && hint < upper) v = hint;
    if (!(v > lower && v < upper)) v = std::sqrt(lower * upper);
    TemperatureTerms tt;
    temperatureTermsOf((T + 459.67) / m.TcR, tt);
    for (int iteration = 0; iteration < 40; ++iteration) {
        double p, slope;
        pressureAndSlope(tt, T, v, p, slope);
        if (!(slope < 0) || !std::isfinite(p)) return false;
        const double step = (p - P) / slope;
        // |p - P| <= tolerance v |slope|: the root lies within about
        // tolerance v, and the isotherm is stable there.
        const bool converged = std::fabs(step) <= tolerance * v;
        double next = v - step;
        // Steps of at most a quarter of v: from an estimate far from the
        // root (estVofTP above twice Pc) a full step can overshoot to
        // another stretch of the isotherm.
        if (next < kSmallestStep * v) next = kSmallestStep * v;
        if (next > v / kSmallestStep) next = v / kSmallestStep;
        v = next;
        if (converged) {
            // Strictly inside the searches' limits, with room for their last
            // step.
            if (!(v > lower * kLowerClearance && v < upper * kUpperClearance)) return false;
            // solveV searches from estVf: the root must lie on the stable
            // stretch of the liquid isotherm that holds estVf. From
            // kOneLiquidStretch up there is one such stretch, so a negative
            // slope at estVf settles it; below, the isotherm has a second
            // stable stretch at larger volumes (docs/certified_decisions.md), and the
            // root must lie within a few percent of estVf.
            if (!liquid) return true;
            if (v > start * kLiquidRootNearStart && v < start / kLiquidRootNearStart) return true;
            if (!(T >= kOneLiquidStretch)) return false;
            pressureAndSlope(tt, T, start, p, slope);
            return slope < 0;
        }
    }
    return false;
}

// The last two roots found on one isobar, where Newton starts for a
// temperature close to them, and the last root's branch and its ratio to
// that branch's estimate, where Newton starts farther away.
struct LastRoot {
    double T = 0;
    double v = 0;
    double earlierT = 0;
    double earlierV = 0;
    BranchKind kind = BranchKind::liquid;
    double ratio = 0;  // v / the branch's estimate at T (0: none)
};

// Newton's start at T from the last roots: the line through the last two
// when both lie within kHintDistance (F) and the line stays within a tenth
// of the last root, else the last root itself.
double startFromLastRoots(const LastRoot& last, double T) {
    const bool line = last.earlierV > 0 && last.T != last.earlierT && std::fabs(last.T - last.earlierT) <= kHintDistance;
    if (!line) return last.v;
    const double v = last.v + (last.v - last.earlierV) * ((T - last.T) / (last.T - last.earlierT));
    return v > 0.9 * last.v && v < 1.1 * last.v ? v : last.v;
}

// The root at T on branch b, recorded as the last one.
void recordRoot(LastRoot& last, double T, double v, const Branch& b, bool near) {
    if (near) {
        last.earlierT = last.T;
        last.earlierV = last.v;
    } else {
        last.earlierV = 0;
    }
    last.T = T;
    last.v = v;
    last.kind = b.kind;
    last.ratio = v / b.estimate;
}

// Newton's start at T on branch b from the last roots: from the last two
// when the last lies within kHintDistance (F) (near); farther away, on the
// last root's branch, the branch's estimate times the last root's ratio to
// its own (the ratio, a compressibility for the vapour, changes slowly
// along the isobar: from the estimate itself the secant's far steps took
// four iterations more); 0 (the branch's estimate) otherwise. Which start
// Newton takes does not enter any decision: every root it accepts is
// bounded alike (docs/certified_decisions.md, "Domain").
double startOnIsobar(const LastRoot& last, double T, const Branch& b, bool& near) {
    near = last.v > 0 && std::fabs(T - last.T) <= kHintDistance;
    if (near) return startFromLastRoots(last, T);
    return last.ratio > 0 && last.kind == b.kind ? b.estimate * last.ratio : 0;
}

// The root on branch b from start, or from the branch's estimate where
// that fails.
bool rootFrom(const Branch& b, double T, double P, double start, double& v, double tolerance) {
    return (start > 0 && rootOnBranch(b, T, P, start, v, tolerance)) || rootOnBranch(b, T, P, 0, v, tolerance);
}

// The model property at the branch root of (T, P), Newton starting as
// startOnIsobar says; false without a root.
bool propertyOnIsobar(IsobarProperty property, double T, double P, LastRoot& last, double& value,
                      double tolerance = kRootTolerance) {
    if (!(std::isfinite(T) && std::isfinite(P) && P > 0)) return false;
    const Branch b = branchAt(T, P);
    bool near;
    double v;
    if (!rootFrom(b, T, P, startOnIsobar(last, T, b, near), v, tolerance)) return false;
    recordRoot(last, T, v, b, near);
    value = isobarPropertyOfTV(property, T, v);
    return std::isfinite(value);
}

// The secant's first point above the critical pressure: the model property
// at the root of Tc. Newton starts at kDenseStartAtTc vc, between the roots
// of 1.2 Pc (0.65 vc) and of Pmax / 1.1 (0.5 vc); the branch's estimate,
// nearly the ideal gas, lies some five times too far out there and costs a
// dozen iterations. From the estimate where that start fails. Like the
// secant's other points, it stops at kFarSearchTolerance where its value
// lies more than kFarFromTarget margins from X, and goes on to
// kSearchTolerance otherwise.
constexpr double kDenseStartAtTc = 0.6;

bool propertyAtCriticalTemperature(IsobarProperty property, double P, double X, double margin, LastRoot& last,
                                   double& value) {
    const double Tc = g_fluidData.Tc;
    if (!(std::isfinite(P) && P > 0)) return false;
    const Branch b = branchAt(Tc, P);
    double v;
    if (!rootFrom(b, Tc, P, kDenseStartAtTc * g_fluidData.vc, v, kFarSearchTolerance)) return false;
    value = isobarPropertyOfTV(property, Tc, v);
    if (!(std::fabs(X - value) > kFarFromTarget * margin)) {
        if (!rootFrom(b, Tc, P, v, v, kSearchTolerance)) return false;
        value = isobarPropertyOfTV(property, Tc, v);
    }
    recordRoot(last, Tc, v, b, false);
    return std::isfinite(value);
}

// Ta and Tb are looked for at these distances from the estimated crossing,
// in units of (needed clearance) / slope, the first attempt that clears X
// by the needed clearance taken: the midpoints between Ta and Tb are tried
// by rule 2 (some 11,000 instructions each), those outside decided at no
// cost, so the first distance is the least that clears X with room for
// the secant slope's error and hN's noise (the secant's last chord spans
// a small fraction of a degree: over both benchmark sheets 1% of the
// enclosures need a second attempt, from the secant's last step of up to
// kSecantAim margins); the next ones are the distances used before it (2,
// then eight times more each time).
constexpr double kFirstDistance = 1.05;
constexpr int kDistanceAttempts = 6;

double distanceFromCrossing(int attempt, double unit, double guard) {
    double factor = kFirstDistance;
    if (attempt > 0) factor = 2 * std::ldexp(1.0, 3 * (attempt - 1));
    return factor * unit + guard;
}

// Ta or Tb at T: clear of the switch between the liquid and the vapour row.
bool clearOfSwitch(double T, double P) {
    if (!(T < g_fluidData.Tc)) return true;
    return std::fabs(calcPsat(T) - P) > kSwitchClearance * P;
}

}  // namespace

double isobarPropertyOfTV(IsobarProperty property, double T, double v) {
    return property == IsobarProperty::enthalpy ? calcHofTV(T, v) : calcSofTV(T, v);
}

bool branchRootVolume(double T, double P, double& v) { return branchRootVolumeFrom(T, P, 0, v); }

bool branchRootVolumeFrom(double T, double P, double hint, double& v, double tolerance) {
    if (!(std::isfinite(T) && std::isfinite(P) && P > 0)) return false;
    return rootOnBranch(branchAt(T, P), T, P, hint, v, tolerance);
}

namespace {

// The estimate of the crossing near the critical pressure, where no secant
// formed one: the line through the values at the enclosures (at their
// lower ends or roots) of the last two midpoints tried.
void updateCrossingEstimate(TargetTemperatureEnclosure& e, double mid, double value) {
    if (mid != e.triedT && std::isfinite(e.triedValue)) {
        const double slope = (value - e.triedValue) / (mid - e.triedT);
        if (slope > 0 && std::isfinite(slope)) {
            e.slope = slope;
            e.crossing = mid + (e.X - value) / slope;
        }
    }
    e.triedT = mid;
    e.triedValue = value;
}

}  // namespace

Decided targetAbovePropertyByRoot(TargetTemperatureEnclosure& e, double mid) {
    if (!e.usable || e.gaveUp || !(mid <= kHottestDecided)) return Decided::unknown;
    const double margin = e.property == IsobarProperty::enthalpy ? kEnthalpyMargin : kEntropyMargin;
    // A midpoint this close to the crossing would not be decided: it is
    // executed without a try (an estimate; it only saves work).
    if (e.slope > 0 && std::fabs(mid - e.crossing) * e.slope < kNotTriedWithin * margin) return Decided::unknown;
    // What decides is the certified enclosure of the volume solveV returns at
    // mid and the bounds of the evaluated property over it: the step's value
    // lies between them (where the isotherm is flat the enclosure is wide or
    // not certified, and nothing is decided). The value at the enclosure's
    // lower end or root only chooses the side X is compared on, and whether
    // to compare at all.
    const StepComparison c = targetAgainstStepByItsEnclosure(e.property, mid, e.P, e.X, kTryClearance * margin);
    if (e.rootsOnly && c.enclosed) updateCrossingEstimate(e, mid, c.atEnclosure);
    if (c.enclosed && !c.clear) {
        // Without an estimate of the crossing, later midpoints lie closer to it.
        if (!(e.slope > 0)) e.gaveUp = true;
        return Decided::unknown;
    }
    if (c.side == TargetSide::unknown) {
        if (++e.rootFailures >= kRootFailuresBeforeGivingUp) e.gaveUp = true;
        return Decided::unknown;
    }
    e.rootFailures = 0;
    return c.side == TargetSide::above ? Decided::yes : Decided::no;
}

TargetTemperatureEnclosure encloseTargetTemperature(double P, double X, IsobarProperty property, double Ts, double Xf,
                                                    double Xg) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TargetTemperatureEnclosure e = {false, 0, 0, P, X, property, 0, 0, false, 0, false, nan, nan, 0, 0, 0, 0, 0, 0, 0,
                                    Decided::unknown, false, 0, 0};
    if constexpr (kExactSteps) return e;
    QV_COUNT_TBISECT(enclosures, 1);
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    if (!(std::isfinite(P) && std::isfinite(X))) return e;
    const bool subcritical = P >= m.Pmin * kLowestPressureOverPmin && P <= f.Pc * kHighestPressureOverPc;
    const bool supercritical = P >= f.Pc * kLowestPressureOverPc && P <= m.Pmax * kHighestPressureOverPmax;
    if (P > f.Pc * kHighestPressureOverPc && P < f.Pc * kLowestPressureOverPc) {
        // Near the critical pressure: each midpoint by its own root only.
        e.usable = true;
        e.rootsOnly = true;
        e.Ta = -std::numeric_limits<double>::infinity();
        e.Tb = std::numeric_limits<double>::infinity();
        QV_COUNT_TBISECT(enclosuresUsable, 1);
        return e;
    }
    if (!(subcritical && std::isfinite(Ts)) && !supercritical) return e;
    if (subcritical) {
        e.undecidedFrom = kVapourDecidedBelow;
        e.undecidedTo = f.Tc;
    } else if (P < f.Pc * kNearCriticalPressureOverPc) {
        e.undecidedFrom = f.Tc;
        e.undecidedTo = kNearCriticalWideFrom;
        e.wideFrom = kNearCriticalWideFrom;
        e.wideTo = kNearCriticalDecidedFrom;
    }
    const double margin = property == IsobarProperty::enthalpy ? kEnthalpyMargin : kEntropyMargin;
    e.wideClearance = kStretchMarginFactor * margin;

    // The part of the temperature range that holds the crossing: above the
    // critical pressure all of it, starting from Tc; below, the liquid
    // below Ts or the vapour (and the supercritical states) above it,
    // starting from the saturated state the band test formed.
    double lo, hi, T0, F0;
    LastRoot lastV, atTc;
    if (supercritical) {
        lo = m.Tmin;
        hi = kHottestDecided;
        T0 = f.Tc;
        if (!propertyAtCriticalTemperature(property, P, X, margin, lastV, F0)) return e;
        atTc = lastV;
    } else if (X < Xf && Ts - kSaturationClearance > m.Tmin) {
        lo = m.Tmin;
        hi = Ts - kSaturationClearance;
        T0 = Ts;
        F0 = Xf;
    } else if (X > Xg && Ts + kSaturationClearance < kHottestDecided) {
        lo = Ts + kSaturationClearance;
        hi = kHottestDecided;
        T0 = Ts;
        F0 = Xg;
    } else {
        return e;
    }
    if (!std::isfinite(F0)) return e;

    // Secant iterations for the temperature where the model property is X,
    // the first step with a slope near the isobars' cp (Btu/(lbm F)), or
    // cp / T for the entropy (0.3 took the benchmark sheets' entropy
    // searches fewer points than 0.25, 0.2 or 0.35).
    double slope0 = property == IsobarProperty::enthalpy ? 0.25 : 0.3 / (T0 + 459.67);
    double T1 = T0 + (X - F0) / slope0;
    if (T1 < lo) T1 = lo;
    if (T1 > hi) T1 = hi;
    double F1;
    const auto searchTolerance = [&](double F) {
        return std::fabs(X - F) > kFarFromTarget * margin ? kFarSearchTolerance : kSearchTolerance;
    };
    if (!propertyOnIsobar(property, T1, P, lastV, F1, searchTolerance(F0))) return e;
    double slope = 0;
    for (int iteration = 0; iteration < 16; ++iteration) {
        if (T1 == T0) break;
        slope = (F1 - F0) / (T1 - T0);
        if (!(slope > 0) || !std::isfinite(slope)) return e;
        if (std::fabs(X - F1) <= margin * kSecantAim) break;
        double T2 = T1 + (X - F1) / slope;
        if (T2 < lo) T2 = lo;
        if (T2 > hi) T2 = hi;
        T0 = T1;
        F0 = F1;
        T1 = T2;
        if (!propertyOnIsobar(property, T1, P, lastV, F1, searchTolerance(F0))) return e;
    }
    if (!(slope > 0)) return e;

    // Ta below and Tb above, each clear of X by more than the margin (the
    // wide clearance in the wide stretch, and from the first distance on
    // when the crossing lies there), at the distances of
    // distanceFromCrossing on either side of the estimated crossing.
    const bool crossingWide = inWideStretch(e, T1);
    const double unit = (crossingWide ? e.wideClearance : margin) / slope;
    const double guard = 1e-12 * (std::fabs(T1) + 459.67);
    // The secant's last step, where it converged; where it stopped at the
    // end of its range, T1 itself: no extrapolation beyond that end.
    const bool converged = std::fabs(X - F1) <= margin * kSecantAim;
    const double crossing = converged ? T1 + (X - F1) / slope : T1;
    double Ta = -std::numeric_limits<double>::infinity();
    double Tb = std::numeric_limits<double>::infinity();
    double clearanceA = 0, clearanceB = 0;
    bool haveA = false, haveB = false;
    for (int attempt = 0; attempt < kDistanceAttempts && !haveA; ++attempt) {
        double T = crossing - distanceFromCrossing(attempt, unit, guard);
        // Not inside the undecided stretch: from its lower end instead.
        if (inUndecidedStretch(e, T)) T = e.undecidedFrom - kUndecidedClearance;
        if (T <= m.Tmin) {
            // No midpoint lies below Tmin.
            haveA = true;
            break;
        }
        double F;
        if (!propertyOnIsobar(property, T, P, lastV, F)) return e;
        const double needed = inWideStretch(e, T) ? e.wideClearance : margin;
        if (X - F > needed && (supercritical || clearOfSwitch(T, P))) {
            Ta = T;
            clearanceA = X - F;
            haveA = true;
        }
    }
    for (int attempt = 0; attempt < kDistanceAttempts && !haveB; ++attempt) {
        double T = crossing + distanceFromCrossing(attempt, unit, guard);
        if (inUndecidedStretch(e, T)) T = e.undecidedTo;
        if (T >= kHottestDecided) return e;
        double F;
        if (!propertyOnIsobar(property, T, P, lastV, F)) return e;
        const double needed = inWideStretch(e, T) ? e.wideClearance : margin;
        if (F - X > needed && (supercritical || clearOfSwitch(T, P))) {
            Tb = T;
            clearanceB = F - X;
            haveB = true;
        }
    }
    if (!haveA || !haveB) return e;
    e.usable = true;
    e.Ta = Ta;
    e.Tb = Tb;
    e.clearanceA = clearanceA;
    e.clearanceB = clearanceB;
    // Every midpoint of the wide stretch on one side, from the model value
    // at its end nearer the crossing, where the crossing lies outside it and
    // Ta or Tb do not settle it already.
    if (e.wideTo > e.wideFrom && !crossingWide) {
        const bool above = T1 >= e.wideTo;
        if (!((above ? clearanceA : clearanceB) > e.wideClearance)) {
            // Formed when a midpoint first falls in the stretch (most
            // bisections never reach it); Newton will start from the root
            // nearer the stretch's end, the crossing's or Tc's.
            const double T = above ? e.wideTo : e.wideFrom;
            const LastRoot& from = std::fabs(T - atTc.T) < std::fabs(T - lastV.T) ? atTc : lastV;
            bool near;
            e.wideStretchPending = true;
            e.wideEnd = T;
            e.wideStart = startOnIsobar(from, T, branchAt(T, P), near);
        }
    }
    e.crossing = crossing;
    e.slope = slope;
    QV_COUNT_TBISECT(enclosuresUsable, 1);
    return e;
}

void formWideStretch(TargetTemperatureEnclosure& e) {
    if (!e.wideStretchPending) return;
    e.wideStretchPending = false;
    const double T = e.wideEnd;
    const bool above = T == e.wideTo;
    double v;
    if (!rootFrom(branchAt(T, e.P), T, e.P, e.wideStart, v, kRootTolerance)) return;
    const double F = isobarPropertyOfTV(e.property, T, v);
    if (above && e.X - F > e.wideClearance) e.wideStretch = Decided::yes;
    if (!above && F - e.X > e.wideClearance) e.wideStretch = Decided::no;
}
