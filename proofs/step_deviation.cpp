// Computer-assisted proof that rule 1 of the temperature bisection may
// compare a midpoint's step with the branch root: on every row of its
// domain the step's value g(T) = calcHofTV(T, solveV(T, P, 3)) (and
// calcSofTV) lies within e1 of the model's value h*(T) at the root on the
// stretch proved by quorvex_isobar_monotonicity, and the value hN(T) at
// every Newton root branchRootVolumeFrom accepts within e2 of it, with
// e1 < M/2 and e2 < M/2. What is proved, and how, is in proofs/README.md
// ("The step and the Newton root against the branch root").
//
// On the isobars from 1.2 to kNearCriticalPressureOverPc Pc, from
// kNearCriticalWideFrom to kNearCriticalDecidedFrom, rule 1 decides with a
// clearance of kStretchMarginFactor margins: there it proves e1 and e2 below
// half of that.
//
// Usage: quorvex_step_deviation [--verbose] [--row R] [--from T] [--to T]
//                               [--margin-scale F] [--rounding-scale F]
//                               [--stretch-factor W]
//   --verbose           print every strip
//   --row R             one row only (0 liquid, 1 vapour, 2 supercritical
//                       at high, 3 at low pressures, 4 at high pressures
//                       next to the critical one, 5 the vapour row next
//                       to the critical point (not proved; for
//                       exploring), 6 the high pressures next to it, with
//                       the wide margin); --from, --to a part of
//                       the temperature range (F), --high-from F the high
//                       pressures from F Pc: for exploring
//   --stretch-factor W  prove rows 5 and 6 against W in place of
//                       kStretchMarginFactor
//   --wide-from T       row 6 from T (F) in place of kNearCriticalWideFrom:
//                       for exploring
//   --margin-scale F    prove against the margins times F
//   --rounding-scale F  take every rounding bound times F (F < 1: a
//                       mutation the proof must not survive where it
//                       needs the bound)
// Exit status 0: proved; 1: not proved; 2: bad arguments.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "proofs/model_enclosure.h"
#include "proofs/product_agreement.h"
#include "solvers/certified/temperature_bisection.h"

