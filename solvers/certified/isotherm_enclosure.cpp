// Interval forms of Z and s + Z over [da, db] on one isotherm, and the
// statements the volume solver takes from them. Derivation and error
// budget: docs/certified_decisions.md, sections 1 to 4.
#include "solvers/certified/isotherm_enclosure.h"

#include <cmath>
#include <limits>

#include "model/fluid_data.h"
#include "model/state_terms.h"

namespace {

constexpr double kRangeRelative = 3e-14;  // e: times the absolute sum Mabs (section 2)
constexpr double kRangeExp = 8e-15;       // e: times the absolute polynomial multiplying E (section 2)
constexpr double kSignMargin = 1e-250;    // s + Z clear of zero (section 3)
constexpr double kTargetRounding = 2e-15; // r, the relative margin on either side of a target (section 4)
constexpr double kMinDelta = 1e-12;
constexpr double kMaxDelta = 4.0;
constexpr int kSlopePieces = 16;
// Above this delta the terms cancel to a Z far smaller than their sum, so
// that a flip enclosure stays wide (volume_runs.cpp); a start within
// kNearRoot (relative) of the root leaves only a few search steps, which the
// per-step bounds settle as cheaply as a run would be certified.
constexpr double kDenseLiquid = 1.6;
constexpr double kNearRoot = 0.05;
constexpr int kReachTries = 256;     // pieces monotoneReach tries,
constexpr int kReachFailures = 24;   // and the failures that end it
constexpr double kTopAhead = 1.25;  // upwards, M2 and e formed this far above a piece's start,
constexpr double kTopReuse = 0.8;   // and kept while the start stays above this part of it

// One of the two forms: Z - 1 (or s + Z - 1) = sum B[j] delta^j (j = 1..8)
// + E sum H[m] delta^(2m) (m = 1..topH).
struct Form {
    const double* B;
    const double* Babs;
    const double* H;
    const double* Habs;
    int topH;
};

Form zForm(const IsothermBounds& iso) { return {iso.B, iso.Babs, iso.H, iso.Habs, 6}; }
Form sForm(const IsothermBounds& iso) { return {iso.Bs, iso.Bsabs, iso.Hs, iso.Hsabs, 7}; }

bool inDomain(const IsothermBounds& iso, double da, double db) {
    return iso.usable && da >= kMinDelta && da <= db && db <= kMaxDelta;
}

// e at delta (section 2): bounds |evaluated - reference| and the roundings of
// the interval form at every delta up to this one.
double errorBound(const Form& f, double delta) {
    double m1 = 0, p = 1;
    for (int j = 1; j <= 8; ++j) {
        p = p * delta;
        m1 = m1 + f.Babs[j] * p;
    }
    const double d2 = delta * delta;
    double m2 = 0, q = 1;
    for (int m = 1; m <= f.topH; ++m) {
        q = q * d2;
        m2 = m2 + f.Habs[m] * q;
    }
    return kRangeRelative * ((1.0 + m1) + m2) + kRangeExp * m2;
}

// Sign-split interval form (section 2): each signed coefficient takes the
// end of [da, db] that makes its term smallest (lo) or largest (hi); E
// lies between E(db) and E(da). e at db is subtracted from lo, added to hi.
void rangeOf(const Form& f, double da, double db, double& lo, double& hi) {
    double plo = 1.0, phi = 1.0, m1 = 0;
    double pa = 1, pb = 1;
    for (int j = 1; j <= 8; ++j) {
        pa = pa * da;
        pb = pb * db;
        const double c = f.B[j];
        if (c >= 0) {
            plo = plo + c * pa;
            phi = phi + c * pb;
        } else {
            plo = plo + c * pb;
            phi = phi + c * pa;
        }
        m1 = m1 + f.Babs[j] * pb;
    }
    const double a2 = da * da, b2 = db * db;
    double posA = 0, posB = 0, negA = 0, negB = 0, m2 = 0;
    double qa = 1, qb = 1;
    for (int m = 1; m <= f.topH; ++m) {
        qa = qa * a2;
        qb = qb * b2;
        const double c = f.H[m];
        if (c >= 0) {
            posA = posA + c * qa;
            posB = posB + c * qb;
        } else {
            negA = negA - c * qa;
            negB = negB - c * qb;
        }
        m2 = m2 + f.Habs[m] * qb;
    }
    const double Ea = densityFactorOf(da);  // the larger
    const double Eb = db == da ? Ea : densityFactorOf(db);
    const double e = kRangeRelative * ((1.0 + m1) + m2) + kRangeExp * m2;
    lo = (plo + (Eb * posA - Ea * negB)) - e;
    hi = (phi + (Ea * posB - Eb * negA)) + e;
}

// A bound of |F''| at every delta in [0, db] (section 3): the second
// derivative of each term with the coefficient's magnitude (the computed
// one plus 4e-15 times its absolute sum: at least that of the reference
// function) and E taken as eMax: 1, or on [da, db] the bound eMaxFrom(E(da)).
double secondDerivativeBound(const Form& f, double db, double eMax = 1.0) {
    double m = 0, p = 1;  // p = db^(j-2)
    for (int j = 2; j <= 8; ++j) {
        const double c = std::fabs(f.B[j]) + 4e-15 * f.Babs[j];
        m = m + c * (j * (j - 1)) * p;
        p = p * db;
    }
    const double gamma = seriesCoefficients().gamma;
    const double d2 = db * db;
    double q = 1;  // db^(2m-2)
    for (int k = 1; k <= f.topH; ++k) {
        const double c = std::fabs(f.H[k]) + 4e-15 * f.Habs[k];
        const double t = (2 * k) * (2 * k - 1) + d2 * (2 * gamma * (4 * k + 1) + d2 * (4 * gamma * gamma));
        m = m + c * t * q * eMax;
        q = q * d2;
    }
    return m * (1 + 1e-12);
}

// An upper bound of the true E = exp(-gamma delta^2) at every delta at or
// above da, from the library's E(da) (section 3).
double eMaxFrom(double libraryE) { return libraryE * (1 + 1e-14); }

// The point range at delta is (centre - e, centre + e): lo and hi of
// rangeOf(f, delta, delta) by the same operations in the same order (with
// da = db, plo and phi are one sum, posA and posB, negA and negB likewise,
// and Ea = Eb), formed once. e is errorBound(f, delta), bit for bit.
double pointCentreAt(const Form& f, double delta, double& e, double* Eout = nullptr) {
    double plo = 1.0, m1 = 0, p = 1;
    for (int j = 1; j <= 8; ++j) {
        p = p * delta;
        plo = plo + f.B[j] * p;
        m1 = m1 + f.Babs[j] * p;
    }
    const double d2 = delta * delta;
    double posA = 0, negB = 0, m2 = 0, q = 1;
    for (int m = 1; m <= f.topH; ++m) {
        q = q * d2;
        const double c = f.H[m];
        if (c >= 0)
            posA = posA + c * q;
        else
            negB = negB - c * q;
        m2 = m2 + f.Habs[m] * q;
    }
    const double E = densityFactorOf(delta);
    if (Eout) *Eout = E;
    e = kRangeRelative * ((1.0 + m1) + m2) + kRangeExp * m2;
    return plo + (E * posA - E * negB);
}

// The lower end of the point range at delta.
double lowerAt(const Form& f, double delta) {
    double e;
    const double centre = pointCentreAt(f, delta, e);
    return centre - e;
}

// F > threshold (at least kSignMargin) on [da, db] (section 3): the line
// through the point bounds at the ends, less M2 h^2 / 8 and e(db); else the
// two halves, within the budget of pieces.
// F > threshold on [da, db] with M2 and e those at the top of the whole
// interval being split: both grow with delta, so they bound every piece's
// own.
bool positiveOnWith(const Form& f, double da, double loA, double db, double loB, double threshold, double M2,
                    double e, int& budget) {
    // A point where even the point bound is not above the threshold ends the search.
    if (!(loA > threshold && loB > threshold) || --budget < 0) return false;
    const double h = db - da;
    const double line = loA < loB ? loA : loB;
    const double interpolated = line - M2 * (h * h) * 0.125 - e;
    if (interpolated > threshold) return true;
    if (!(interpolated == interpolated) || budget < 2) return false;
    const double mid = 0.5 * (da + db);
    if (!(mid > da && mid < db)) return false;
    const double loMid = lowerAt(f, mid);
    return positiveOnWith(f, da, loA, mid, loMid, threshold, M2, e, budget) &&
           positiveOnWith(f, mid, loMid, db, loB, threshold, M2, e, budget);
}

// eA: the library's E(da); every piece lies in [da, db], where E is at most
// eMaxFrom(eA). errorB: e(db), as the point range at db formed it.
bool positiveOn(const Form& f, double da, double loA, double eA, double db, double loB, double errorB,
                double threshold, int& budget) {
    if (!(threshold >= kSignMargin)) threshold = kSignMargin;
    return positiveOnWith(f, da, loA, db, loB, threshold, secondDerivativeBound(f, db, eMaxFrom(eA)), errorB,
                          budget);
}

// The cheap form's Z and s + Z at delta (no bounds): Newton's function and slope.
void centerValues(const IsothermBounds& iso, double delta, double& Z, double& S) {
    const double d2 = delta * delta;
    const double E = densityFactorOf(delta);
    double p1 = iso.B[8], s1 = iso.Bs[8];
    for (int j = 7; j >= 1; --j) {
        p1 = p1 * delta + iso.B[j];
        s1 = s1 * delta + iso.Bs[j];
    }
    double p2 = iso.H[6];
    for (int m = 5; m >= 1; --m) p2 = p2 * d2 + iso.H[m];
    double s2 = iso.Hs[7];
    for (int m = 6; m >= 1; --m) s2 = s2 * d2 + iso.Hs[m];
    Z = (1.0 + p1 * delta) + E * (p2 * d2);
    S = (1.0 + s1 * delta) + E * (s2 * d2);
}

}  // namespace

