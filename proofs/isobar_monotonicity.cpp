// Computer-assisted proof that the model's enthalpy and entropy rise with
// temperature along every isobar of the temperature bisection's domain, at
// the branch root the bisection's rule 1 compares with. What is proved, and
// how, is in proofs/README.md; every inequality below is shown in Arb ball
// arithmetic over boxes of temperature and reduced density, from the
// product's own terms and coefficients.
//
// Usage: quorvex_isobar_monotonicity [--verbose] [--hottest T] [--mutate INDEX FACTOR]
//   --verbose             print every strip's stretch and every switch strip
//   --hottest T           prove up to T (F) instead of kHottestDecided
//   --mutate INDEX FACTOR multiply coefficient INDEX of the data set's 36
//                         (7 ideal, then 29 residual) by FACTOR first: a
//                         check that the proof depends on the coefficients
// Exit status 0: proved; 1: some box could not be decided (the statement is
// not proved); 2: bad arguments.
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
#include "solvers/saturation.h"

namespace {

// Strips of temperature start this wide (F) and are halved where a
// statement is not decided, down to kNarrowestStrip.
constexpr double kWidestStrip = 8;
constexpr double kNarrowestStrip = 1e-3;
// A box of reduced density is halved down to this relative width before
// the strip is given up.
constexpr double kNarrowestBox = 1e-10;
// The switch's strips start this wide (F); the roots' boxes are bisected
// this many times (to about 1e-12 of the stretch).
constexpr double kWidestJumpStrip = 1;
constexpr int kRootBoxBisections = 40;

struct Counts {
    long stabilityBoxes = 0;   // boxes where S > 0 and cv > 0 (or cp > 0) were shown
    long pressureChecks = 0;   // end conditions of the stretches
    long strips = 0;           // temperature strips with a proved stretch
    long jumpStrips = 0;       // strips where the jump at the switch was shown
    long saturationBoxes = 0;  // boxes where calcPsat was shown to rise
};
Counts g_counts;
bool g_verbose = false;

// The domain's pressures, formed as temperature_bisection.cpp forms them.
struct Domain {
    double lowest, lowHighest;    // 1.1 Pmin .. 0.8 Pc
    double highLowest, highest;   // 1.2 Pc .. Pmax / 1.1
    double Tt, Tc, Pt, Pc, hottest;
};
Domain g_domain;

// A stretch of reduced density [lo, hi] on which S > 0 and cp > 0 for
// every temperature of the strip [T1, T2].
struct Stretch {
    double T1, T2, lo, hi;
};

Ball stripOf(double T1, double T2) { return intervalOf(T1, T2); }

// S > 0 and cp > 0 on the box Tr x [d1, d2].
bool stableBox(const Ball& Tr, double d1, double d2) {
    ++g_counts.stabilityBoxes;
    const BoxDerivatives b = boxDerivativesOf(Tr, intervalOf(d1, d2));
    if (!positive(slopeSumOver(b))) return false;
    return positive(heatCapacityCvOver(b)) || positive(heatCapacityCpOver(b));
}

Ball pressureAt(const Ball& Tr, double delta) {
    ++g_counts.pressureChecks;
    return pressureOver(boxDerivativesOf(Tr, Ball(delta)));
}

// Walks from delta = start in direction (+1 or -1), box by box, proving
// S > 0 and cp > 0 on each, until done(pressure at the current delta) holds;
// the delta reached, or NaN when a box cannot be decided.
template <class Done>
double walkStableStretch(const Ball& Tr, double start, int direction, Done done) {
    double at = start;
    double width = 1e-3 * (start > 1e-3 ? start : 1e-3);
    for (;;) {
        if (done(pressureAt(Tr, at))) return at;
        const double next = at + direction * width;
        if (direction < 0 && !(next > 0)) return NAN;
        const bool ok = direction > 0 ? stableBox(Tr, at, next) : stableBox(Tr, next, at);
        if (ok) {
            at = next;
            width *= 1.5;
        } else {
            width *= 0.5;
            if (width < kNarrowestBox * at) return NAN;
        }
    }
}

// calcPsat over the strip (Pt at Tt, where calcPsat returns it).
Ball saturationPressureOver(double T1, double T2) {
    Ball p = saturationPressureOf(stripOf(T1, T2));
    if (T1 <= g_domain.Tt) arb_union(p.x, p.x, Ball(g_domain.Pt).x, kBallPrecision);
    return p;
}

// The stretch that holds the dilute root (vapour below Tc, the
// supercritical root of the low pressures above it): from delta = 0 (p = 0)
// up to where p exceeds the highest pressure of the row.
bool diluteStretch(double T1, double T2, const std::vector<Stretch>&, Stretch& s) {
    const Ball Tr = reducedTemperatureOf(stripOf(T1, T2));
    double highest = g_domain.lowHighest;
    if (T2 <= g_domain.Tc) {
        const double psat = upperOf(saturationPressureOver(T1, T2));
        if (psat < highest) highest = psat;
    }
    const double hi = walkStableStretch(Tr, 0, +1, [&](const Ball& p) { return lowerOf(p) > highest; });
    if (std::isnan(hi)) return false;
    s = {T1, T2, 0, hi};
    return true;
}

// Where the walks along the dense stretch start, at the strip's middle:
// below Tc the reduced density of estVf, the start of solveV's liquid
// search; above, the middle of the stretch before (the chain continues from
// the liquid across Tc).
double denseStart(double T1, double T2, const std::vector<Stretch>& before) {
    if (T2 <= g_domain.Tc || before.empty()) return g_fluidData.vc / estVf(0.5 * (T1 + T2));
    return 0.5 * (before.back().lo + before.back().hi);
}

// The stretch that holds the dense root (liquid below Tc, the supercritical
// root of the high pressures above it): around the root of 2 Pc, from where
// p is below the lowest pressure of the row to where it exceeds Pmax / 1.1.
bool denseStretch(double T1, double T2, const std::vector<Stretch>& before, Stretch& s) {
    const Ball Tr = reducedTemperatureOf(stripOf(T1, T2));
    double lowest = g_domain.highLowest;
    if (T2 <= g_domain.Tc) {
        const double psat = lowerOf(saturationPressureOver(T1, T2));
        if (psat <= g_domain.lowHighest) lowest = psat;
    }
    const double start = denseStart(T1, T2, before);
    const double hi =
        walkStableStretch(Tr, start, +1, [&](const Ball& p) { return lowerOf(p) > g_domain.highest; });
    if (std::isnan(hi)) return false;
    const double lo = walkStableStretch(Tr, start, -1, [&](const Ball& p) { return upperOf(p) < lowest; });
    if (std::isnan(lo)) return false;
    s = {T1, T2, lo, hi};
    return true;
}

// Covers [T1, T2] with strips, in order, each with a stretch; halves a
// strip whose stretch is not found. False at the first strip that cannot be
// halved further.
template <class Find>
bool coverStrips(double T1, double T2, Find find, std::vector<Stretch>& out) {
    Stretch s;
    if (find(T1, T2, out, s)) {
        ++g_counts.strips;
        if (g_verbose)
            std::printf("strip [%.9g, %.9g] stretch [%.9g, %.9g] boxes %ld\n", T1, T2, s.lo, s.hi,
                        g_counts.stabilityBoxes);
        out.push_back(s);
        return true;
    }
    if (T2 - T1 < kNarrowestStrip) {
        std::printf("not proved: no stable stretch found for T in [%.17g, %.17g] F\n", T1, T2);
        return false;
    }
    const double mid = 0.5 * (T1 + T2);
    return coverStrips(T1, mid, find, out) && coverStrips(mid, T2, find, out);
}

template <class Find>
bool coverRange(double T1, double T2, Find find, std::vector<Stretch>& out) {
    for (double T = T1; T < T2;) {
        const double next = T + kWidestStrip < T2 ? T + kWidestStrip : T2;
        if (!coverStrips(T, next, find, out)) return false;
        T = next;
    }
    return true;
}

// Consecutive stretches overlap, so that the one root of each is the same
// root at their common temperature.
bool stretchesOverlap(const std::vector<Stretch>& chain, const char* name) {
    for (size_t i = 1; i < chain.size(); ++i) {
        const Stretch& a = chain[i - 1];
        const Stretch& b = chain[i];
        if (!(a.T2 == b.T1 && std::fmax(a.lo, b.lo) < std::fmin(a.hi, b.hi))) {
            std::printf("not proved: %s stretches at T = %.17g F do not overlap\n", name, b.T1);
            return false;
        }
    }
    return true;
}

// The stretch bounds that hold over all of [T1, T2]: the narrowest of the
// chain's stretches meeting it.
bool stretchOver(const std::vector<Stretch>& chain, double T1, double T2, double& lo, double& hi) {
    lo = 0;
    hi = INFINITY;
    bool any = false;
    for (const Stretch& s : chain) {
        if (s.T2 < T1 || s.T1 > T2) continue;
        any = true;
        lo = std::fmax(lo, s.lo);
        hi = std::fmin(hi, s.hi);
    }
    return any && lo < hi;
}

// On [lo, hi] (where p rises for every T of the strip) the reduced density
// of the root of every pressure in [P1, P2] at every T of the strip: the
// interval [a, b] with p < P1 at a and p > P2 at b.
bool rootBoxOf(const Ball& Tr, double lo, double hi, double P1, double P2, double& a, double& b) {
    double x = lo, y = hi;  // p < P1 at x (or x = 0); not at y
    for (int i = 0; i < kRootBoxBisections; ++i) {
        const double mid = 0.5 * (x + y);
        if (upperOf(pressureAt(Tr, mid)) < P1)
            x = mid;
        else
            y = mid;
    }
    a = x;
    x = lo;
    y = hi;  // p > P2 at y; not at x
    if (!(lowerOf(pressureAt(Tr, hi)) > P2)) return false;
    for (int i = 0; i < kRootBoxBisections; ++i) {
        const double mid = 0.5 * (x + y);
        if (lowerOf(pressureAt(Tr, mid)) > P2)
            y = mid;
        else
            x = mid;
    }
    b = y;
    // Both ends shown, not assumed: lo itself may lie above P1 for some T.
    return a > 0 && a < b && upperOf(pressureAt(Tr, a)) < P1 && lowerOf(pressureAt(Tr, b)) > P2;
}

// At the switch from the liquid to the vapour row (P = calcPsat(T) <= 0.8 Pc)
// the vapour root has the higher enthalpy and entropy, for every T of the
// strip.
bool jumpUpOn(double T1, double T2, const std::vector<Stretch>& dense, const std::vector<Stretch>& dilute) {
    const Ball Psat = saturationPressureOver(T1, T2);
    const double P1 = lowerOf(Psat);
    if (P1 > g_domain.lowHighest) return true;  // no switch at the domain's pressures
    const double P2 = std::fmin(upperOf(Psat), g_domain.lowHighest);
    double dlo, dhi, vlo, vhi;
    if (!stretchOver(dense, T1, T2, dlo, dhi) || !stretchOver(dilute, T1, T2, vlo, vhi)) {
        if (g_verbose) std::printf("jump [%.9g, %.9g]: no stretch\n", T1, T2);
        return false;
    }
    const Ball Tr = reducedTemperatureOf(stripOf(T1, T2));
    double a, b, c, d;
    if (!rootBoxOf(Tr, dlo, dhi, P1, P2, a, b) || !rootBoxOf(Tr, vlo, vhi, P1, P2, c, d)) {
        if (g_verbose) std::printf("jump [%.9g, %.9g]: no root box\n", T1, T2);
        return false;
    }
    const BoxDerivatives liquid = boxDerivativesOf(Tr, intervalOf(a, b));
    const BoxDerivatives vapour = boxDerivativesOf(Tr, intervalOf(c, d));
    const Ball dh = enthalpyDensityPartOver(vapour) - enthalpyDensityPartOver(liquid);
    const Ball ds = entropyDensityPartOver(vapour) - entropyDensityPartOver(liquid);
    if (g_verbose)
        std::printf("jump [%.9g, %.9g] P [%.6g, %.6g] liquid [%.9g, %.9g] vapour [%.6g, %.6g] dh [%.4g, %.4g] "
                    "ds [%.4g, %.4g]\n",
                    T1, T2, P1, P2, a, b, c, d, lowerOf(dh), upperOf(dh), lowerOf(ds), upperOf(ds));
    return positive(dh) && positive(ds);
}

bool jumpUpOver(double T1, double T2, const std::vector<Stretch>& dense, const std::vector<Stretch>& dilute) {
    if (jumpUpOn(T1, T2, dense, dilute)) {
        ++g_counts.jumpStrips;
        return true;
    }
    if (T2 - T1 < kNarrowestStrip) {
        std::printf("not proved: no jump up at the switch for T in [%.17g, %.17g] F\n", T1, T2);
        return false;
    }
    const double mid = 0.5 * (T1 + T2);
    return jumpUpOver(T1, mid, dense, dilute) && jumpUpOver(mid, T2, dense, dilute);
}

// calcPsat rises with T on [T1, T2] (its exponent falls with tau).
bool saturationRisesOver(double T1, double T2) {
    ++g_counts.saturationBoxes;
    if (negative(saturationExponentSlopeOf(stripOf(T1, T2)))) return true;
    if (T2 - T1 < kNarrowestStrip) {
        std::printf("not proved: calcPsat does not rise on [%.17g, %.17g] F\n", T1, T2);
        return false;
    }
    const double mid = 0.5 * (T1 + T2);
    return saturationRisesOver(T1, mid) && saturationRisesOver(mid, T2);
}

bool parseArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            g_verbose = true;
        } else if (std::strcmp(argv[i], "--hottest") == 0 && i + 1 < argc) {
            g_domain.hottest = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--mutate") == 0 && i + 2 < argc) {
            const int index = std::atoi(argv[++i]);
            if (index < 0 || index >= 36) return false;
            g_coef[index] *= std::atof(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_domain.hottest = kHottestDecided;
    if (!parseArguments(argc, argv)) {
        std::fprintf(stderr, "usage: %s [--verbose] [--hottest T] [--mutate INDEX FACTOR]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    ensureModel();
    prepareModelEnclosure();
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    g_domain.lowest = m.Pmin * kLowestPressureOverPmin;
    g_domain.lowHighest = f.Pc * kHighestPressureOverPc;
    g_domain.highLowest = f.Pc * kLowestPressureOverPc;
    g_domain.highest = m.Pmax * kHighestPressureOverPmax;
    g_domain.Tt = m.Tmin;
    g_domain.Tc = f.Tc;
    g_domain.Pt = f.Pt;
    g_domain.Pc = f.Pc;
    std::printf("isobars %.9g..%.9g and %.9g..%.9g psia, T %.9g..%.9g F\n", g_domain.lowest, g_domain.lowHighest,
                g_domain.highLowest, g_domain.highest, g_domain.Tt, g_domain.hottest);

    // calcPsat returns Pt at Tt and its formula above: the formula must
    // start above Pt (a switch from the liquid to the vapour at Tt, which the
    // jump covers), not below it (one from the vapour back to the liquid).
    const Ball startAboveTriple = saturationPressureOf(Ball(g_domain.Tt)) - Ball(g_domain.Pt);
    bool proved = formulasAgreeWithTheProduct() && positive(startAboveTriple) && saturationRisesOver(g_domain.Tt, g_domain.Tc);
    std::printf("calcPsat's formula at Tt minus Pt: [%.3g, %.3g] psia\n", lowerOf(startAboveTriple),
                upperOf(startAboveTriple));
    std::vector<Stretch> dense, dilute;
    proved = proved && coverRange(g_domain.Tt, g_domain.Tc, denseStretch, dense) &&
             coverRange(g_domain.Tc, g_domain.hottest, denseStretch, dense) && stretchesOverlap(dense, "dense");
    proved = proved && coverRange(g_domain.Tt, g_domain.Tc, diluteStretch, dilute) &&
             coverRange(g_domain.Tc, g_domain.hottest, diluteStretch, dilute) && stretchesOverlap(dilute, "dilute");
    if (proved) {
        for (double T = g_domain.Tt; proved && T < g_domain.Tc;) {
            const double next = T + kWidestJumpStrip < g_domain.Tc ? T + kWidestJumpStrip : g_domain.Tc;
            proved = jumpUpOver(T, next, dense, dilute);
            T = next;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("calcPsat rises: %ld boxes; strips with a stretch: %ld (dense %zu, dilute %zu); "
                "stable boxes: %ld; pressure end checks: %ld; jump strips: %ld; %.1f s\n",
                g_counts.saturationBoxes, g_counts.strips, dense.size(), dilute.size(), g_counts.stabilityBoxes,
                g_counts.pressureChecks, g_counts.jumpStrips, seconds);
    std::printf(proved ? "PROVED\n" : "NOT PROVED\n");
    return proved ? 0 : 1;
}