namespace {

constexpr double kU = 0x1p-53;
constexpr double kWidestStrip = 8;
constexpr double kNarrowestStrip = 1e-3;
// Boxes of reduced density: relative width from kFirstBox, times 1.5 after
// a decided box up to kWidestBox, halved after one that is not, down to
// kNarrowestBox.
constexpr double kFirstBox = 1e-3;
constexpr double kWidestBox = 0.25;
constexpr double kNarrowestBox = 1e-11;
constexpr double kSpanBox = 3e-4;
// The product's search starts (estVf, estVgAt, estVofTP) and calcPsat are
// a few dozen correctly rounded operations on well-conditioned values:
// their computed doubles lie within this relative distance of the formula.
constexpr double kFormulaRounding = 1e-12;
constexpr double kVapourSecondRange = 329;  // F

struct Margins {
    double h, s;
};

struct Settings {
    bool verbose = false;
    int only = -1;  // one row (0 liquid, 1 vapour, 2 and 3 supercritical), -1 all
    double from = -INFINITY, to = INFINITY;
    double highFrom = 0;  // the high pressures' lowest over Pc (0: the product's)
    double marginScale = 1;
    double roundingScale = 1;
    double stretchFactor = kStretchMarginFactor;
    double wideFrom = kNearCriticalWideFrom;
};
Settings g_settings;

struct Counts {
    long strips = 0, boxes = 0, roots = 0, sidedBoxes = 0, coverBoxes = 0;
    double worst[4] = {0, 0, 0, 0};  // e1 and e2 over the margin, h then s
};
Counts g_counts;
Counts g_stretchCounts;  // the same in the stretches next to the critical point
double g_stripWorst[4];  // the worst of the strip being tried
// The bounds the strips being covered must stay below, over the margin: e1
// and e2.
double g_e1Limit = 0.5, g_e2Limit = 0.5;
size_t g_lastBoxes = 0;

// gamma_n = n u / (1 - n u), rounded up, times the rounding scale.
Ball roundingFactor(int n) {
    return Ball(g_settings.roundingScale) * Ball(n) * Ball(kU) / (Ball(1) - Ball(n) * Ball(kU));
}

Ball absoluteOf(const Ball& x) {
    Ball r;
    arb_abs(r.x, x.x);
    return r;
}
Ball maxOf(const Ball& a, const Ball& b) {
    Ball r;
    arb_max(r.x, a.x, b.x, kBallPrecision);
    return r;
}
// b widened by the relative amount r either way.
Ball widened(const Ball& b, double r) {
    Ball w = b;
    arb_add_error(w.x, (absoluteOf(b) * Ball(r)).x);
    return w;
}

// The rows of solveV's table that rule 1 meets, each with its pressures.
// The supercritical row at high pressures is taken in two parts: from
// kNearCriticalPressureOverPc Pc up from Tc, and below that from
// kNearCriticalDecidedFrom (next to the critical point rule 1 decides
// nothing there).
enum class Row { liquid, vapour, denseSupercritical, diluteSupercritical, nearCriticalSupercritical };
const char* nameOf(Row r) {
    const char* names[] = {"liquid", "vapour", "supercritical (high pressures)", "supercritical (low pressures)",
                           "supercritical (high pressures next to the critical one)"};
    return names[static_cast<int>(r)];
}

struct Domain {
    double lowest, lowHighest, highLowest, highest, Tt, Tc, hottest;
    double nearCriticalHighest;  // kNearCriticalPressureOverPc Pc
    double deltaAtVmin, deltaAtVmax;  // vc / vmin, vc / vmax
    int trRoundings;                  // rounding factors from the values of T alone
};
Domain g_domain;

// One box of reduced density on a strip, with what the proof needs of it.
enum class Kind { stable, unstable, far };
struct Box {
    double d1, d2;
    Kind kind;
    double pLo, pHi;    // the model pressure
    double dp;          // bound of the solver's pressure's rounding (psia)
    double slack;       // dp plus Newton's stopping test (psia)
    double slopeLo;     // lower bound of dp/d ln delta = K Tr delta S (stable boxes)
    double dh, ds;      // upper bounds of |dh/d ln delta|, |ds/d ln delta|
    double rhoH, rhoS;  // bounds of calcHofTV's and calcSofTV's rounding
};

Ball stripOf(double T1, double T2) { return intervalOf(T1, T2); }

// The box Tr x [d1, d2] for pressures [Plow, Phigh]: stable (the solver's
// slope is negative at every volume), unstable (positive), far (the
// pressure is farther from every P than the rounding and Newton's test);
// false when none is shown.
bool examineBox(const Ball& Tr, double d1, double d2, double Plow, double Phigh, Box& box) {
    ++g_counts.boxes;
    const Ball delta = intervalOf(d1, d2);
    const BoxDerivatives b = boxDerivativesOf(Tr, delta);
    const Ball S = slopeSumOver(b);
    const Ball p = pressureOver(b);
    const AbsoluteSums a = absoluteSumsOf(Tr, delta);
    const Ball trTerm = roundingFactor(g_domain.trRoundings);
    // Section 2's table for Z and for s + Z against the reference with
    // exact coefficients: gamma_64 Mabs (the evaluation, every path under 64
    // deep) + gamma_31 Mabs (the stored coefficients) + 1.7e-15 m2 (the
    // library's E), the interval form's own rows left out; and the values of
    // T alone.
    const Ball eZ = Ball(1.1e-14 * g_settings.roundingScale) * a.zAbs +
                    Ball(2e-15 * g_settings.roundingScale) * a.zExponential + trTerm * a.zAbs;
    const Ball eS = Ball(1.1e-14 * g_settings.roundingScale) * a.slopeAbs +
                    Ball(2e-15 * g_settings.roundingScale) * a.slopeExponential + trTerm * a.slopeAbs;
    const Ball K = Ball(g_modelState.R) * Ball(g_modelState.TcR) / (Ball(144) * Ball(g_fluidData.vc));
    const Ball KTrDelta = K * Tr * delta;  // p = K Tr delta Z
    // The solver's pressure: Z at fl(vc / v) (one more rounding of delta,
    // times dp/d delta = K Tr S) and five roundings after Z.
    const Ball dp = KTrDelta * (eZ + roundingFactor(2) * absoluteOf(S)) + roundingFactor(6) * absoluteOf(p);
    // Newton stops where |p - P| <= 1e-13 v |slope|, v |slope| = K Tr delta
    // (S + its rounding) (1 + a few roundings).
    const Ball slack = dp + Ball(1.0001e-13) * KTrDelta * (absoluteOf(S) + eS);
    box.d1 = d1;
    box.d2 = d2;
    box.pLo = lowerOf(p);
    box.pHi = upperOf(p);
    box.dp = upperOf(dp);
    box.slack = upperOf(slack);
    if (lowerOf(S - eS) > 0) {
        box.kind = Kind::stable;
    } else if (upperOf(S + eS) < 0) {
        box.kind = Kind::unstable;
    } else if (box.pHi + box.slack < Plow || box.pLo - box.slack > Phigh) {
        box.kind = Kind::far;
    } else {
        return false;
    }
    if (box.kind != Kind::stable) return true;
    box.slopeLo = lowerOf(KTrDelta * S);
    const Ball Rj(g_fluidData.Rj);
    const Ball Tabs = Tr * Ball(g_modelState.TcR);
    const Ball dh = Rj * Ball(g_modelState.TcR) * enthalpyByLogDensityOver(b);
    const Ball ds = Rj * entropyByLogDensityOver(b);
    box.dh = upperOf(absoluteOf(dh));
    box.ds = upperOf(absoluteOf(ds));
    // The cheap bound's rounding (docs/certified_decisions.md, "The cheap
    // bound near a value"): gamma_n times the evaluation with every operand
    // positive, n = the counted factors + 2 + 2.01 gamma delta^2 (E's
    // argument), plus the values of T alone and the ideal part's ln Tr.
    const double mE = std::floor(2.01 * g_fluidData.gamma * d2 * d2) + 1;
    const Ball lambda = maxOf(absoluteOf(logOf(Ball(d1))), absoluteOf(logOf(Ball(d2))));
    const Ball Ms = Rj * (a.tTr + a.t + a.idealDTr + lambda);
    const Ball RjTcR = Rj * Ball(g_modelState.TcR);
    const Ball Mh = RjTcR * (Tr * (a.t + lambda) + a.ideal) +
                    Ball(g_modelState.R) * Tabs / Ball(778.1692623) * (Ball(1) + a.z) + Tabs * Ms;
    const int trRounding = g_domain.trRoundings;
    box.rhoS = upperOf(roundingFactor(35 + 2 + static_cast<int>(mE) + trRounding) * Ms);
    box.rhoH = upperOf(roundingFactor(42 + 2 + static_cast<int>(mE) + trRounding) * Mh);
    return true;
}

// Covers [dA, dB] with boxes, in order; false at a box that cannot be
// decided.
bool coverDensities(const Ball& Tr, double dA, double dB, double Plow, double Phigh, std::vector<Box>& boxes) {
    double at = dA, width = kFirstBox;
    while (at < dB) {
        double next = at * (1 + width);
        if (next > dB) next = dB;
        Box box;
        // A stable box where roots lie spans at most a factor 1.5 of
        // pressure, or is at most kSpanBox wide (where the strip's width
        // makes the span): the roots of one pressure then fill a few boxes.
        if (examineBox(Tr, at, next, Plow, Phigh, box) &&
            !(box.kind == Kind::stable && box.pLo <= Phigh && box.pHi >= Plow &&
              !(box.pLo > 0 && box.pHi <= 1.5 * box.pLo) && width > kSpanBox)) {
            boxes.push_back(box);
            at = next;
            width = std::fmin(width * 1.5, kWidestBox);
        } else {
            width *= 0.5;
            if (width < kNarrowestBox) {
                if (g_settings.verbose)
                    std::printf("  no decision at delta %.17g (p [%.9g, %.9g])\n", at, box.pLo, box.pHi);
                return false;
            }
        }
    }
    return true;
}

// Bounds of the solver's computed pressure on Tr x [d1, d2]: below
// (largest p + dp) and above (smallest p - dp where the slope is negative,
// -inf where it is not shown), from halves of the box where that is
// tighter, a few times over.
constexpr int kSidedHalvings = 4;
void computedPressureBounds(const Ball& Tr, double d1, double d2, int depth, double& below, double& above) {
    Box box;
    below = INFINITY;
    above = -INFINITY;
    ++g_counts.sidedBoxes;
    const bool decided = examineBox(Tr, d1, d2, 0, 0, box);  // the pressure's bounds are formed either way
    below = box.pHi + box.dp;
    if (decided && box.kind == Kind::stable) above = box.pLo - box.dp;
    if (depth >= kSidedHalvings) return;
    const double mid = 0.5 * (d1 + d2);
    double b1, a1, b2, a2;
    computedPressureBounds(Tr, d1, mid, depth + 1, b1, a1);
    computedPressureBounds(Tr, mid, d2, depth + 1, b2, a2);
    below = std::fmin(below, std::fmax(b1, b2));
    above = std::fmax(above, std::fmin(a1, a2));
}

// The reduced density vc / v0 of solveV's start on the row, over the strip
// (and the pressures [P1, P2] for the supercritical rows), the product's
// roundings included.
Ball startDensityOf(Row row, double T1, double T2, double P1, double P2) {
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    const Ball T = stripOf(T1, T2);
    const Ball Tabs = T + Ball(459.67);
    Ball v;
    if (row != Row::liquid && row != Row::vapour) {
        // estVofTP: Z R (T + 459.67) / (P 144) with Z a quadratic in
        // ln(P / Pc) and ln(T_abs / TcR).
        const Ball P = intervalOf(P1, P2);
        const Ball c = logOf(P / Ball(f.Pc));
        const Ball fr = logOf(Tabs / Ball(f.Tc + 459.67));
        const Ball Z = Ball(0.9973608881) - (Ball(2.653480458e-5) * c + Ball(0.0005264649956)) * c +
                       (Ball(0.00022121886) * c + Ball(0.002443748035) - Ball(0.0005267121979) * fr) * fr;
        v = widened(Z * Ball(m.R) * Tabs / (P * Ball(144)), kFormulaRounding);
    } else {
        // tau = 1 - T_abs / TcR, formed with an absolute error below 4u.
        Ball tau = Ball(1) - Tabs / Ball(m.TcR);
        arb_add_error(tau.x, Ball(4 * kU).x);
        const double tauLo = std::fmax(lowerOf(tau), 0.0), tauHi = upperOf(tau);
        if (row == Row::liquid) {
            // estVf = vc (1 - k tau^0.187), k = (1 - vft / vc) / (1 - Tt_abs / TcR)^0.187.
            const Ball e(0.187);
            auto power = [&](double x) {
                if (x <= 0) return Ball(0);
                return expOf(e * logOf(Ball(x)));
            };
            const Ball k = widened((Ball(1) - Ball(f.vft) / Ball(f.vc)) /
                                       expOf(e * logOf(Ball(1) - (Ball(f.Tt) + Ball(459.67)) / Ball(m.TcR))),
                                   kFormulaRounding);
            Ball powers;
            arb_union(powers.x, power(tauLo).x, power(tauHi).x, kBallPrecision);
            v = widened(Ball(f.vc) * (Ball(1) - k * powers), kFormulaRounding);
            if (T1 <= g_domain.Tt) arb_union(v.x, v.x, Ball(f.vft).x, kBallPrecision);  // estVf(Tt) = vft
        } else {
            // estVgAt(T, calcPsat(T)) = R Zg T_abs / psat / 144,
            // Zg = 1 - e (1 - Zc), e = exp((a s - b) s / (1 - c s)), s = sqrt(tau).
            const Ball s = sqrtOfNonNegative(intervalOf(tauLo, tauHi));
            const Ball e = expOf((Ball(0.468319200275) * s - Ball(1.88530998752)) * s /
                                 (Ball(1) - Ball(1.09976061535) * s));
            const Ball Zg = Ball(1) - e * (Ball(1) - Ball(f.Zc));
            Ball psat = saturationPressureOf(T);
            if (T1 <= g_domain.Tt) arb_union(psat.x, psat.x, Ball(f.Pt).x, kBallPrecision);
            v = widened(Ball(m.R) * Zg * Tabs / widened(psat, kFormulaRounding) / Ball(144), kFormulaRounding);
            if (T1 <= g_domain.Tt) {  // estVgAt(Tt, Pt): the ideal gas
                const Ball ideal = widened((Ball(f.Tt) + Ball(459.67)) * Ball(m.R) / Ball(f.Pt) / Ball(144),
                                           kFormulaRounding);
                arb_union(v.x, v.x, ideal.x, kBallPrecision);
            }
        }
    }
    return Ball(f.vc) / v;
}

// The pressures of the row on the strip: [Plow, Phigh]; false when the row
// does not occur there.
bool pressuresOf(Row row, double T1, double T2, double& Plow, double& Phigh) {
    const Domain& d = g_domain;
    if (row == Row::denseSupercritical) {
        Plow = d.nearCriticalHighest;
        Phigh = d.highest;
        return true;
    }
    if (row == Row::nearCriticalSupercritical) {
        Plow = d.highLowest;
        Phigh = d.nearCriticalHighest;
        return true;
    }
    if (row == Row::diluteSupercritical) {
        Plow = d.lowest;
        Phigh = d.lowHighest;
        return true;
    }
    Ball psat = saturationPressureOf(stripOf(T1, T2));
    if (T1 <= d.Tt) arb_union(psat.x, psat.x, Ball(g_fluidData.Pt).x, kBallPrecision);
    psat = widened(psat, kFormulaRounding);
    if (row == Row::liquid) {
        // P > calcPsat(T): from psat up, or from 1.2 Pc where psat > 0.8 Pc.
        Plow = lowerOf(psat) <= d.lowHighest ? lowerOf(psat) : d.highLowest;
        Phigh = d.highest;
        return true;
    }
    Plow = d.lowest;
    Phigh = std::fmin(upperOf(psat), d.lowHighest);
    return Plow <= Phigh;
}

// The limits of solveV's search on the row (reduced density) and of the
// Newton roots branchRootVolumeFrom accepts.
struct Limits {
    double searchLo, searchHi;  // vc / upper limit, vc / lower limit
    double newtonLo, newtonHi;  // vc / (0.98 upper), vc / (1.002 lower)
};
Limits limitsOf(Row row) {
    const Domain& d = g_domain;
    double lo = row == Row::liquid ? 1 : d.deltaAtVmax;
    double hi = row == Row::vapour ? 1 : d.deltaAtVmin;
    // Newton's bounds, rounded outwards by far more than the roundings of
    // 1.002 lower and 0.98 upper.
    return {lo, hi, lo / 0.98 * (1 - 1e-12), hi / 1.002 * (1 + 1e-12)};
}

// On one strip and row: the boxes from Newton's lowest to its highest
// accepted density (for the liquid below kOneLiquidStretch: within 5% of
// the start, as the code accepts there), one stable run holding every root
// and solveV's whole walk, and the deviations.
bool deviationOnStrip(Row row, double T1, double T2) {
    double Plow, Phigh;
    if (!pressuresOf(row, T1, T2, Plow, Phigh)) return true;
    const Ball Tr = reducedTemperatureOf(stripOf(T1, T2));
    const Limits lim = limitsOf(row);
    // Where Newton's roots are accepted.
    double nLo = lim.newtonLo, nHi = lim.newtonHi;
    const Ball start = startDensityOf(row, T1, T2, Plow, Phigh);
    if (row == Row::liquid && !(T2 >= kOneLiquidStretch)) {
        nLo = std::fmax(nLo, lowerOf(start) * kLiquidRootNearStart * (1 - 1e-12));
        nHi = std::fmin(nHi, upperOf(start) / kLiquidRootNearStart * (1 + 1e-12));
    }
    // With room for solveV's walk, one step beyond the roots and the start.
    const bool window = nLo > lim.newtonLo;
    const double dA = window ? std::fmin(nLo, lowerOf(start)) * 0.98 : lim.searchLo * 0.98;
    const double dB = lim.searchHi / 0.998;
    std::vector<Box> boxes;
    if (!coverDensities(Tr, dA, dB, Plow, Phigh, boxes)) return false;
    // Boxes where the pressure meets the row's (within the slack) must be
    // unstable or lie on one stable run.
    const int n = static_cast<int>(boxes.size());
    auto meets = [&](const Box& b, double lo, double hi) { return b.pLo - b.slack <= hi && b.pHi + b.slack >= lo; };
    int r1 = -1, r2 = -1;
    for (int i = 0; i < n; ++i) {
        const bool newton = boxes[i].d2 >= nLo && boxes[i].d1 <= nHi;
        if (!newton || boxes[i].kind == Kind::unstable || !meets(boxes[i], Plow, Phigh)) continue;
        if (boxes[i].kind != Kind::stable) return false;
        if (r1 < 0) r1 = r2 = i;
        for (int j = r2 + 1; j <= i; ++j)
            if (boxes[j].kind != Kind::stable) {
                if (g_settings.verbose) std::printf("  two stable runs meet the pressures\n");
                return false;
            }
        r2 = i;
    }
    if (r1 < 0) return false;
    // The run reaches beyond the pressures on both sides.
    while (r1 > 0 && boxes[r1 - 1].kind == Kind::stable) --r1;
    while (r2 + 1 < n && boxes[r2 + 1].kind == Kind::stable) ++r2;
    g_lastBoxes = boxes.size();
    std::vector<double> computedBelow(n, NAN), computedAbove(n, NAN);  // computedPressureBounds, when needed
    const Margins margins{kEnthalpyMargin * g_settings.marginScale, kEntropyMargin * g_settings.marginScale};
    for (int i0 = r1; i0 <= r2; ++i0) {
        const double P1 = std::fmax(boxes[i0].pLo, Plow), P2 = std::fmin(boxes[i0].pHi, Phigh);
        if (P1 > P2) continue;
        ++g_counts.roots;
        // Every box whose pressure comes within its slack of [P1, P2]: where
        // the computed comparisons with such a P can be wrong, and where
        // Newton's last iterate can lie.
        int i1 = -1, i2 = -1;
        for (int j = r1; j <= r2; ++j)
            if (meets(boxes[j], P1, P2)) {
                if (i1 < 0) i1 = j;
                i2 = j;
            }
        if (i1 - 1 < r1 || i2 + 1 > r2) {
            if (g_settings.verbose) std::printf("  the roots of [%.9g, %.9g] reach the run's end\n", P1, P2);
            return false;
        }
        double slack = 0;
        for (int j = i1; j <= i2; ++j) slack = std::fmax(slack, boxes[j].slack);
        const double a = boxes[i1].d1, b = boxes[i2].d2;
        const Ball s = row == Row::liquid || row == Row::vapour ? start : startDensityOf(row, T1, T2, P1, P2);
        // solveV's walks and bisection stay inside the limits and the boxes;
        // every trial beyond the hull takes the outcome it takes at the
        // root's side: below a (larger volumes) the pressure lies below P
        // by more than its rounding (too large, whatever the slope's sign),
        // above b the slope is negative and the pressure above P.
        // A walk that passes its limit ends there, one step beyond it,
        // unevaluated: the root must lie before that step.
        const double walkLo = std::fmax(std::fmin(lowerOf(s), a * 0.9899), lim.searchLo * 0.9899);
        const double walkHi = std::fmin(std::fmax(upperOf(s), b / 0.9989), lim.searchHi / 0.9989);
        bool sided = walkLo > boxes.front().d1 && walkHi < boxes.back().d2 && walkLo < a && walkHi > b;
        for (int j = 0; sided && j < n; ++j) {
            if (j < i1 && boxes[j].d2 > walkLo && boxes[j].pHi + boxes[j].dp < P1) continue;
            if (j > i2 && boxes[j].d1 < walkHi && boxes[j].kind == Kind::stable && boxes[j].pLo - boxes[j].dp > P2)
                continue;
            if ((j < i1 && boxes[j].d2 > walkLo) || (j > i2 && boxes[j].d1 < walkHi)) {
                if (std::isnan(computedBelow[j]))
                    computedPressureBounds(Tr, boxes[j].d1, boxes[j].d2, 0, computedBelow[j], computedAbove[j]);
                sided = j < i1 ? computedBelow[j] < P1 : computedAbove[j] > P2;
            }
        }
        if (!sided) {
            if (g_settings.verbose)
                for (int j = i1; j <= i2; ++j)
                    std::printf("    hull box [%.12g, %.12g] p [%.9g, %.9g] slack %.3g kind %d\n", boxes[j].d1,
                                boxes[j].d2, boxes[j].pLo, boxes[j].pHi, boxes[j].slack, static_cast<int>(boxes[j].kind));
            if (g_settings.verbose)
                std::printf("  walk [%.9g, %.9g] around the roots of [%.9g, %.9g] in [%.9g, %.9g] not sided (boxes "
                            "[%.9g, %.9g])\n",
                            walkLo, walkHi, P1, P2, a, b, boxes.front().d1, boxes.back().d2);
            return false;
        }
        // Distances in ln delta (rounded up generously: all are far below 1).
        const Ball L0 = maxOf(maxOf(logOf(Ball(b) / Ball(lowerOf(s))), logOf(Ball(upperOf(s)) / Ball(a))), Ball(0)) -
                        logOf(Ball(0.99)) + Ball(1e-12);
        const Ball Lf = L0 * Ball(0x1p-32) + Ball(35 * kU);  // the last bracket and the midpoints' roundings
        double e[4] = {0, 0, 0, 0}, worstDistS = 0, worstDistN = 0;
        for (int i = i1; i <= i2; ++i) {
            // At a (T, P) whose root lies in box i, the comparisons that can
            // come out wrong and Newton's last iterate lie within box i and
            // its neighbours: across each neighbour the pressure changes by
            // more than any slack of the hull. There they lie within
            // slack / (least dp/d ln delta) of the root.
            const Box& below = boxes[i - 1];
            const Box& above = boxes[i + 1];
            const double wBelow = std::log(below.d2 / below.d1), wAbove = std::log(above.d2 / above.d1);
            const double slopeLo = std::fmin(std::fmin(below.slopeLo, boxes[i].slopeLo), above.slopeLo);
            if (!(slopeLo > 0 && lowerOf(Ball(below.slopeLo) * Ball(wBelow)) > slack &&
                  lowerOf(Ball(above.slopeLo) * Ball(wAbove)) > slack)) {
                if (g_settings.verbose) std::printf("  the roots of [%.9g, %.9g] are not confined\n", P1, P2);
                return false;
            }
            double dp = 0, sl = 0, dh = 0, ds = 0, rhoH = 0, rhoS = 0;
            for (int j = i - 1; j <= i + 1; ++j) {
                dp = std::fmax(dp, boxes[j].dp);
                sl = std::fmax(sl, boxes[j].slack);
                dh = std::fmax(dh, boxes[j].dh);
                ds = std::fmax(ds, boxes[j].ds);
                rhoH = std::fmax(rhoH, boxes[j].rhoH);
                rhoS = std::fmax(rhoS, boxes[j].rhoS);
            }
            const double distS = upperOf(Lf + Ball(dp) / Ball(slopeLo) + Ball(2 * kU));
            const double distN = upperOf(Ball(sl) / Ball(slopeLo) + Ball(1.26e-13) + Ball(2 * kU));
            if (!(distS < std::fmin(wBelow, wAbove) * (1 - 1e-9) && distN < std::fmin(wBelow, wAbove) * (1 - 1e-9)))
                return false;
            worstDistS = std::fmax(worstDistS, distS);
            worstDistN = std::fmax(worstDistN, distN);
            const double here[4] = {upperOf(Ball(dh) * Ball(distS) + Ball(rhoH)), upperOf(Ball(dh) * Ball(distN) + Ball(rhoH)),
                                    upperOf(Ball(ds) * Ball(distS) + Ball(rhoS)), upperOf(Ball(ds) * Ball(distN) + Ball(rhoS))};
            for (int k = 0; k < 4; ++k) e[k] = std::fmax(e[k], here[k]);
        }
        for (int k = 0; k < 4; ++k) {
            const double ratio = e[k] / (k < 2 ? margins.h : margins.s);
            if (ratio > g_stripWorst[k]) g_stripWorst[k] = ratio;
            if (!(ratio < (k % 2 ? g_e2Limit : g_e1Limit))) {
                if (g_settings.verbose)
                    std::printf("  %s %s = %.3g of the margin at P [%.9g, %.9g]: distance %.3g, L0 %.3g\n",
                                k % 2 ? "e2" : "e1", k < 2 ? "h" : "s", ratio, P1, P2, k % 2 ? worstDistN : worstDistS,
                                upperOf(L0));
                return false;
            }
        }
    }
    return true;
}

bool coverStrips(Row row, double T1, double T2, Counts& counts) {
    for (double& w : g_stripWorst) w = 0;
    if (deviationOnStrip(row, T1, T2)) {
        ++counts.strips;
        for (int k = 0; k < 4; ++k) counts.worst[k] = std::fmax(counts.worst[k], g_stripWorst[k]);
        if (g_settings.verbose)
            std::printf("%s strip [%.9g, %.9g] proved (boxes %ld, cover %ld, sided %ld, kept %zu)\n", nameOf(row), T1, T2,
                        g_counts.boxes, g_counts.coverBoxes, g_counts.sidedBoxes, g_lastBoxes);
        return true;
    }
    if (T2 - T1 < kNarrowestStrip) {
        std::printf("not proved: %s row, T in [%.17g, %.17g] F\n", nameOf(row), T1, T2);
        return false;
    }
    const double mid = 0.5 * (T1 + T2);
    return coverStrips(row, T1, mid, counts) && coverStrips(row, mid, T2, counts);
}

// The row's strips from T1 to T2 with the limits of rule 1 away from the
// critical point; number: the row's number for --row.
bool coverRow(Row row, double T1, double T2, int number = -1) {
    if (g_settings.only >= 0 && g_settings.only != (number >= 0 ? number : static_cast<int>(row))) return true;
    T1 = std::fmax(T1, g_settings.from);
    T2 = std::fmin(T2, g_settings.to);
    const bool stretch = number >= 0;
    g_e1Limit = g_e2Limit = stretch ? 0.5 * g_settings.stretchFactor : 0.5;
    for (double T = T1; T < T2;) {
        const double next = T + kWidestStrip < T2 ? T + kWidestStrip : T2;
        if (!coverStrips(row, T, next, stretch ? g_stretchCounts : g_counts)) return false;
        T = next;
    }
    return true;
}

bool parseArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            g_settings.verbose = true;
        } else if (std::strcmp(argv[i], "--row") == 0 && i + 1 < argc) {
            g_settings.only = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--high-from") == 0 && i + 1 < argc) {
            g_settings.highFrom = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc) {
            g_settings.from = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--to") == 0 && i + 1 < argc) {
            g_settings.to = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--margin-scale") == 0 && i + 1 < argc) {
            g_settings.marginScale = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--rounding-scale") == 0 && i + 1 < argc) {
            g_settings.roundingScale = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--wide-from") == 0 && i + 1 < argc) {
            g_settings.wideFrom = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--stretch-factor") == 0 && i + 1 < argc) {
            g_settings.stretchFactor = std::atof(argv[++i]);
        } else {
            return false;
        }
    }
    return g_settings.marginScale > 0 && g_settings.roundingScale >= 0 && g_settings.stretchFactor > 0.5;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!parseArguments(argc, argv)) {
        std::fprintf(stderr, "usage: %s [--verbose] [--row R] [--from T] [--to T] [--margin-scale F] [--rounding-scale F] "
                     "[--high-from T] [--wide-from T] [--stretch-factor W]\n",
                     argv[0]);
        return 2;
    }
    const auto begin = std::chrono::steady_clock::now();
    ensureModel();
    prepareModelEnclosure();
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    Domain& d = g_domain;
    d.lowest = m.Pmin * kLowestPressureOverPmin;
    d.lowHighest = f.Pc * kHighestPressureOverPc;
    d.highLowest = f.Pc * (g_settings.highFrom > 0 ? g_settings.highFrom : kLowestPressureOverPc);
    d.highest = m.Pmax * kHighestPressureOverPmax;
    d.nearCriticalHighest = f.Pc * kNearCriticalPressureOverPc;
    d.Tt = m.Tmin;
    d.Tc = f.Tc;
    d.hottest = kHottestDecided;
    d.deltaAtVmin = upperOf(Ball(f.vc) / Ball(m.vmin));
    d.deltaAtVmax = lowerOf(Ball(f.vc) / Ball(m.vmax));
    // Tr = fl(fl(T + 459.67) / TcR) is within 2u of the exact one, and each
    // value of T alone is formed from it by a few roundings per power: a
    // monomial with Tr^k changes by at most (2k + 8) u relative for |k| up
    // to the largest exponent; 4 k + 16 counts both.
    d.trRoundings = 4 * largestTrExponent() + 16;
    std::printf("isobars %.9g..%.9g and %.9g..%.9g psia, T %.9g..%.9g F, margins %.3g Btu/lbm, %.3g Btu/(lbm R)\n",
                d.lowest, d.lowHighest, d.highLowest, d.highest, d.Tt, d.hottest,
                kEnthalpyMargin * g_settings.marginScale, kEntropyMargin * g_settings.marginScale);
    bool proved = formulasAgreeWithTheProduct();
    // The vapour row in two ranges: strips aligned at kVapourSecondRange
    // prove its last degrees, where those aligned at Tt leave a strip that
    // cannot be halved further (at 329.83 F).
    proved = proved && coverRow(Row::liquid, d.Tt, d.Tc) && coverRow(Row::vapour, d.Tt, kVapourSecondRange) &&
             coverRow(Row::vapour, kVapourSecondRange, kVapourDecidedBelow) &&
             coverRow(Row::denseSupercritical, d.Tc, d.hottest) &&
             coverRow(Row::nearCriticalSupercritical, kNearCriticalDecidedFrom, d.hottest) &&
             coverRow(Row::diluteSupercritical, d.Tc, d.hottest) &&
             coverRow(Row::nearCriticalSupercritical, g_settings.wideFrom, kNearCriticalDecidedFrom, 6);
    // The vapour row next to the critical point, where rule 1 decides
    // nothing, on request only.
    if (g_settings.only == 5) proved = coverRow(Row::vapour, kVapourDecidedBelow, d.Tc, 5);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("strips %ld, boxes %ld, root boxes %ld; largest over the margin: e1 h %.3g, e2 h %.3g, e1 s %.3g, "
                "e2 s %.3g; %.1f s\n",
                g_counts.strips, g_counts.boxes, g_counts.roots, g_counts.worst[0], g_counts.worst[1],
                g_counts.worst[2], g_counts.worst[3], seconds);
    if (g_stretchCounts.strips > 0)
        std::printf("next to the critical point (against %.3g margins): strips %ld; largest over the margin: e1 h %.3g, "
                    "e2 h %.3g, e1 s %.3g, e2 s %.3g\n",
                    g_settings.stretchFactor, g_stretchCounts.strips, g_stretchCounts.worst[0],
                    g_stretchCounts.worst[1], g_stretchCounts.worst[2], g_stretchCounts.worst[3]);
    std::printf(proved ? "PROVED\n" : "NOT PROVED\n");
    return proved ? 0 : 1;
}