void pressureEnclosureOf(const IsothermBounds& iso, double target, double vStart, PressureEnclosure& out,
                         bool runsOnly) {
    const double vc = g_fluidData.vc;
    out.iso = &iso;
    out.target = target;
    out.targetZd = target * (iso.zPerPressure * vc);
    out.rootDelta = std::numeric_limits<double>::quiet_NaN();
    out.rootWidth = 0;
    out.usable = iso.usable && target > 0 && std::isfinite(target) && std::isfinite(out.targetZd);
    if (!out.usable) return;
    double delta = vc / vStart;
    if (!(delta >= kMinDelta && delta <= kMaxDelta)) return;
    // Newton stops where its step falls to the level of the form's own
    // rounding (e / S): the root only places the enclosures, each of which
    // is certified on its own.
    // A step that lands where the cheap form's slope is not positive (a
    // flat isotherm near the critical point, where a full step overshoots
    // into the dense side's extrapolation) is taken back halfway.
    double lastGood = std::numeric_limits<double>::quiet_NaN();
    double prevMoved = std::numeric_limits<double>::quiet_NaN();
    for (int it = 0; it < 32; ++it) {
        double Z, S;
        centerValues(iso, delta, Z, S);
        if (!(S > 0)) {
            if (!(lastGood == lastGood)) return;
            delta = 0.5 * (lastGood + delta);
            continue;
        }
        lastGood = delta;
        const double step = (delta * Z - out.targetZd) / S;
        if (runsOnly && it == 0 && delta > kDenseLiquid && std::fabs(step) < kNearRoot * delta) {
            // Dense liquid a few steps from its root: nothing worth a run.
            out.usable = false;
            return;
        }
        double next = delta - step;
        if (!(next >= 0.25 * delta)) next = 0.25 * delta;
        if (!(next <= 4 * delta)) next = 4 * delta;
        const double moved = std::fabs(next - delta);
        const double e = moved < 1e-6 * delta ? errorBound(zForm(iso), next) : 0;
        const double tolerance = 1e-15 * delta + 4 * e * next / S;
        // Converging quadratically (the step a hundredth of the one before),
        // the next step would be some moved (moved / prevMoved)^2: a hundred
        // times that within the tolerance settles the root one step early.
        const double ratio = moved / prevMoved;
        const bool settled = moved < 1e-6 * delta &&
                             (moved <= tolerance || (ratio < 1e-2 && 100 * moved * (ratio * ratio) <= tolerance));
        prevMoved = moved;
        delta = next;
        if (!(delta >= kMinDelta && delta <= kMaxDelta)) return;
        if (settled) {
            out.rootDelta = delta;
            // Relative half-width at which the point bounds can separate the
            // target from the root: some 4 e and the margins, over S.
            out.rootWidth = 2 * (4 * e + 1e-14 * std::fabs(out.targetZd) / delta) / S;
            return;
        }
    }
}

