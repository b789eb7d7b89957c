// The certified enclosures of solvers/certified, checked against the
// model's own evaluation on random and adversarial states: every value the
// solver would evaluate inside a certified interval lies inside it, every
// slope sign agrees, and every run of steps holds at every volume of the
// run, ties with the target included.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <random>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "model/state_terms.h"
#include "solvers/certified/isotherm_enclosure.h"
#include "solvers/certified/pressure_bounds.h"
#include "solvers/certified/saturation_enclosure.h"
#include "solvers/certified/solve_enclosure.h"
#include "solvers/certified/volume_runs.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

namespace {

struct Sampler {
    std::mt19937_64 rng{20261212};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
};

double pressure(double T, double v) { return pressureFromZ(T, v, calcZofTV(T, v)); }

// The isotherm's bound coefficients, as the solver forms them.
void isotherm(double T, IsothermBounds& out) {
    TemperatureTerms tt;
    temperatureTermsOf(reducedTemperatureOf(T), tt);
    isothermBoundsAt(T, tt, out);
}

// A temperature: anywhere in the model's range, or within half a degree
// of the critical temperature, where the isotherm flattens.
double sampleTemperature(Sampler& s) {
    ensureModel();
    if (s.uniform(0, 1) < 0.3) return g_fluidData.Tc + s.uniform(-0.5, 0.5);
    return s.uniform(g_modelState.Tmin, g_modelState.Tmax);
}

TEST(IsothermEnclosure, RangesContainEveryEvaluatedValueAndSlopeSignsAgree) {
    Sampler s;
    const double vc = g_fluidData.vc;
    long checked = 0, signs = 0;
    for (int k = 0; k < 3000; ++k) {
        const double T = sampleTemperature(s);
        IsothermBounds iso;
        isotherm(T, iso);
        // delta anywhere in the domain, near the critical density, or at
        // the dense end; widths from one ulp to the whole decade.
        const double pick = s.uniform(0, 1);
        const double da = pick < 0.5 ? s.logUniform(1e-12, 4) : pick < 0.75 ? s.uniform(0.7, 1.4) : s.uniform(2.5, 3.99);
        const double db = std::min(4.0, da * (1 + s.logUniform(1e-15, 1)));
        double zlo, zhi, slo, shi;
        if (!compressibilityRange(iso, da, db, zlo, zhi) || !slopeSumRange(iso, da, db, slo, shi)) continue;
        for (int j = 0; j < 8; ++j) {
            const double v = vc / (j == 0 ? da : j == 1 ? db : s.uniform(da, db));
            const double delta = vc / v;
            if (!(delta >= da && delta <= db)) continue;
            const double Z = calcZofTV(T, v);
            EXPECT_TRUE(Z >= zlo && Z <= zhi) << "T " << T << " v " << v << " Z " << Z << " in [" << zlo << ", " << zhi << "]";
            const double slope = calcDPDVofTV(T, v);
            if (slo > 0) {
                EXPECT_LT(slope, 0) << "T " << T << " v " << v;
            }
            if (shi < 0) {
                EXPECT_GT(slope, 0) << "T " << T << " v " << v;
            }
            signs += slo > 0 || shi < 0;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10000);
    EXPECT_GT(signs, checked / 4);  // the ranges decide signs, not only contain values
}

// s + Z as the solver evaluates it at delta on the isotherm of tt.
double evaluatedSlopeSum(const TemperatureTerms& tt, double delta) {
    DensityTerms d;
    densityTermsOf(tt, delta, d);
    double t[kResidualTerms], tD[kResidualTerms], tDD[kResidualTerms];
    residualTermsOf(tt, d, t);
    residualTermsDDeltaOf(tt, d, tD);
    residualTermsDDelta2Of(tt, d, tDD);
    return slopeSumOfTerms(delta, t, tD, tDD) + compressibilityOfTerms(delta, t, tD);
}

// Where slopeSumAboveOn certifies s + Z above a threshold on [da, db], the
// evaluated s + Z is above it at both ends and at 200 densities between.
// The intervals end on a stable branch and most reach into the unstable
// region or across it (below Tc, between the two spinodals s + Z dips
// below zero between ends where it is positive), with thresholds up to
// nearly the smaller end value: what keeps such an interval uncertified is
// the dip between the ends, which only the Taylor models of its pieces see.
TEST(IsothermEnclosure, SlopeSumCertifiedAboveItsThresholdAtEveryDensity) {
    Sampler s;
    long certified = 0, checked = 0;
    for (int k = 0; k < 4000; ++k) {
        const double T = s.uniform(0, 1) < 0.5 ? s.uniform(g_fluidData.Tt, g_fluidData.Tc) : sampleTemperature(s);
        TemperatureTerms tt;
        temperatureTermsOf(reducedTemperatureOf(T), tt);
        IsothermBounds iso;
        isothermBoundsAt(T, tt, iso);
        const double pick = s.uniform(0, 1);
        double da, db;
        if (pick < 0.4) {  // from the vapour side across the spinodals to the liquid
            da = s.logUniform(0.05, 1.0);
            db = s.uniform(1.0, 3.5);
        } else if (pick < 0.8) {  // a short interval anywhere
            da = s.uniform(0.01, 3.5);
            db = da * (1 + s.logUniform(1e-4, 0.3));
        } else {  // the dense liquid
            da = s.uniform(2.0, 3.3);
            db = da * (1 + s.logUniform(1e-3, 0.1));
        }
        if (!(db <= 4)) continue;
        const double ends = std::min(evaluatedSlopeSum(tt, da), evaluatedSlopeSum(tt, db));
        if (!(ends > 0)) continue;
        const double threshold = std::max(1e-250, ends * s.uniform(0, 0.999));
        if (!slopeSumAboveOn(iso, da, db, threshold, 16)) continue;
        ++certified;
        for (int j = 0; j <= 201; ++j) {
            const double delta = j == 201 ? db : da + (db - da) * j / 200.0;
            const double S = evaluatedSlopeSum(tt, delta);
            ASSERT_GT(S, threshold) << "T " << T << " [" << da << ", " << db << "] delta " << delta;
            ++checked;
        }
    }
    std::printf("%ld intervals certified, %ld densities checked\n", certified, checked);
    EXPECT_GT(certified, 1000);
}

// The dilute vapour's monotone stretches (below delta 0.06 the whole
// interval's range is tried before the Taylor models): where
// pressureMonotoneOn certifies [vA, vB], the evaluated s + Z is above
// 15.9 e(dMax) at both ends and at 200 densities between. A third of the
// isotherms lie above 1357 F, whose s + Z falls below zero from delta
// 0.15 to 0.9 (the loop at large volumes): the intervals reaching there
// from the dilute side must be refused.
TEST(IsothermEnclosure, DiluteMonotoneStretchesHoldAtEveryDensity) {
    Sampler s;
    ensureModel();
    const double vc = g_fluidData.vc;
    long certified = 0, refusedAcrossDip = 0;
    for (int k = 0; k < 3000; ++k) {
        const double T = k % 3 == 0 ? s.uniform(1360, 1528) : sampleTemperature(s);
        TemperatureTerms tt;
        temperatureTermsOf(reducedTemperatureOf(T), tt);
        IsothermBounds iso;
        isothermBoundsAt(T, tt, iso);
        // [da, db] in the dilute range (two in three), or reaching past it
        // into the loop's range; from one ulp to many decades wide.
        const double db = k % 3 == 2 ? s.logUniform(0.06, 0.9) : s.logUniform(1e-6, 0.0599);
        const double da = std::max(1e-12, db / (1 + s.logUniform(1e-15, 1e3)));
        const double vA = vc / db, vB = vc / da;
        const double dMin = vc / vB, dMax = vc / vA;
        double lo, hi;
        if (!compressibilityRange(iso, dMax, dMax, lo, hi)) continue;
        const double threshold = 15.9 * 0.5 * (hi - lo);  // e(dMax) is half the point range's width
        PressureEnclosure pe;
        pressureEnclosureAt(iso, 100, pe);
        double least = INFINITY;
        for (int j = 0; j <= 201; ++j)
            least = std::min(least, evaluatedSlopeSum(tt, j == 201 ? dMax : dMin + (dMax - dMin) * j / 200.0));
        if (!pressureMonotoneOn(pe, vA, vB)) {
            refusedAcrossDip += !(least > 0);
            continue;
        }
        ++certified;
        ASSERT_GT(least, threshold) << "T " << T << " delta [" << dMin << ", " << dMax << "]";
    }
    EXPECT_GT(certified, 1000);
    EXPECT_GT(refusedAcrossDip, 50);
}

// s + Z of the form with the isotherm's stored coefficients and the true
// exponential, in long double: the function the Taylor model bounds.
long double storedFormSlopeSum(const IsothermBounds& iso, long double delta) {
    const long double d2 = delta * delta;
    long double p = 0, q = 0;
    for (int j = 8; j >= 1; --j) p = (p + iso.Bs[j]) * delta;
    for (int m = 7; m >= 1; --m) q = (q + iso.Hs[m]) * d2;
    return 1 + p + std::exp(-static_cast<long double>(seriesCoefficients().gamma) * d2) * q;
}

// The lower bound of one piece, by the Taylor model of either order, lies
// below s + Z, the solver's evaluation and the stored form's, at both ends
// and at 400 densities between, on pieces from 1e-5 to 4 wide: across the
// flat stretch above and below the critical temperature, over the
// spinodals, and in the dense liquid. The widest pieces are where the
// series beyond the formed orders matters, the more so at the low order.
TEST(IsothermEnclosure, SlopeSumLowerBoundHoldsOnEveryPiece) {
    Sampler s;
    const double TcR = g_modelState.TcR;
    long pieces = 0, positive = 0, positiveLow = 0;
    for (int k = 0; k < 3000; ++k) {
        const double pick = s.uniform(0, 1);
        const double Tr = pick < 0.4 ? s.uniform(0.999, 1.01) : pick < 0.7 ? s.uniform(1.0, 1.3) : s.uniform(0.6, 1.0);
        TemperatureTerms tt;
        temperatureTermsOf(Tr, tt);
        IsothermBounds iso;
        isothermBoundsAt(Tr * TcR - 459.67, tt, iso);
        const double centre = s.uniform(0, 1) < 0.5 ? s.uniform(0.5, 1.5) : s.uniform(0.01, 3.9);
        const double half = s.logUniform(5e-6, 2.0);
        const double da = std::max(1e-12, centre - half), db = std::min(4.0, centre + half);
        const double bound = slopeSumLowerBound(iso, da, db);
        const double low = slopeSumLowerBound(iso, da, db, kLowTaylorOrder);
        ASSERT_TRUE(bound == bound && low == low) << "Tr " << Tr << " [" << da << ", " << db << "]";
        for (int j = 0; j <= 401; ++j) {
            const double delta = j == 401 ? db : da + (db - da) * j / 400.0;
            ASSERT_LE(bound, evaluatedSlopeSum(tt, delta)) << "Tr " << Tr << " [" << da << ", " << db << "] at " << delta;
            ASSERT_LE(low, evaluatedSlopeSum(tt, delta))
                << "order " << kLowTaylorOrder << " Tr " << Tr << " [" << da << ", " << db << "] at " << delta;
            ASSERT_LE(bound, storedFormSlopeSum(iso, delta)) << "Tr " << Tr << " [" << da << ", " << db << "] at " << delta;
            ASSERT_LE(low, storedFormSlopeSum(iso, delta))
                << "order " << kLowTaylorOrder << " Tr " << Tr << " [" << da << ", " << db << "] at " << delta;
        }
        ++pieces;
        positive += bound > 0;
        positiveLow += low > 0;
    }
    // The bounds decide signs, not only lie below.
    EXPECT_GT(positive, pieces / 3);
    EXPECT_GT(positiveLow, pieces / 4);
    std::printf("positive bounds: order %d %ld, order %d %ld of %ld pieces\n", kTaylorOrder, positive,
                kLowTaylorOrder, positiveLow, pieces);
}

// The pieces the saturated states' enclosures certify monotone (all of
// [fl(vc / vB), fl(vc / vA)] of solveEnclosureOf, as pressureMonotoneOn
// takes them), from the triple point to within a hundredth of a degree of
// the critical temperature: the low order's bound lies below the
// evaluated s + Z at both ends and at 2,000 densities between; more than
// 10 F below the critical point it keeps 95% of the full order's bound,
// so it decides the piece in its place (the two differ by the terms of
// order 4 to 6, which the low order bounds by the majorant). Closer, the
// liquid's low-order bound falls away, and the full order decides.
TEST(IsothermEnclosure, LowOrderBoundHoldsOnTheSaturatedStatesPieces) {
    ensureModel();
    const double Tt = g_fluidData.Tt, Tc = g_fluidData.Tc;
    const double TcR = g_modelState.TcR;
    int near = 0, decided = 0, fallback = 0;
    for (int k = 0; k <= 400; ++k) {
        const double T = k < 300 ? Tt + (Tc - 1 - Tt) * k / 299.0 : Tc - std::pow(10.0, -2.0 + 2.0 * (400 - k) / 100.0);
        const IsothermBounds iso = isothermBoundsOf(T);
        TemperatureTerms tt;
        temperatureTermsOf((T + 459.67) / TcR, tt);
        for (bool liquid : {true, false}) {
            const SolveEnclosure e = solveEnclosureOf(iso, saturatedRowOf(T, calcPsat(T), liquid));
            if (!e.usable) continue;
            const double da = g_fluidData.vc / e.vB, db = g_fluidData.vc / e.vA;
            const double low = slopeSumLowerBound(iso, da, db, kLowTaylorOrder);
            const double full = slopeSumLowerBound(iso, da, db);
            for (int j = 0; j <= 2001; ++j) {
                const double delta = j == 2001 ? db : da + (db - da) * j / 2000.0;
                ASSERT_LE(low, evaluatedSlopeSum(tt, delta)) << "T " << T << " liquid " << liquid << " at " << delta;
            }
            if (T > Tc - 10) {
                ++near;
                fallback += low <= 0 && full > 0;
                continue;
            }
            ASSERT_GT(low, full * 0.95) << "T " << T << " liquid " << liquid;
            ++decided;
        }
    }
    EXPECT_GT(decided, 550);
    EXPECT_GT(near, 100);
    std::printf("%d pieces within 10 F of Tc, %d of them left to the full order\n", near, fallback);
}

// What the bound is for: close to the critical temperature s + Z stays a
// few thousandths above zero across the critical density, and a piece 0.2
// wide there keeps most of that margin (the curvature bounded by the
// coefficients' magnitudes allowed pieces of 0.002); likewise on wide
// pieces above the critical point and in the dense liquid.
TEST(IsothermEnclosure, SlopeSumLowerBoundKeepsMostOfTheMargin) {
    const double TcR = g_modelState.TcR;
    struct Case {
        double Tr, da, db;
        double least;  // the least s + Z of the stored form on [da, db]
    };
    const Case cases[] = {
        {1.0015, 0.9, 1.1, 4.24e-3}, {1.0015, 0.6, 0.8, 1.45e-2}, {1.01, 0.9, 1.1, 2.78e-2}, {1.1, 0.6, 1.0, 0.264},
        {1.3, 1.0, 1.5, 0.992},      {0.7, 2.8, 3.0, 49.4},       {0.9, 2.0, 2.2, 2.78},
    };
    for (const Case& c : cases) {
        TemperatureTerms tt;
        temperatureTermsOf(c.Tr, tt);
        IsothermBounds iso;
        isothermBoundsAt(c.Tr * TcR - 459.67, tt, iso);
        const double bound = slopeSumLowerBound(iso, c.da, c.db);
        EXPECT_LT(bound, c.least * 1.005) << "Tr " << c.Tr << " [" << c.da << ", " << c.db << "]";
        EXPECT_GT(bound, 0.5 * c.least) << "Tr " << c.Tr << " [" << c.da << ", " << c.db << "]";
    }
}

// An exact step after an open per-step bound reads the E that the bound
// formed (solvers/volume.cpp): where the bound took the library's exp (not
// its Taylor form), that E has the bits of the exact evaluation's own, at
// any volume the solver may try, the extremes of the bounds' range included.
TEST(IsothermEnclosure, PerStepBoundsFormTheExactStepsE) {
    Sampler s;
    const double vc = g_fluidData.vc;
    long shared = 0;
    for (int k = 0; k < 20000; ++k) {
        const double T = sampleTemperature(s);
        IsothermBounds iso;
        isotherm(T, iso);
        const double pick = s.uniform(0, 1);
        // Below delta 0.03 or so the bound takes E's Taylor form and forms no exp.
        const double delta = pick < 0.1 ? (s.uniform(0, 1) < 0.5 ? 1e-12 : 4.0)
                                        : pick < 0.4 ? s.logUniform(1e-12, 4) : s.uniform(0.05, 4);
        const double v = vc / delta * (pick < 0.1 ? 1 : s.uniform(0.999, 1.001));
        VolumeBounds b;
        volumeBoundsAt(iso, nullptr, v, b);
        refineVolumeBounds(b);
        if (!b.formed || b.expError != 0) continue;
        DensityTerms d;
        TemperatureTerms tt;
        temperatureTermsOf(reducedTemperatureOf(T), tt);
        densityTermsOf(tt, vc / v, d);
        ASSERT_EQ(std::bit_cast<uint64_t>(b.E), std::bit_cast<uint64_t>(d.E)) << "T " << T << " v " << v;
        ++shared;
    }
    EXPECT_GT(shared, 10000);
}

// The per-step bounds at low density, from an isotherm formed without its
// low-density forms (the full form serves there) and after they are formed
// (lowDensityFormsOf): both hold the evaluated Z, and every slope sign they
// settle is the evaluated slope's.
TEST(IsothermEnclosure, PerStepBoundsHoldAtLowDensityWithOrWithoutItsForms) {
    Sampler s;
    const double vc = g_fluidData.vc;
    long settled[2] = {0, 0};
    for (int k = 0; k < 20000; ++k) {
        const double T = sampleTemperature(s);
        TemperatureTerms tt;
        temperatureTermsOf(reducedTemperatureOf(T), tt);
        IsothermBounds iso;
        isothermBoundsAt(T, tt, iso, false);
        if (!iso.usable) continue;
        const double v = vc / s.logUniform(1e-12, kLowDensity);
        const double Z = calcZofTV(T, v);
        const double slope = calcDPDVofTV(T, v);
        for (int formed = 0; formed < 2; ++formed) {
            if (formed) lowDensityFormsOf(iso);
            VolumeBounds b;
            volumeBoundsAt(iso, nullptr, v, b);
            ASSERT_TRUE(b.usable) << "T " << T << " v " << v;
            ASSERT_EQ(b.full, formed == 0) << "T " << T << " v " << v;
            ASSERT_LE(b.Zlo, Z) << "T " << T << " v " << v << " formed " << formed;
            ASSERT_GE(b.Zhi, Z) << "T " << T << " v " << v << " formed " << formed;
            const Decided negative = slopeNegative(b);
            if (negative != Decided::unknown) {
                ASSERT_EQ(negative == Decided::yes, slope < 0) << "T " << T << " v " << v << " formed " << formed;
                ++settled[formed];
            }
        }
    }
    EXPECT_GT(settled[0], 15000);
    EXPECT_GT(settled[1], 15000);
}

// Checks a run's claim at its ends, at interior points and along the
// search's own chain of volumes.
template <class Claim>
void checkRun(const VolumeRun& run, Sampler& s, Claim claim) {
    if (!(run.vMin <= run.vMax)) return;
    claim(run.vMin);
    claim(run.vMax);
    for (int j = 0; j < 6; ++j) claim(std::exp(s.uniform(std::log(run.vMin), std::log(run.vMax))));
    for (double v = run.vMin; v <= run.vMax; v = v / 0.99) claim(v);
}

TEST(IsothermEnclosure, CertifiedRunsHoldAtEveryVolumeTiesIncluded) {
    Sampler s;
    long runs = 0;
    for (int k = 0; k < 1500; ++k) {
        const double T = sampleTemperature(s);
        IsothermBounds iso;
        isotherm(T, iso);
        // A target: any pressure, or the model pressure itself at a volume
        // (a tie at that volume), or one ulp off it.
        double target = s.logUniform(1e-6, 3000);
        const double vStart = s.logUniform(0.009, 1e5);
        const double vTie = vStart * s.logUniform(0.3, 3);
        if (s.uniform(0, 1) < 0.5) {
            target = pressure(T, vTie);
            const double side = s.uniform(0, 1);
            if (side < 0.33) target = std::nextafter(target, INFINITY);
            if (side > 0.67) target = std::nextafter(target, -INFINITY);
            if (!(target > 0)) continue;
        }
        PressureEnclosure pe;
        pressureEnclosureOf(iso, target, vStart, pe);
        const VolumeRun lower = lowerSearchRun(pe, vStart, 0.0081, 0.999);
        const VolumeRun upper = upperSearchRun(pe, vStart, 2e8);
        checkRun(lower, s, [&](double v) {
            EXPECT_GT(target, pressure(T, v)) << "lower run, T " << T << " v " << v;
            EXPECT_LT(calcDPDVofTV(T, v), 0) << "lower run, T " << T << " v " << v;
        });
        checkRun(upper, s, [&](double v) { EXPECT_GT(pressure(T, v), target) << "upper run, T " << T << " v " << v; });
        const double vLo = std::min(vStart, vTie), vHi = std::max(vStart, vTie) * 1.01;
        const FlipEnclosure flip = flipEnclosureOf(pe, vLo, vHi);
        checkRun(flip.toLower, s, [&](double v) {
            EXPECT_FALSE(calcDPDVofTV(T, v) > 0) << "T " << T << " v " << v;
            EXPECT_GT(pressure(T, v), target) << "toLower, T " << T << " v " << v;
        });
        checkRun(flip.toUpper, s, [&](double v) { EXPECT_LE(pressure(T, v), target) << "toUpper, T " << T << " v " << v; });
        runs += (lower.vMin <= lower.vMax) + (upper.vMin <= upper.vMax) + (flip.toLower.vMin <= flip.toLower.vMax) +
                (flip.toUpper.vMin <= flip.toUpper.vMax);
    }
    EXPECT_GT(runs, 500);
}

// The runs of the two searches of a solve on its row, as the solver tries
// them: from the root's side, and from the start where those stop short
// (slopeToo: the lower search also asks for a negative slope).
struct SearchRuns {
    PressureEnclosure pe;
    VolumeRun lower, upper, lowerFromStart, upperFromStart;
};

void searchRunsOf(const IsothermBounds& iso, const SearchRow& row, bool slopeToo, SearchRuns& out) {
    pressureEnclosureOf(iso, row.target, row.vStart, out.pe);
    out.lower = lowerSearchRun(out.pe, row.vStart, row.lowerLimit, row.lowerMultiplier);
    out.upper = upperSearchRun(out.pe, row.vStart, row.upperLimit);
    out.lowerFromStart = out.lower.vMin <= out.lower.vMax && out.lower.vMax < row.vStart
                             ? lowerSearchRunFromStart(out.pe, out.lower, row.vStart, slopeToo)
                             : kNoRun;
    out.upperFromStart = out.upper.vMin <= out.upper.vMax && out.upper.vMin > row.vStart
                             ? upperSearchRunFromStart(out.pe, row.vStart, out.upper.vMin)
                             : kNoRun;
}

// The searches of the volume solver on flat isotherms (above and close to
// the critical temperature, where the start lies far from the root): every
// step the runs take, the root's run and the run from the start, has the
// outcome of the exact step, and together they take nearly all of them.
TEST(IsothermEnclosure, SearchRunsOnFlatIsothermsHoldAtEveryStep) {
    Sampler s;
    ensureModel();
    const FluidData& f = g_fluidData;
    const double TcR = g_modelState.TcR;
    long steps = 0, inRuns = 0;
    for (int k = 0; k < 120; ++k) {
        const double Tr = k % 3 == 0 ? s.uniform(1.0005, 1.01) : s.uniform(1.0, 1.3);
        const double T = Tr * TcR - 459.67;
        const double P = s.logUniform(0.8 * f.Pc, 3 * f.Pc);
        const SearchRow row = searchRowOf(T, P, kStateTP);
        IsothermBounds iso;
        isotherm(T, iso);
        SearchRuns runs;
        searchRunsOf(iso, row, true, runs);
        const VolumeRun &lower = runs.lower, &upper = runs.upper;
        const VolumeRun &lowerFromStart = runs.lowerFromStart, &upperFromStart = runs.upperFromStart;
        // The searches' own chains of volumes, up to the step that ends each.
        for (double v = row.vStart; v > row.lowerLimit; v = v * row.lowerMultiplier) {
            const bool continues = row.target > pressure(T, v);
            ++steps;
            if (runContains(lower, v) || runContains(lowerFromStart, v)) {
                ++inRuns;
                EXPECT_TRUE(continues) << "lower search, T " << T << " P " << P << " v " << v;
                EXPECT_LT(calcDPDVofTV(T, v), 0) << "lower search, T " << T << " P " << P << " v " << v;
            }
            if (!continues) break;
        }
        for (double v = row.vStart; v < row.upperLimit; v = v / 0.99) {
            const bool continues = pressure(T, v) > row.target;
            ++steps;
            if (runContains(upper, v) || runContains(upperFromStart, v)) {
                ++inRuns;
                EXPECT_TRUE(continues) << "upper search, T " << T << " P " << P << " v " << v;
            }
            if (!continues) break;
        }
    }
    EXPECT_GT(steps, 20000);
    // All but the last few steps next to each root.
    EXPECT_GT(inRuns, steps * 95 / 100) << inRuns << " of " << steps;
}

// Isotherms above 1300 F with their loop at large volumes (the first at
// 1357 F): the pressure against a target on a piece of densities, certified
// without monotonicity, holds at every volume whose computed delta lies in
// the piece, on pieces that end at a tie (the target the model pressure at
// a volume, or one ulp off it) and across the loop's turning points.
TEST(IsothermEnclosure, PressureSideOnPiecesOfLoopedIsothermsHoldsAtEveryVolume) {
    Sampler s;
    ensureModel();
    const double vc = g_fluidData.vc;
    long claims[2] = {0, 0};
    for (double T : {1360.0, 1400.0, 1450.0, 1500.0, 1528.0}) {
        IsothermBounds iso;
        isotherm(T, iso);
        for (int k = 0; k < 60; ++k) {
            // A volume in the loop's range (delta 0.03 to 0.9), and a target:
            // any pressure from 100 to 2000 psia, or a tie at that volume.
            const double vTie = vc / s.logUniform(0.03, 0.9);
            const double dTie = vc / vTie;
            double target = s.logUniform(100, 2000);
            if (k % 2 == 1) {
                target = pressure(T, vTie);
                if (k % 3 == 1) target = std::nextafter(target, INFINITY);
                if (k % 3 == 2) target = std::nextafter(target, -INFINITY);
            }
            PressureEnclosure pe;
            pressureEnclosureAt(iso, target, pe);
            for (int j = 0; j < 20; ++j) {
                // Pieces 1e-5 to 0.5 wide (relative), one end at the tie's delta
                // or anywhere.
                const double w = s.logUniform(1e-5, 0.5);
                const double from = j % 2 == 0 ? dTie : s.logUniform(0.03, 0.9);
                const bool up = s.uniform(0, 1) < 0.5;
                const double da = up ? from : from * (1 - w);
                const double db = up ? from * (1 + w) : from;
                for (bool above : {false, true}) {
                    if (!pressureSideOnPiece(pe, da, db, above)) continue;
                    ++claims[above];
                    auto check = [&](double v) {
                        const double d = vc / v;
                        if (!(d >= da && d <= db)) return;
                        const double p = pressure(T, v);
                        if (above) {
                            ASSERT_GT(p, target) << "T " << T << " v " << v << " piece " << da << " " << db;
                        } else {
                            ASSERT_LT(p, target) << "T " << T << " v " << v << " piece " << da << " " << db;
                        }
                    };
                    check(vTie);
                    for (double v : {vc / da, vc / db}) {
                        check(v);
                        check(std::nextafter(v, 0.0));
                        check(std::nextafter(v, INFINITY));
                    }
                    for (int i = 0; i < 200; ++i) check(vc / (da + (db - da) * (i + 0.5) / 200));
                }
            }
        }
    }
    // Both statements are made, many times, on these isotherms.
    EXPECT_GT(claims[0], 500);
    EXPECT_GT(claims[1], 500);
}

// The volume solver's searches and bisection on the looped isotherms, with
// the runs it takes there (the root's runs, the runs from the start grown
// past the loop by the pressure's side of the target, the bisection's flip
// enclosure and the lower search's runs): every step they settle has the
// outcome of the exact step, and they settle nearly all of them.
TEST(IsothermEnclosure, SearchRunsOnLoopedIsothermsHoldAtEveryStep) {
    Sampler s;
    ensureModel();
    long steps = 0, inRuns = 0, midpoints = 0;
    for (int k = 0; k < 80; ++k) {
        const double T = s.uniform(1360, g_modelState.Tmax);
        const double P = s.logUniform(50, 3000);
        const SearchRow row = searchRowOf(T, P, kStateTP);
        IsothermBounds iso;
        isotherm(T, iso);
        SearchRuns runs;
        searchRunsOf(iso, row, false, runs);
        const PressureEnclosure& pe = runs.pe;
        const VolumeRun &lower = runs.lower, &upper = runs.upper;
        const VolumeRun &lowerFromStart = runs.lowerFromStart, &upperFromStart = runs.upperFromStart;
        auto inLower = [&](double v) { return runContains(lower, v) || runContains(lowerFromStart, v); };
        auto inUpper = [&](double v) { return runContains(upper, v) || runContains(upperFromStart, v); };
        double vLo = row.vStart;
        for (;;) {
            const bool continues = row.target > pressure(T, vLo);
            ++steps;
            if (inLower(vLo)) {
                ++inRuns;
                ASSERT_TRUE(continues) << "lower search, T " << T << " P " << P << " v " << vLo;
            }
            // The other search's runs stop this one.
            if (inUpper(vLo)) {
                ASSERT_FALSE(continues) << "lower search, T " << T << " P " << P << " v " << vLo;
            }
            if (!continues) break;
            vLo = vLo * row.lowerMultiplier;
            if (!(vLo > row.lowerLimit)) break;
        }
        double vHi = row.vStart;
        for (;;) {
            const bool continues = pressure(T, vHi) > row.target;
            ++steps;
            if (inUpper(vHi)) {
                ++inRuns;
                ASSERT_TRUE(continues) << "upper search, T " << T << " P " << P << " v " << vHi;
            }
            if (inLower(vHi)) {
                ASSERT_FALSE(continues) << "upper search, T " << T << " P " << P << " v " << vHi;
            }
            if (!continues) break;
            vHi = vHi / 0.99;
            if (!(row.upperLimit > vHi)) break;
        }
        const FlipEnclosure flip = flipEnclosureOf(pe, vLo, vHi);
        for (int step = 0; step < 32; ++step) {
            const double v = std::sqrt(vHi * vLo);
            const bool toLower = !(calcDPDVofTV(T, v) > 0) && pressure(T, v) > row.target;
            ++midpoints;
            if (runContains(flip.toLower, v)) {
                ASSERT_TRUE(toLower) << "T " << T << " P " << P << " v " << v;
            }
            if (runContains(flip.toUpper, v) || inLower(v)) {
                ASSERT_FALSE(toLower) << "T " << T << " P " << P << " v " << v;
            }
            if (toLower)
                vLo = v;
            else
                vHi = v;
        }
    }
    EXPECT_GT(steps, 40000);
    // All but the last few steps next to each root.
    EXPECT_GT(inRuns, steps * 98 / 100) << inRuns << " of " << steps;
}

// The two ends' statements formed side by side decide as each does alone,
// on sets a and b apart by 1e-13 to 1e-3 around volumes near the root of
// a target (either side, both, or neither holds) and across the domain's
// edges, where both must refuse.
TEST(IsothermEnclosure, BothEndsSideBySideDecideAsEachAlone) {
    Sampler s;
    ensureModel();
    const double vc = g_fluidData.vc;
    int both = 0, one = 0, neither = 0;
    for (int k = 0; k < 4000; ++k) {
        const double T = sampleTemperature(s);
        const IsothermBounds iso = isothermBoundsOf(T);
        const double root = vc / s.uniform(0.1, 3.5);
        const double target = pressure(T, root * (1 + s.uniform(-1e-9, 1e-9)));
        PressureEnclosure pe;
        pressureEnclosureAt(iso, target, pe);
        const double w = s.logUniform(1e-13, 1e-3);
        const double a = root * (1 - w), b = root * (1 + w);
        const double vA = k % 50 == 0 ? vc / 5 : a * s.uniform(0.9, 1.0);
        const double vB = k % 50 == 1 ? vc / 1e-13 : b * s.uniform(1.0, 1.1);
        const bool above = pressureAboveAtEnd(pe, vA, a), below = pressureBelowAtEnd(pe, b, vB);
        ASSERT_EQ(pressureAboveAndBelowAtEnds(pe, vA, a, b, vB), above && below)
            << "T " << T << " root " << root << " w " << w;
        (above && below ? both : above || below ? one : neither) += 1;
    }
    EXPECT_GT(both, 400);
    EXPECT_GT(one, 400);
    EXPECT_GT(neither, 40);
}

TEST(IsothermEnclosure, NoRunWhereTheDerivationDoesNotReach) {
    IsothermBounds iso;
    isotherm(100, iso);
    PressureEnclosure pe;
    for (double target : {double(NAN), double(INFINITY), 0.0, -1.0}) {
        pressureEnclosureOf(iso, target, 1.0, pe);
        EXPECT_FALSE(pe.usable) << target;
        EXPECT_GT(lowerSearchRun(pe, 1.0, 0.01, 0.999).vMin, lowerSearchRun(pe, 1.0, 0.01, 0.999).vMax);
        EXPECT_GT(upperSearchRun(pe, 1.0, 1e4).vMin, upperSearchRun(pe, 1.0, 1e4).vMax);
    }
    // Beyond Tr = 4 the bounds are not formed at all.
    IsothermBounds hot;
    isotherm(4.5 * (g_fluidData.Tc + 459.67), hot);
    pressureEnclosureOf(hot, 100, 1.0, pe);
    EXPECT_FALSE(pe.usable);
    // Densities above 4: the interval forms refuse.
    double lo, hi;
    EXPECT_FALSE(compressibilityRange(iso, 3.9, 4.1, lo, hi));
    EXPECT_FALSE(slopeSumAboveOn(iso, 3.9, 4.1, 1e-250, 16));
}

TEST(TsatEnclosure, HoldsAtEveryTemperatureOfItsRangesTiesIncluded) {
    Sampler s;
    ensureModel();
    const FluidData& f = g_fluidData;
    long decided = 0;
    for (int k = 0; k < 2000; ++k) {
        double P = s.logUniform(f.Pt * 1.0001, f.Pc * 0.9999);
        const double pick = s.uniform(0, 1);
        if (pick < 0.6) {  // exactly a value calcPsat takes, or one ulp off
            P = calcPsat(s.uniform(f.Tt, f.Tc));
            if (pick < 0.2) P = std::nextafter(P, INFINITY);
            if (pick > 0.4) P = std::nextafter(P, -INFINITY);
            if (!(P > f.Pt && P < f.Pc)) continue;
        }
        const TsatEnclosure e = tsatEnclosureOf(std::log(P / f.Pc));
        decided += e.aboveUpTo > f.Tt && e.notAboveFrom < f.Tc;
        auto check = [&](double T) {
            const Decided d = tsatStepOf(e, T);
            if (d == Decided::yes) {
                EXPECT_GT(P, calcPsat(T)) << "P " << P << " T " << T;
            }
            if (d == Decided::no) {
                EXPECT_FALSE(P > calcPsat(T)) << "P " << P << " T " << T;
            }
        };
        for (double T : {e.aboveUpTo, std::nextafter(e.aboveUpTo, -INFINITY), e.notAboveFrom,
                         std::nextafter(e.notAboveFrom, INFINITY), f.Tt, f.Tc})
            if (T >= f.Tt && T <= f.Tc) check(T);
        for (int j = 0; j < 20; ++j) check(s.uniform(f.Tt, f.Tc));
        // calcTsat's own midpoints
        double lo = f.Tt, hi = f.Tc;
        for (int step = 0; step < 32; ++step) {
            const double mid = (hi + lo) * 0.5;
            check(mid);
            if (P > calcPsat(mid))
                lo = mid;
            else
                hi = mid;
        }
    }
    EXPECT_GT(decided, 1800);
}

}  // namespace
