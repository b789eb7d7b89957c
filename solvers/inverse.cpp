#include "solvers/inverse.h"

#include <limits>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/saturation_band.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

namespace {

// The band test at P below Pc: whether X lies between the property of the
// saturated liquid (Xf) and of the saturated vapour (Xg) at Ts. Where the
// certified decision settles it, the saturated volumes are not solved for
// and Xf, Xg are the model values near them (NaN where not formed), which
// only steer the temperature enclosure; otherwise the pair is formed and
// the test made on its exact values.
struct Band {
    bool inside;
    double Ts;
    double Xf;
    double Xg;
};

// The band test made on the exact saturated states at Ts.
Band exactBandAt(double Ts, double X, IsobarProperty property) {
    Band b = {};
    b.Ts = Ts;
    b.Xf = isobarPropertyOfTV(property, Ts, solveV(Ts, 0, kSaturatedLiquid));
    b.Xg = isobarPropertyOfTV(property, Ts, solveV(Ts, 0, kSaturatedVapour));
    b.inside = b.Xf <= X && X <= b.Xg;
    return b;
}

Band bandAt(double P, double X, IsobarProperty property) {
    const double Ts = calcTsat(P);
    const BandDecision d = saturationBandOf(Ts, X, property);
    if (d.side == BandSide::unknown) return exactBandAt(Ts, X, property);
    Band b = {};
    b.inside = d.side == BandSide::inside;
    b.Ts = Ts;
    b.Xf = d.Xf;
    b.Xg = d.Xg;
    return b;
}

// The volume solveV(T, P, 3) gave at a temperature T, when a step of the
// temperature search formed it.
struct VolumeAt {
    bool formed = false;
    double T = 0;
    double v = 0;
};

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
    double mid = lo;
    for (int step = 0; step < 32; ++step) {
        mid = (lo + hi) * 0.5;
        if (targetAboveProperty(known, mid, [&] { return H > calcHofTP(mid, P); }))
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

namespace {

// calcTofPS, given the band test at P when the caller has made it already
// (null otherwise): it is a function of P and S alone, so the one made by
// calcHofPS serves here unchanged. The volume of the last step executed is
// left in *last when last is not null.
double temperatureOfPS(double P, double S, const Band* known, VolumeAt* last) {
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
    double mid = lo;
    for (int step = 0; step < 32; ++step) {
        mid = (lo + hi) * 0.5;
        const auto exactStep = [&] {
            const double v = solveV(mid, P, kStateTP);
            if (last) *last = {true, mid, v};
            return S > calcSofTV(mid, v);
        };
        if (targetAboveProperty(settled, mid, exactStep))
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

// calcHofTP(T, P) at the temperature the search returned: solveV(T, P, 3)
// is a function of T and P alone, so a volume the search formed at the same
// T is that value.
double enthalpyAtSearchResult(double T, double P, const VolumeAt& last) {
    if (last.formed && last.T == T) return calcHofTV(T, last.v);
    return calcHofTP(T, P);
}

}  // namespace

double calcTofPS(double P, double S) {
    ensureModel();
    return temperatureOfPS(P, S, nullptr, nullptr);
}

double calcHofPS(double P, double S) {
    ensureModel();
    if (P < g_fluidData.Pc) {
        // The band test on the exact saturated states, which the lever rule
        // needs when S lies in the band (a certified decision first would
        // only add to those calls). The vapour first: above it, S is
        // outside the band whatever sf is, and the liquid, the costlier
        // solve, is not needed.
        Band b = {};
        b.Ts = calcTsat(P);
        const double vg = solveV(b.Ts, 0, kSaturatedVapour);
        const double sg = calcSofTV(b.Ts, vg);
        b.Xf = std::numeric_limits<double>::quiet_NaN();
        b.Xg = sg;
        if (!(S > sg)) {
            const double vf = solveV(b.Ts, 0, kSaturatedLiquid);
            const double sf = calcSofTV(b.Ts, vf);
            b.Xf = sf;
            if (S >= sf && S <= sg) {
                // Lever rule with the vapour quality (S - sf) / (sg - sf).
                double hf = calcHofTV(b.Ts, vf);
                double hg = calcHofTV(b.Ts, vg);
                return (hg - hf) * ((S - sf) / (sg - sf)) + hf;
            }
        }
        // The temperature search reuses the band test.
        VolumeAt last;
        const double T = temperatureOfPS(P, S, &b, &last);
        return enthalpyAtSearchResult(T, P, last);
    }
    VolumeAt last;
    const double T = temperatureOfPS(P, S, nullptr, &last);
    return enthalpyAtSearchResult(T, P, last);
}