void pressureEnclosureAt(const IsothermBounds& iso, double target, PressureEnclosure& out) {
    out.iso = &iso;
    out.target = target;
    out.targetZd = target * (iso.zPerPressure * g_fluidData.vc);
    out.rootDelta = std::numeric_limits<double>::quiet_NaN();
    out.rootWidth = 0;
    out.usable = iso.usable && target > 0 && std::isfinite(target) && std::isfinite(out.targetZd);
}

double roundingWidthAt(const PressureEnclosure& pe, double delta, double& offset) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    offset = none;
    if (!pe.usable || !(delta >= kMinDelta && delta <= kMaxDelta)) return none;
    double Z, S;
    centerValues(*pe.iso, delta, Z, S);
    if (!(S > 0)) return none;
    offset = std::fabs(delta * Z - pe.targetZd) / (delta * S);
    const double e = errorBound(zForm(*pe.iso), delta);
    return 2 * (4 * e + 1e-14 * std::fabs(pe.targetZd) / delta) / S;
}

double rootVolume(const PressureEnclosure& pe) { return g_fluidData.vc / pe.rootDelta; }

bool slopeSumAboveOn(const IsothermBounds& iso, double da, double db, double threshold, int pieces) {
    if (!inDomain(iso, da, db)) return false;
    int budget = pieces;
    const Form f = sForm(iso);
    double eRange, eA;
    const double loA = pointCentreAt(f, da, eRange, &eA) - eRange;
    double errorB;
    const double loB = pointCentreAt(f, db, errorB) - errorB;
    return positiveOn(f, da, loA, eA, db, loB, errorB, threshold, budget);
}

