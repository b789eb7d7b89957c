#include "solvers/inverse.h"

#include <limits>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/saturation_band.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/saturated_states.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

namespace {

// The band test at P below Pc: whether X lies between the property of the
// saturated liquid (Xf) and of the saturated vapour (Xg) at Ts. Where the
// certified decision settles it, the saturated volumes are not solved for
// and Xf, Xg are the model values near them, which only steer the
// temperature enclosure; otherwise the test is made on the exact states.
// Xf, vf and vg are NaN where not formed.
struct Band {
    bool inside;
    double Ts;
    double Xf;
    double Xg;
    double vf;
    double vg;
};

// The band test made on the exact saturated states at Ts. The vapour
// first: above it X is outside the band whatever Xf is, and the liquid,
// the costlier solve, is not needed.
// Both saturated solves read the saturation pressure and isotherm formed
// once in sat; the property at each is formed from what its solve left in
// f and g (the same bits as isobarPropertyOfTV there).
double propertyOfSolved(IsobarProperty property, double T, double v, const TemperatureTerms& tt,
                        const SolvedTerms& last) {
    return property == IsobarProperty::enthalpy ? enthalpyOfSolved(T, v, tt, last) : entropyOfSolved(T, v, tt, last);
}

// leverRule: the caller reads the enthalpy at both states too, so a state
// whose solve decided its last step is formed once for both properties.
Band exactBandAt(SaturationIsotherm& sat, double X, IsobarProperty property, SolvedTerms& f, SolvedTerms& g,
                 bool leverRule = false) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double Ts = sat.iso.T;
    Band b = {false, Ts, nan, nan, nan, nan};
    b.vg = saturatedVolumeOn(sat, false, g);
    if (leverRule) formSolvedTermsAt(b.vg, sat.iso.tt, g);
    b.Xg = propertyOfSolved(property, Ts, b.vg, sat.iso.tt, g);
    if (!(X > b.Xg)) {
        b.vf = saturatedVolumeOn(sat, true, f);
        if (leverRule) formSolvedTermsAt(b.vf, sat.iso.tt, f);
        b.Xf = propertyOfSolved(property, Ts, b.vf, sat.iso.tt, f);
    }
    b.inside = b.Xf <= X && X <= b.Xg;
    return b;
}

// The certified decision and, where it leaves the band open, the exact
// test read the same saturation pressure and isotherm.
Band bandAt(double P, double X, IsobarProperty property) {
    const double Ts = calcTsat(P);
    SaturationIsotherm sat;
    saturationIsothermAt(Ts, sat);
    const BandDecision d = saturationBandOf(sat, X, property);
    if (d.side == BandSide::unknown) {
        SolvedTerms f, g;
        return exactBandAt(sat, X, property, f, g);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {d.side == BandSide::inside, Ts, d.Xf, d.Xg, nan, nan};
}

}  // namespace

double calcHofTP(double T, double P) {
    double v = solveV(T, P, kStateTP);
    return calcHofTV(T, v);
}

double calcTofPH(double P, double H) {
    ensureModel();
    const ModelState& m = g_modelState;
    if (P > m.Pmax) return m.Tmin;
    if (H < m.Hmin) return m.Tmin;
    if (P < m.Pmin) return m.Tmax;
    if (H > m.Hmax) return m.Tmax;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double Ts = nan, hfBand = nan, hgBand = nan;
    if (P < g_fluidData.Pc) {
        const Band b = bandAt(P, H, IsobarProperty::enthalpy);
        if (b.inside) return b.Ts;
        Ts = b.Ts;
        hfBand = b.Xf;
        hgBand = b.Xg;
    }
    // Steps whose outcome the enclosure settles take it without a solve.
    TargetTemperatureEnclosure known = encloseTargetTemperature(P, H, IsobarProperty::enthalpy, Ts, hfBand, hgBand);
    double lo = m.Tmin;
    double hi = m.Tmax;
    // The 32nd midpoint is the answer whatever its comparison says: only the
    // first 31 steps compare.
    for (int step = 0; step < 31; ++step) {
        const double mid = (lo + hi) * 0.5;
        if (targetAboveProperty(known, mid, [&] { return H > calcHofTP(mid, P); }))
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) * 0.5;
}

namespace {

// calcTofPS, given the band test at P when the caller has made it already
// (null otherwise): it is a function of P and S alone, so the one made by
// calcHofPS serves here unchanged.
double temperatureOfPS(double P, double S, const Band* known) {
    const ModelState& m = g_modelState;
    if (P > m.Pmax) return m.Tmin;
    if (S < m.Smin) return m.Tmin;
    if (P < m.Pmin) return m.Tmax;
    if (S > m.Smax) return m.Tmax;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double Ts = nan, sfBand = nan, sgBand = nan;
    if (P < g_fluidData.Pc) {
        const Band b = known ? *known : bandAt(P, S, IsobarProperty::entropy);
        if (b.inside) return b.Ts;
        Ts = b.Ts;
        sfBand = b.Xf;
        sgBand = b.Xg;
    }
    // Steps whose outcome the enclosure settles take it without a solve.
    TargetTemperatureEnclosure settled = encloseTargetTemperature(P, S, IsobarProperty::entropy, Ts, sfBand, sgBand);
    double lo = m.Tmin;
    double hi = m.Tmax;
    // The 32nd midpoint is the answer whatever its comparison says: only the
    // first 31 steps compare.
    for (int step = 0; step < 31; ++step) {
        const double mid = (lo + hi) * 0.5;
        if (targetAboveProperty(settled, mid, [&] { return S > calcSofTV(mid, solveV(mid, P, kStateTP)); }))
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) * 0.5;
}

}  // namespace

double calcTofPS(double P, double S) {
    ensureModel();
    return temperatureOfPS(P, S, nullptr);
}

double calcHofPS(double P, double S) {
    ensureModel();
    if (P < g_fluidData.Pc) {
        // The band test on the exact saturated states, which the lever rule
        // needs when S lies in the band (a certified decision first would
        // only add to those calls); the temperature search reuses it.
        SaturationIsotherm sat;
        saturationIsothermAt(calcTsat(P), sat);
        SolvedTerms f, g;
        const Band b = exactBandAt(sat, S, IsobarProperty::entropy, f, g, true);
        if (b.inside) {
            // Lever rule with the vapour quality (S - sf) / (sg - sf).
            const double sf = b.Xf;
            const double sg = b.Xg;
            // sf and sg are calcSofTV's at those states: H from them.
            double hf = enthalpyOfSolvedWithEntropy(b.Ts, b.vf, sat.iso.tt, f, sf);
            double hg = enthalpyOfSolvedWithEntropy(b.Ts, b.vg, sat.iso.tt, g, sg);
            return (hg - hf) * ((S - sf) / (sg - sf)) + hf;
        }
        return calcHofTP(temperatureOfPS(P, S, &b), P);
    }
    return calcHofTP(temperatureOfPS(P, S, nullptr), P);
}
