// Deciding the temperature bisection of calcTofPH, calcTofPS and calcHofPS
// without volume solves where the outcome is known.
//
// At a midpoint T the bisection compares the target X (an enthalpy or an
// entropy) with g(T) = calcHofTV(T, solveV(T, P, 3)) (or calcSofTV). Before
// the loop, encloseTargetTemperature finds two temperatures Ta < Tb around
// the temperature where the model's property along the isobar equals X,
// with the model value at Ta below X and at Tb above X by a margin that
// covers every deviation of g from the model value. A midpoint at or below
// Ta then has X > g(mid), one at or above Tb has X <= g(mid), and only the
// midpoints between them are executed exactly. The derivation, its domain
// and its assumptions are in docs/certified_decisions.md (section "Temperature bisection").
#pragma once

#include <cstdint>

#include "solvers/certified/decided.h"
#include "solvers/certified/exact_steps.h"

enum class IsobarProperty { enthalpy, entropy };

// calcHofTV or calcSofTV.
double isobarPropertyOfTV(IsobarProperty property, double T, double v);

// Midpoints at or below Ta have X > g(mid); from Tb up to kHottestDecided,
// X <= g(mid). Not usable: every midpoint is executed. Between Ta and Tb a
// midpoint is tried: it is decided where X lies outside certified bounds of
// g(mid) itself (solved_property.h), on the side the value at the
// enclosure's lower end (or root) gives. Midpoints that the estimate of the crossing
// puts very close to it are not tried. Near the critical pressure there is
// no Ta and Tb (rootsOnly): every midpoint is tried so, the estimate of the
// crossing formed from the midpoints tried. Two midpoints in a row not
// decided end the trials.
struct TargetTemperatureEnclosure {
    bool usable;
    double Ta;
    double Tb;
    double P;
    double X;
    IsobarProperty property;
    double crossing;  // estimate of the crossing, F
    double slope;     // and of the property's slope there, per F (0: none)
    bool rootsOnly;
    int rootFailures;   // midpoints tried and not decided, in a row
    bool gaveUp;        // no further midpoint is tried
    double triedT;      // near the critical pressure: the last midpoint tried (NaN: none)
    double triedValue;  // and the value at its enclosure's root
    // Rule 1 decides no midpoint in [undecidedFrom, undecidedTo) (none
    // where both are 0), and Ta and Tb lie outside it.
    double undecidedFrom;
    double undecidedTo;
    // In [wideFrom, wideTo) (none where both are 0) rule 1 decides a
    // midpoint only from a Ta or Tb whose clearance exceeds wideClearance,
    // and Ta and Tb lie there only with such a clearance; or every
    // midpoint there as wideStretch, from the model value at the
    // stretch's end nearer the crossing, clear of X by wideClearance
    // (unknown: not so clear, or not looked at).
    double wideFrom;
    double wideTo;
    double wideClearance;  // kStretchMarginFactor margins
    double clearanceA;     // X - hN(Ta) (0 where Ta is -inf)
    double clearanceB;     // hN(Tb) - X
    Decided wideStretch;
    // wideStretch is formed when a midpoint first falls in the stretch
    // (formWideStretch): from the model value at wideEnd, Newton starting
    // at wideStart (0: the branch's estimate).
    bool wideStretchPending;
    double wideEnd;
    double wideStart;
};

// Above this temperature (F) the model's isotherms have loops at pressures of
// the domain, and midpoints there are always executed (docs/certified_decisions.md).
constexpr double kHottestDecided = 1300;

// Where rule 1 decides nothing, because the proof of the step's deviation
// from the branch root (proofs/step_deviation.cpp) does not reach there:
// next to the critical point, on the vapour row from kVapourDecidedBelow (F)
// up to Tc, and on the isobars from 1.2 to kNearCriticalPressureOverPc Pc
// from Tc up to kNearCriticalWideFrom (F). Those midpoints are tried by
// rule 2.
constexpr double kVapourDecidedBelow = 335.4;
constexpr double kNearCriticalPressureOverPc = 2;
constexpr double kNearCriticalDecidedFrom = 380;
// From kNearCriticalWideFrom up to kNearCriticalDecidedFrom on those isobars
// the step's deviation, and the Newton root's, are proved below half of
// kStretchMarginFactor margins (not half of one): rule 1 decides a midpoint
// there, and takes Ta or Tb there, only with a clearance of that many
// margins between X and the model value at Ta or Tb.
constexpr double kNearCriticalWideFrom = 362;
constexpr double kStretchMarginFactor = 128;

// The pressures where Ta and Tb are formed (docs/certified_decisions.md,
// "Domain"): well inside the model's range, either well below the critical
// pressure
constexpr double kLowestPressureOverPmin = 1.1;
constexpr double kHighestPressureOverPc = 0.8;
// or well above it, clear of the critical point and of Pmax. The proof of
// the monotonicity along these isobars (proofs/) reads the same constants.
constexpr double kLowestPressureOverPc = 1.2;
constexpr double kHighestPressureOverPmax = 1 / 1.1;

