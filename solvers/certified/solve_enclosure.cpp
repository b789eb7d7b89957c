// Enclosure of a volume solve; see solve_enclosure.h and
// docs/certified_decisions.md (section "The band test").
#include "solvers/certified/solve_enclosure.h"

#include <cmath>
#include <limits>

#include "model/maths.h"

namespace {

// Relative half-widths tried around the root: from 0.3 of the width of the
// root's own rounding (the point bounds at the two ends need about a
// quarter of it, and fail more often below 0.3; the narrower the gap
// between the sets, the fewer midpoints fall in it), then twice that (where
// 0.3 fails on the liquid row, 0.6 mostly holds), then eight times wider
// each time.
constexpr double kFirstWidth = 0.3;
constexpr double kNarrowestWidth = 1e-13;
constexpr int kWidthAttempts = 6;
// The bisection's 31 halvings of the log-width of its bracket, and the
// roundings of its midpoints (1.5 u each step, 3 u in all): see
// docs/certified_decisions.md.
constexpr double kHalvings = 0x1p-31;
constexpr double kMidpointRounding = 1e-15;
// The pieces the monotonicity from the start to the root may take: a start
// far from the root (estVf some 5% off in the compressed liquid, the vapour
// search's start next to vc) needs more than the volume runs' 16.
constexpr int kMonotonePieces = 128;

}  // namespace

SolveEnclosure solveEnclosureOf(const IsothermBounds& iso, const SearchRow& row, bool volumeBounds) {
    SolveEnclosure out = {false, 0, 0, 0, 0, 0, 0, 0, 0};
    const double v0 = row.vStart;
    const double down = row.lowerMultiplier;
    const double up = 0.99;
    const double lowerLimit = row.lowerLimit;
    const double upperLimit = row.upperLimit;
    if (!(std::isfinite(v0) && down > 0 && down < 1)) return out;

    // Newton's root only places the two sets, each certified on its own:
    // where the row carries a nearer estimate of it, Newton starts there.
    const double newtonStart = row.rootEstimate > 0 && std::isfinite(row.rootEstimate) ? row.rootEstimate : v0;
    PressureEnclosure pe;
    pressureEnclosureOf(iso, row.target, newtonStart, pe, false);
    if (!pe.usable) return out;
    const double root = rootVolume(pe);
    if (!(root > 0 && std::isfinite(root))) return out;

    const double first = kFirstWidth * pe.rootWidth;
    double w = first > kNarrowestWidth ? first : kNarrowestWidth;
    for (int attempt = 0; attempt < kWidthAttempts; ++attempt, w *= attempt == 1 ? 2 : 8) {
        // L = [vA, a]: every trial goes down (P above the target, slope
        // negative); U = [b, vB]: every trial goes up (P below the target,
        // slope negative).
        // The start lies in one of them; the other is two search steps wide,
        // so that the search from the start cannot step over it. Both stay
        // inside the searches' limits.
        const double a = root * (1 - w);
        const double b = root * (1 + w);
        if (v0 > a && v0 < b) return out;
        const double vA = v0 <= a ? v0 : a * down * down;
        const double vB = v0 >= b ? v0 : b / (up * up);
        if (!(vA > lowerLimit && vB < upperLimit)) return out;
        if (!pressureAboveAndBelowAtEnds(pe, vA, a, b, vB)) continue;
        if (!pressureMonotoneOn(pe, vA, vB, kMonotonePieces)) return out;
        out.vRoot = root;
        out.rootWidth = pe.rootWidth;
        out.vA = vA;
        out.a = a;
        out.b = b;
        out.vB = vB;
        if (!volumeBounds) {
            // vLo and vHi below are finite and vLo > 0 exactly when a > 0:
            // vA and vB lie between the row's finite limits, so ln(vB / vA)
            // is finite and 2 W far below 1, and b <= vB is finite.
            out.vLo = out.vHi = std::numeric_limits<double>::quiet_NaN();
            out.usable = a > 0;
            return out;
        }
        // The bisection keeps vLo < b and vHi > a; after 31 halvings its
        // bracket is at most W wide in ln v, and the last midpoint lies in it.
        const double W = maths::log(vB / vA) * (1 + 1e-9) * kHalvings + kMidpointRounding;
        out.vLo = a * (1 - 2 * W);
        out.vHi = b * (1 + 2 * W);
        out.usable = std::isfinite(out.vLo) && std::isfinite(out.vHi) && out.vLo > 0;
        return out;
    }
    return out;
}

