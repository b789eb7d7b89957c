// Interval forms of Z and s + Z over [da, db] on one isotherm, and the
// statements the volume solver takes from them. Derivation and error
// budget: docs/certified_decisions.md, sections 1 to 4.
#include "solvers/certified/isotherm_enclosure.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "model/fluid_data.h"
#include "model/maths.h"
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
constexpr int kReachTries = 256;     // pieces monotoneReach tries
constexpr double kShortestPiece = 2.5e-4;  // relative to delta: a quarter of a search step
constexpr int kTakenBackAcrossLoop = 4;    // Newton's steps taken back before it crosses a loop
// Below this delta (the dilute vapour) the terms of s + Z hardly cancel, and
// the sign-split range of the whole interval certifies its monotonicity for
// a third of the Taylor model's work; above it, it fails (the saturated
// vapour from about 0.064 on) and would only add to the Taylor model's cost.
constexpr double kRangeFirstBelow = 0.06;

// Two lanes formed by the same operations: a Taylor coefficient (lane 0)
// and the majorant's (lane 1); the Z form's and the s + Z form's error
// terms; one form's values at two densities.
using CoefficientPair = double __attribute__((vector_size(16)));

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
#pragma GCC unroll 8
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

// errorBound of the Z form (ez) and of the s + Z form (es) at one delta,
// bit for bit: the same operations, one form in each lane (the Z form's E
// polynomial ends at m = 6, the other's takes its seventh term alone).
void errorBoundsAt(const IsothermBounds& iso, double delta, double& ez, double& es) {
    CoefficientPair m1 = {0.0, 0.0};
    double p = 1;
#pragma GCC unroll 8
    for (int j = 1; j <= 8; ++j) {
        p = p * delta;
        m1 = m1 + CoefficientPair{iso.Babs[j], iso.Bsabs[j]} * p;
    }
    const double d2 = delta * delta;
    CoefficientPair m2 = {0.0, 0.0};
    double q = 1;
#pragma GCC unroll 8
    for (int m = 1; m <= 6; ++m) {
        q = q * d2;
        m2 = m2 + CoefficientPair{iso.Habs[m], iso.Hsabs[m]} * q;
    }
    q = q * d2;
    m2[1] = m2[1] + iso.Hsabs[7] * q;
    const CoefficientPair e = kRangeRelative * ((1.0 + m1) + m2) + kRangeExp * m2;
    ez = e[0];
    es = e[1];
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

// A value in every lane of V (double, or CoefficientPair).
template <class V>
V lanes(double x) {
    if constexpr (std::is_same_v<V, double>)
        return x;
    else
        return V{x, x};
}

// The point centre and e at delta, in each lane of V: the sums of
// pointCentreAt, E being E(delta) lane by lane.
template <class V>
V pointCentreOf(const Form& f, V delta, V E, V& e) {
    V plo = lanes<V>(1.0), m1 = lanes<V>(0.0), p = lanes<V>(1.0);
#pragma GCC unroll 8
    for (int j = 1; j <= 8; ++j) {
        p = p * delta;
        plo = plo + f.B[j] * p;
        m1 = m1 + f.Babs[j] * p;
    }
    const V d2 = delta * delta;
    V posA = lanes<V>(0.0), negB = lanes<V>(0.0), m2 = lanes<V>(0.0), q = lanes<V>(1.0);
    for (int m = 1; m <= f.topH; ++m) {
        q = q * d2;
        const double c = f.H[m];
        if (c >= 0)
            posA = posA + c * q;
        else
            negB = negB - c * q;
        m2 = m2 + f.Habs[m] * q;
    }
    e = kRangeRelative * ((1.0 + m1) + m2) + kRangeExp * m2;
    return plo + (E * posA - E * negB);
}

// The point range at delta is (centre - e, centre + e): lo and hi of
// rangeOf(f, delta, delta) by the same operations in the same order (with
// da = db, plo and phi are one sum, posA and posB, negA and negB likewise,
// and Ea = Eb), formed once. e is errorBound(f, delta), bit for bit.
double pointCentreAt(const Form& f, double delta, double& e) {
    return pointCentreOf(f, delta, densityFactorOf(delta), e);
}

// pointCentreAt at two densities d1 and d3, bit for bit: the same
// operations, one density in each lane.
void pointCentresAt(const Form& f, double d1, double d3, double& c1, double& e1, double& c3, double& e3) {
    CoefficientPair e;
    const CoefficientPair centre =
        pointCentreOf(f, CoefficientPair{d1, d3}, CoefficientPair{densityFactorOf(d1), densityFactorOf(d3)}, e);
    c1 = centre[0];
    e1 = e[0];
    c3 = centre[1];
    e3 = e[1];
}

// Orders of the Taylor models of section 3 (isotherm_enclosure.h): the
// coefficients up to t^K are formed, the rest bounded by the majorant
// series. kInverse and the exponential's series serve every K up to
// kTaylorOrder.
constexpr double kInverse[kTaylorOrder + 1] = {1.0, 1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6};
// The roundings of the model's own arithmetic, relative to the majorant's
// value at the radius (section 3).
constexpr double kTaylorRounding = 1e-12;


// In place, the Taylor coefficients at x of sum w[j] y^j (j = 0..n) up to
// order K (repeated synthetic division): w[k] for k <= K.
template <int K>
void shiftTo(CoefficientPair* w, int n, double x) {
    const CoefficientPair xx = {x, x};
#pragma GCC unroll 8
    for (int k = 0; k <= K; ++k) {
#pragma GCC unroll 8
        for (int j = n - 1; j >= k; --j) w[j] = w[j] + xx * w[j + 1];
    }
}

// The coefficients of exp(-gamma s) and exp(gamma s) up to s^kTaylorOrder:
// (-gamma)^l / l! and gamma^l / l!, formed once per process.
struct ExpSeries {
    CoefficientPair term[kTaylorOrder + 1];
};

const ExpSeries& expSeries() {
    static const ExpSeries series = [] {
        const double gamma = seriesCoefficients().gamma;
        ExpSeries x;
        x.term[0] = CoefficientPair{1.0, 1.0};
        for (int l = 1; l <= kTaylorOrder; ++l) x.term[l] = x.term[l - 1] * CoefficientPair{-gamma, gamma} * kInverse[l];
        return x;
    }();
    return series;
}

// C(i, k - i) (2c)^(2i - k) is the coefficient of t^k in s^i, s = 2 c t + t^2.
constexpr double binomial(int n, int k) {
    double b = 1;
    for (int i = 0; i < k; ++i) b = b * (n - i) / (i + 1);
    return b;
}

// A lower bound of F at every delta in [a, b] (0 < a < b, inside the
// domain), F the form with the stored coefficients and the true E, by its
// Taylor model at the centre c (section 3): the quadratic part minimised
// exactly over [c - r, c + r], the terms of order 3 to K by their
// magnitudes at r, the rest by the majorant series, and the roundings of
// all this arithmetic. centre is the model's value at c. Negated: the
// same for -F, the form whose every coefficient and constant term is
// negated (exactly; the majorant, of the magnitudes, is the same), so
// that minus the result bounds F from above.
// TopH: f.topH, fixed at compile time.
template <int K, bool negated, int TopH>
double taylorLowerBoundOf(const Form& f, double a, double b, double& centre) {
    static_assert(K >= 3 && K <= kTaylorOrder, "the terms of order 3 to K are bounded by their magnitudes");
    constexpr double sign = negated ? -1.0 : 1.0;
    const double c = 0.5 * (a + b);
    const double up = b - c, down = c - a;
    const double r = (up > down ? up : down) * (1 + 1e-15);  // at least both real half-widths
    // The polynomial part 1 + sum B[j] delta^j at c. The magnitudes |B[j]|
    // and |H[j]| (0 beyond TopH) are kept for the majorant at r.
    CoefficientPair p[9], magnitudes[9];
    p[0] = CoefficientPair{sign, 1.0};
#pragma GCC unroll 8
    for (int j = 1; j <= 8; ++j) {
        p[j] = CoefficientPair{sign * f.B[j], std::fabs(f.B[j])};
        magnitudes[j] = CoefficientPair{p[j][1], j <= TopH ? std::fabs(f.H[j]) : 0.0};
    }
    shiftTo<K>(p, 8, c);
    // E sum H[m] delta^(2m) = g(u), u = delta^2, g(u) = exp(-gamma u) R(u):
    // at u0 = c^2, g = E(c) exp(-gamma s) R(u0 + s), s = 2 c t + t^2. First
    // R's coefficients at u0 (majorant: the |H[m]|), then those of the
    // product in s (majorant: exp(+gamma s)).
    CoefficientPair h[8];
    h[0] = CoefficientPair{0.0, 0.0};
#pragma GCC unroll 8
    for (int m = 1; m <= 7; ++m)
        h[m] = m <= TopH ? CoefficientPair{sign * f.H[m], magnitudes[m][1]} : CoefficientPair{};
    const double u0 = c * c;
    shiftTo<K>(h, 7, u0);
    const ExpSeries& x = expSeries();
    CoefficientPair g[K + 1];
#pragma GCC unroll 8
    for (int i = 0; i <= K; ++i) {
        CoefficientPair v = {0.0, 0.0};
#pragma GCC unroll 8
        for (int l = 0; l <= i; ++l) v = v + x.term[l] * h[i - l];
        g[i] = v;
    }
    // Into powers of t: s^i holds t^k for i <= k <= 2i.
    double twoC[K + 1];
    twoC[0] = 1;
    for (int q = 1; q <= K; ++q) twoC[q] = twoC[q - 1] * (2 * c);
    const double Ec = densityFactorOf(c);
    CoefficientPair fk[K + 1];
#pragma GCC unroll 8
    for (int k = 0; k <= K; ++k) {
        CoefficientPair v = {0.0, 0.0};
#pragma GCC unroll 8
        for (int i = (k + 1) / 2; i <= k; ++i) v = v + g[i] * (binomial(i, k - i) * twoC[2 * i - k]);
        fk[k] = p[k] + v * Ec;
    }
    // The majorant at r, whole (every order): |coefficients| at c + r and
    // E(c) exp(gamma (2 c r + r^2)).
    const double gamma = seriesCoefficients().gamma;
    const double top = c + r;
    const double u = top * top;
    // Horner's sums of the |B[j]| at top and of the |H[m]| at u, in two
    // lanes: the zeros above TopH leave the second lane's sum +0 until
    // m = TopH, so each is the sum from its own leading term.
    const CoefficientPair at = {top, u};
    CoefficientPair sums = {0.0, 0.0};
#pragma GCC unroll 8
    for (int j = 8; j >= 1; --j) sums = sums * at + magnitudes[j];
    const double pm = sums[0], hm = sums[1];
    const double majorant = (pm * top + 1.0) + (Ec * maths::exp(gamma * ((c + top) * r))) * (hm * u);
    double formed = fk[K][1], higher = std::fabs(fk[K][0]);
    for (int k = K - 1; k >= 0; --k) {
        formed = formed * r + fk[k][1];
        if (k >= 3) higher = higher * r + std::fabs(fk[k][0]);
    }
    const double r2 = r * r;
    const double tail = majorant - formed;  // the majorant's terms beyond K
    higher = higher * (r2 * r);            // sum of |fk| r^k for k = 3..K
    // The quadratic f0 + f1 t + f2 t^2 at its least on [-r, r].
    const double f0 = fk[0][0], f1 = fk[1][0], f2 = fk[2][0];
    const double quadratic = f2 > 0 && std::fabs(f1) < 2 * f2 * r ? f0 - (f1 * f1) / (4 * f2)
                                                                  : f0 - std::fabs(f1) * r + f2 * r2;
    centre = f0;
    return quadratic - (higher + tail) - kTaylorRounding * majorant;
}

// The forms end their E polynomial at m = 6 (Z) or 7 (s + Z).
template <int K, bool negated>
double taylorLowerBound(const Form& f, double a, double b, double& centre) {
    return f.topH == 7 ? taylorLowerBoundOf<K, negated, 7>(f, a, b, centre)
                       : taylorLowerBoundOf<K, negated, 6>(f, a, b, centre);
}

// The bound of s + Z (reference and evaluation) on [a, b] that the
// certificates compare with their threshold: the Taylor model's, less e(b)
// twice (section 3). centre: the model's value at the centre, less the same.
// Negated, of minus the form: minus it bounds the form's evaluated and
// reference values from above (section 4, the pressure on a piece).
template <bool negated = false, int K = kTaylorOrder>
double lowerBoundOn(const Form& f, double a, double b, double& centre) {
    const double e2 = 2 * errorBound(f, b);
    const double lower = taylorLowerBound<K, negated>(f, a, b, centre) - e2;
    centre = centre - e2;
    return lower;
}

// F > threshold (at least kSignMargin) on [da, db] (section 3): the Taylor
// model of the whole interval, else of its two halves, within the budget
// of pieces.
// e2: 2 e(db), e of the form (errorBound).
bool positiveOnWith(const Form& f, double da, double db, double e2, double threshold, int& budget) {
    if (--budget < 0) return false;
    // The model of order kLowTaylorOrder first: where F clears the
    // threshold by far (the liquid, the vapour short of the critical
    // point) it decides for less work; else the full order on the same
    // piece, whose decision it was before.
    double centre;
    if (taylorLowerBound<kLowTaylorOrder, false>(f, da, db, centre) - e2 > threshold) return true;
    const double lower = taylorLowerBound<kTaylorOrder, false>(f, da, db, centre) - e2;
    centre = centre - e2;
    if (lower > threshold) return true;
    // Where F at the centre is not above the threshold no split helps.
    if (!(centre > threshold) || budget < 2) return false;
    const double mid = 0.5 * (da + db);
    if (!(mid > da && mid < db)) return false;
    return positiveOnWith(f, da, mid, 2 * errorBound(f, mid), threshold, budget) &&
           positiveOnWith(f, mid, db, e2, threshold, budget);
}

// The cheap form's Z and s + Z at delta (no bounds): Newton's function and slope.
void centerValues(const IsothermBounds& iso, double delta, double& Z, double& S) {
    // Z in lane 0, s + Z in lane 1, each by Horner's rule from its own
    // leading coefficient (s + Z's E polynomial one degree higher).
    const double d2 = delta * delta;
    const double E = densityFactorOf(delta);
    CoefficientPair p1 = {iso.B[8], iso.Bs[8]};
#pragma GCC unroll 8
    for (int j = 7; j >= 1; --j) p1 = p1 * delta + CoefficientPair{iso.B[j], iso.Bs[j]};
    CoefficientPair p2 = {iso.H[6], iso.Hs[7] * d2 + iso.Hs[6]};
#pragma GCC unroll 8
    for (int m = 5; m >= 1; --m) p2 = p2 * d2 + CoefficientPair{iso.H[m], iso.Hs[m]};
    const CoefficientPair both = (1.0 + p1 * delta) + E * (p2 * d2);
    Z = both[0];
    S = both[1];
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
    // into the dense side's extrapolation) is taken back halfway. A start
    // there (on the rising side of a looped isotherm above 1300 F) moves
    // by a quarter towards the side the searches go: denser while the
    // pressure is below the target, lighter while above, until the slope
    // is positive. Above kLoopedAbove, a fourth step taken back (Newton
    // creeping up to the loop's pressure maximum, below the target, on its
    // light side) moves on the same way across the loop.
    double lastGood = std::numeric_limits<double>::quiet_NaN();
    double prevMoved = std::numeric_limits<double>::quiet_NaN();
    int takenBack = 0;
    for (int it = 0; it < 32; ++it) {
        double Z, S;
        centerValues(iso, delta, Z, S);
        if (!(S > 0)) {
            if (lastGood == lastGood && ++takenBack == kTakenBackAcrossLoop && iso.T > kLoopedAbove)
                lastGood = std::numeric_limits<double>::quiet_NaN();
            if (lastGood == lastGood)
                delta = 0.5 * (lastGood + delta);
            else if (delta * Z < out.targetZd)
                delta = 1.25 * delta;
            else if (delta * Z > out.targetZd)
                delta = 0.8 * delta;
            else
                return;
            if (!(delta >= kMinDelta && delta <= kMaxDelta)) return;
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
    if (!(threshold >= kSignMargin)) threshold = kSignMargin;
    int budget = pieces;
    const Form f = sForm(iso);
    return positiveOnWith(f, da, db, 2 * errorBound(f, db), threshold, budget);
}

double slopeSumLowerBound(const IsothermBounds& iso, double da, double db, int order) {
    if (!inDomain(iso, da, db) || !(da < db)) return std::numeric_limits<double>::quiet_NaN();
    double centre;
    if (order == kLowTaylorOrder) return lowerBoundOn<false, kLowTaylorOrder>(sForm(iso), da, db, centre);
    if (order == kTaylorOrder) return lowerBoundOn(sForm(iso), da, db, centre);
    return std::numeric_limits<double>::quiet_NaN();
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
    // e delta are at most 13. The s + Z form's e at dMax comes with it.
    double ez, es;
    errorBoundsAt(*pe.iso, dMax, ez, es);
    const double threshold = 16 * ez;
    const Form f = sForm(*pe.iso);
    if (dMax < kRangeFirstBelow) {
        // Section 2's range bounds s + Z, of the reference function and of
        // the solver's evaluation, from below on all of [dMin, dMax].
        double lo, hi;
        rangeOf(f, dMin, dMax, lo, hi);
        if (lo > threshold && lo >= kSignMargin) return true;
    }
    // As slopeSumAboveOn (the threshold is at least kSignMargin or not).
    int budget = pieces;
    return positiveOnWith(f, dMin, dMax, 2 * es, threshold >= kSignMargin ? threshold : kSignMargin, budget);
}

namespace {

// The farthest delta from one end of [dMin, dMax] (dMin when fromLow)
// towards the other such that every piece between is certified by
// piece(a, b) (section 3, "Choosing the pieces"): the whole interval
// first, a piece's length halved after a failure and doubled after a
// success, within kReachTries tries and maxFailures failures, pieces no
// shorter than kShortestPiece. hopeless(x), asked after the first piece
// fails, says that no piece holding the end x can be certified. any: some
// piece was.
template <class Piece, class Hopeless>
double reachOf(double dMin, double dMax, bool fromLow, int maxFailures, bool& any, Piece piece, Hopeless hopeless) {
    double x = fromLow ? dMin : dMax;
    const double far = fromLow ? dMax : dMin;
    double h = dMax - dMin;
    any = false;
    int failures = 0;
    for (int budget = kReachTries; budget > 0 && x != far && failures < maxFailures; --budget) {
        double y = fromLow ? x + h : x - h;
        if (fromLow ? !(y < far) : !(y > far)) y = far;
        const double a = x < y ? x : y;
        const double b = x < y ? y : x;
        if (piece(a, b)) {
            x = y;
            any = true;
            h = 2 * h;
        } else {
            h = 0.5 * h;
            ++failures;
            // A piece shorter than a fraction of a search step gains nothing.
            if (!(h > kShortestPiece * x)) break;
            if (!any && failures == 1 && hopeless(x)) break;
        }
    }
    return x;
}

// The same walk over the densities of the volumes in [vA, vB] (from vB
// when fromLow), as the volume bound of its reach (section 4): the whole
// of [vA, vB] when the walk reached its far end, else the volume whose
// computed delta stays on the certified side of x; NaN when nothing was
// certified or the interval leaves the domain.
template <class Piece, class Hopeless>
double volumeReachOf(const PressureEnclosure& pe, double vA, double vB, bool fromLow, int maxFailures, Piece piece,
                     Hopeless hopeless) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (!pe.usable || !(vA < vB)) return none;
    const double vc = g_fluidData.vc;
    const double dMin = vc / vB;
    const double dMax = vc / vA;
    if (!inDomain(*pe.iso, dMin, dMax)) return none;
    bool any;
    const double x = reachOf(dMin, dMax, fromLow, maxFailures, any, piece, hopeless);
    if (!any) return none;
    if (x == (fromLow ? dMax : dMin)) return fromLow ? vA : vB;
    return fromLow ? (vc / x) * (1 + 1e-15) : (vc / x) * (1 - 1e-15);
}

}  // namespace

double monotoneReach(const PressureEnclosure& pe, double vA, double vB, bool rootAtUpperEnd, int maxFailures) {
    if (!pe.usable) return std::numeric_limits<double>::quiet_NaN();
    // The threshold of the densest delta, fl(vc / vA).
    const double threshold = 16 * errorBound(zForm(*pe.iso), g_fluidData.vc / vA);
    const Form f = sForm(*pe.iso);
    return volumeReachOf(
        pe, vA, vB, rootAtUpperEnd, maxFailures,
        [&](double a, double b) {
            double centre;
            return lowerBoundOn(f, a, b, centre) > threshold;
        },
        // Every piece holds x: where the point range of s + Z at x is not
        // above the threshold, none can be certified.
        [&](double x) {
            double eX;
            return !(pointCentreAt(f, x, eX) + eX > threshold);
        });
}

bool pressureSideOnPiece(const PressureEnclosure& pe, double da, double db, bool above) {
    if (!pe.usable || !inDomain(*pe.iso, da, db) || !(da < db)) return false;
    const Form f = zForm(*pe.iso);
    const double r = kTargetRounding;
    double centre;
    if (above) {
        // delta Z_eval >= da Zl for every delta of the piece when Zl > 0.
        const double X = da * lowerBoundOn(f, da, db, centre);
        return X > 0 && X * (1 - r) > pe.targetZd * (1 + r);
    }
    // delta Z_eval <= db Zu when Zu >= 0; Zu < 0 makes every P negative.
    const double Zu = -lowerBoundOn<true>(f, da, db, centre);
    if (!(Zu == Zu)) return false;
    const double Y = db * Zu;
    return Y <= 0 || Y * (1 + r) < pe.targetZd * (1 - r);
}

double pressureSideReach(const PressureEnclosure& pe, double vA, double vB, bool fromUpperEnd, bool above) {
    if (!pe.usable) return std::numeric_limits<double>::quiet_NaN();
    const Form f = zForm(*pe.iso);
    const double r = kTargetRounding;
    return volumeReachOf(
        pe, vA, vB, fromUpperEnd, kReachFailures,
        [&](double a, double b) { return pressureSideOnPiece(pe, a, b, above); },
        // The point range at x (section 2) already on the wrong side.
        [&](double x) {
            double e;
            const double centre = pointCentreAt(f, x, e);
            return above ? !(x * (centre - e) * (1 - r) > pe.targetZd * (1 + r))
                         : !(x * (centre + e) * (1 + r) < pe.targetZd * (1 - r));
        });
}

namespace {

// From the point form of Z at d1 = fl(vc / vB), the smallest delta of the
// volumes in [vA, vB]: delta Z_eval >= delta (Z_ref - e(delta)), which
// increases with delta on a monotone interval, so its value at d1 bounds
// every other (section 4).
bool aboveFromPoint(const PressureEnclosure& pe, double d1, double centre, double e) {
    const double X = d1 * ((centre - e) - e);
    const double r = kTargetRounding;
    return X > 0 && X * (1 - r) > pe.targetZd * (1 + r);
}

// From the point form at d3 = fl(vc / vA), the largest delta: delta Z_eval
// <= delta (Z_ref + e(delta)), increasing: its value at d3.
bool belowFromPoint(const PressureEnclosure& pe, double d3, double centre, double e) {
    const double Y = d3 * ((centre + e) + e);
    const double r = kTargetRounding;
    if (!(Y == Y)) return false;
    return Y <= 0 || Y * (1 + r) < pe.targetZd * (1 - r);
}

}  // namespace

bool pressureAboveAtEnd(const PressureEnclosure& pe, double vA, double vB) {
    if (!pe.usable) return false;
    const double vc = g_fluidData.vc;
    const double d1 = vc / vB;
    if (!inDomain(*pe.iso, d1, vc / vA)) return false;
    double e;
    const double centre = pointCentreAt(zForm(*pe.iso), d1, e);
    return aboveFromPoint(pe, d1, centre, e);
}

bool pressureBelowAtEnd(const PressureEnclosure& pe, double vA, double vB) {
    if (!pe.usable) return false;
    const double vc = g_fluidData.vc;
    const double d3 = vc / vA;
    if (!inDomain(*pe.iso, vc / vB, d3)) return false;
    double e;
    const double centre = pointCentreAt(zForm(*pe.iso), d3, e);
    return belowFromPoint(pe, d3, centre, e);
}

bool pressureAboveAndBelowAtEnds(const PressureEnclosure& pe, double vA, double a, double b, double vB) {
    if (!pe.usable) return false;
    const double vc = g_fluidData.vc;
    const double d1 = vc / a, d3 = vc / b;
    if (!inDomain(*pe.iso, d1, vc / vA) || !inDomain(*pe.iso, vc / vB, d3)) return false;
    double c1, e1, c3, e3;
    pointCentresAt(zForm(*pe.iso), d1, d3, c1, e1, c3, e3);
    return aboveFromPoint(pe, d1, c1, e1) && belowFromPoint(pe, d3, c3, e3);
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