bool pressureMonotoneOn(const PressureEnclosure& pe, double vA, double vB) {
    return pressureMonotoneOn(pe, vA, vB, kSlopePieces);
}

bool pressureMonotoneOn(const PressureEnclosure& pe, double vA, double vB, int pieces) {
    if (!pe.usable) return false;
    const double vc = g_fluidData.vc;
    const double dMin = vc / vB;
    const double dMax = vc / vA;
    if (!inDomain(*pe.iso, dMin, dMax)) return false;
    // (e delta)' <= 15 e(dMax) on the interval (section 4): the powers of
    // e delta are at most 13.
    const double threshold = 16 * errorBound(zForm(*pe.iso), dMax);
    return slopeSumAboveOn(*pe.iso, dMin, dMax, threshold, pieces);
}

namespace {

// One piece of length h certified (section 3): the point bounds at both
// ends above the threshold, and the line through them less M2 h^2 / 8 and
// e as well.
bool pieceAbove(double loA, double loB, double h, double M2, double e, double threshold) {
    const double line = loA < loB ? loA : loB;
    return loA > threshold && loB > threshold && line - M2 * (h * h) * 0.125 - e > threshold;
}

}  // namespace

double monotoneReach(const PressureEnclosure& pe, double vA, double vB, bool rootAtUpperEnd) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (!pe.usable || !(vA < vB)) return none;
    const double vc = g_fluidData.vc;
    const double dMin = vc / vB;
    const double dMax = vc / vA;
    if (!inDomain(*pe.iso, dMin, dMax)) return none;
    const double threshold = 16 * errorBound(zForm(*pe.iso), dMax);
    const Form f = sForm(*pe.iso);
    // Certified so far: delta from the end the walk starts at to x.
    double x = rootAtUpperEnd ? dMin : dMax;
    const double far = rootAtUpperEnd ? dMax : dMin;
    const double direction = rootAtUpperEnd ? 1.0 : -1.0;
    double loX = lowerAt(f, x);
    // M2 and e of a piece are those at a delta `top` at or above its upper
    // end (both grow with delta), formed again when the piece leaves
    // [kTopReuse top, top].
    double top = -1, M2 = 0, e = 0;
    // Where the walk's first piece takes them at dMax (downwards always,
    // upwards when dMin is within kTopReuse of dMax), the whole interval is
    // tried first as one piece: none of its values waits for another,
    // whereas each piece of the walk waits for the bound at its start (its
    // length is formed from it). On most such intervals this one piece is
    // all the walk would find.
    if (x != far && (!rootAtUpperEnd || dMin >= kTopReuse * dMax)) {
        top = dMax;
        M2 = secondDerivativeBound(f, top);
        e = errorBound(f, top);
        if (pieceAbove(loX, lowerAt(f, far), dMax - dMin, M2, e, threshold)) return rootAtUpperEnd ? vA : vB;
    }
    if (!(loX > threshold)) return none;
    bool any = false;
    int failures = 0;
    double shrink = 1;  // the predicted length: halved after a failure, doubled after a success
    for (int budget = kReachTries; budget > 0 && x != far && failures < kReachFailures; --budget) {
        // The piece whose interpolation loss M2 h^2 / 8 + e is 0.85 of
        // the margin loX - threshold, were the far end's bound as x's.
        if (!(x <= top && x >= kTopReuse * top)) {
            // Downwards x is the piece's upper end; upwards a little ahead of it.
            top = rootAtUpperEnd && x * kTopAhead < dMax ? x * kTopAhead : rootAtUpperEnd ? dMax : x;
            M2 = secondDerivativeBound(f, top);
            e = errorBound(f, top);
        }
        const double spare = 0.85 * (loX - threshold) - e;
        if (!(spare > 0) || !(M2 > 0)) break;
        double y = x + direction * shrink * std::sqrt(8 * spare / M2);
        if ((direction > 0 && !(y < far)) || (direction < 0 && !(y > far))) y = far;
        const double a = x < y ? x : y;
        const double b = x < y ? y : x;
        if (b > top) {  // an upward piece beyond the reused top: its own bounds
            top = b;
            M2 = secondDerivativeBound(f, top);
            e = errorBound(f, top);
        }
        const double loY = lowerAt(f, y);
        if (pieceAbove(loX, loY, b - a, M2, e, threshold)) {
            x = y;
            loX = loY;
            any = true;
            shrink = shrink < 0.5 ? 2 * shrink : 1;
        } else {
            shrink = 0.5 * shrink;
            ++failures;
        }
    }
    if (!any) return none;
    if (x == far) return rootAtUpperEnd ? vA : vB;
    // The volume whose computed delta stays on the certified side of x.
    return rootAtUpperEnd ? (vc / x) * (1 + 1e-15) : (vc / x) * (1 - 1e-15);
}