// The enclosure for the bisection at P (psia) towards X. Below Pc, Ts is
// calcTsat(P) and Xf, Xg the property of the saturated liquid and vapour
// there, between which X does not lie (the band test's values); at or above
// Pc they are not read. Not usable outside the domain of the derivation.
TargetTemperatureEnclosure encloseTargetTemperature(double P, double X, IsobarProperty property, double Ts, double Xf,
                                                    double Xg);

// Forms wideStretch where it is pending (no effect otherwise).
void formWideStretch(TargetTemperatureEnclosure& e);

// T in the stretch where rule 1 decides nothing, and in the wide stretch.
inline bool inUndecidedStretch(const TargetTemperatureEnclosure& e, double T) {
    return T >= e.undecidedFrom && T < e.undecidedTo;
}
inline bool inWideStretch(const TargetTemperatureEnclosure& e, double T) { return T >= e.wideFrom && T < e.wideTo; }

// X > g(mid), as far as the enclosure settles it.
inline Decided targetAbovePropertyAt(const TargetTemperatureEnclosure& e, double mid) {
    if (!e.usable) return Decided::unknown;
    if (inUndecidedStretch(e, mid)) return Decided::unknown;
    const bool wide = inWideStretch(e, mid);
    if (wide && e.wideStretch != Decided::unknown) return e.wideStretch;
    if (mid <= e.Ta) return !wide || e.clearanceA > e.wideClearance ? Decided::yes : Decided::unknown;
    if (mid >= e.Tb && mid <= kHottestDecided)
        return !wide || e.clearanceB > e.wideClearance ? Decided::no : Decided::unknown;
    return Decided::unknown;
}

// X > g(mid) from certified bounds of g(mid), for a midpoint between Ta and
// Tb (or any, near the critical pressure) whose enclosure's root gives a
// value clear of X.
Decided targetAbovePropertyByRoot(TargetTemperatureEnclosure& e, double mid);

// A liquid Newton root is accepted within this factor of estVf, where
// solveV starts, or when the temperature is at least kOneLiquidStretch (F)
// and the isotherm is stable at estVf (the proof of the roots, proofs/,
// reads both).
constexpr double kLiquidRootNearStart = 0.95;
constexpr double kOneLiquidStretch = -20;

// Model volume on the branch solveV chooses at (T, P), by Newton's method on
// the model pressure; false when it does not converge to a stable root.
bool branchRootVolume(double T, double P, double& v);
// The same, Newton starting from hint where it lies within the branch's
// limits (hint 0: from the branch's estimate) and stopping when its step is
// at most tolerance v.
constexpr double kRootTolerance = 1e-13;
bool branchRootVolumeFrom(double T, double P, double hint, double& v, double tolerance = kRootTolerance);

// The margins of the derivation: the property computed by the bisection's
// step lies within this distance of the model value at the branch root.
constexpr double kEnthalpyMargin = 1e-7;   // Btu/lbm
constexpr double kEntropyMargin = 3e-10;  // Btu/(lbm R)

// Midpoints decided by the enclosure and executed, for the benchmarks'
// counting build only.
struct TemperatureBisectionCounts {
    uint64_t midpoints;         // temperature midpoints of the bisections
    uint64_t midpointsDecided;  // of which settled by the enclosure, without a volume solve
    uint64_t midpointsByRoot;   // of those, settled by certified bounds of the midpoint's step (rule 2)
    uint64_t enclosures;        // enclosures attempted
    uint64_t enclosuresUsable;  // of which usable
};

#ifdef QUORVEX_COUNT_EVALUATIONS
#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((visibility("default")))
#endif
extern TemperatureBisectionCounts g_temperatureBisectionCounts;
#define QV_COUNT_TBISECT(field, n) (g_temperatureBisectionCounts.field += (n))
#else
#define QV_COUNT_TBISECT(field, n) ((void)0)
#endif

// The outcome X > g(mid) of one bisection step: from the enclosure where it
// settles it, otherwise from exact(), which executes the step.
template <class ExactStep>
bool targetAboveProperty(TargetTemperatureEnclosure& e, double mid, ExactStep exact) {
    QV_COUNT_TBISECT(midpoints, 1);
    if (e.wideStretchPending && inWideStretch(e, mid)) formWideStretch(e);
    Decided d = targetAbovePropertyAt(e, mid);
    if (d == Decided::unknown) {
        d = targetAbovePropertyByRoot(e, mid);
        if (d == Decided::unknown) return exact();
        QV_COUNT_TBISECT(midpointsByRoot, 1);
    }
    QV_COUNT_TBISECT(midpointsDecided, 1);
    return d == Decided::yes;
}