bool pressureAboveAtEnd(const PressureEnclosure& pe, double vA, double vB) {
    if (!pe.usable) return false;
    const double vc = g_fluidData.vc;
    const double d1 = vc / vB;  // the smallest delta of the volumes in [vA, vB]
    if (!inDomain(*pe.iso, d1, vc / vA)) return false;
    // delta Z_eval >= delta (Z_ref - e(delta)), which increases with delta
    // on a monotone interval: its value at d1 bounds every other (section 4).
    double e;
    const double centre = pointCentreAt(zForm(*pe.iso), d1, e);
    const double X = d1 * ((centre - e) - e);
    const double r = kTargetRounding;
    return X > 0 && X * (1 - r) > pe.targetZd * (1 + r);
}

bool pressureBelowAtEnd(const PressureEnclosure& pe, double vA, double vB) {
    if (!pe.usable) return false;
    const double vc = g_fluidData.vc;
    const double d3 = vc / vA;  // the largest delta of the volumes in [vA, vB]
    if (!inDomain(*pe.iso, vc / vB, d3)) return false;
    // delta Z_eval <= delta (Z_ref + e(delta)), increasing: its value at d3.
    double e;
    const double centre = pointCentreAt(zForm(*pe.iso), d3, e);
    const double Y = d3 * ((centre + e) + e);
    const double r = kTargetRounding;
    if (!(Y == Y)) return false;
    return Y <= 0 || Y * (1 + r) < pe.targetZd * (1 - r);
}

bool pressureAboveOn(const PressureEnclosure& pe, double vA, double vB) {
    return pressureAboveAtEnd(pe, vA, vB) && pressureMonotoneOn(pe, vA, vB);
}

bool pressureBelowOn(const PressureEnclosure& pe, double vA, double vB) {
    return pressureBelowAtEnd(pe, vA, vB) && pressureMonotoneOn(pe, vA, vB);
}

bool compressibilityRange(const IsothermBounds& iso, double da, double db, double& lo, double& hi) {
    if (!inDomain(iso, da, db)) return false;
    rangeOf(zForm(iso), da, db, lo, hi);
    return std::isfinite(lo) && std::isfinite(hi);
}

bool slopeSumRange(const IsothermBounds& iso, double da, double db, double& lo, double& hi) {
    if (!inDomain(iso, da, db)) return false;
    rangeOf(sForm(iso), da, db, lo, hi);
    return std::isfinite(lo) && std::isfinite(hi);
}
