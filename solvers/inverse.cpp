#include "solvers/inverse.h"

#include <limits>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

namespace {

// Saturated liquid and vapour at a pressure below Pc.
struct SaturationPair {
    double Ts;
    double vf;
    double vg;
};

SaturationPair saturationPairAt(double P) {
    SaturationPair s;
    s.Ts = calcTsat(P);
    s.vf = solveV(s.Ts, 0, kSaturatedLiquid);
    s.vg = solveV(s.Ts, 0, kSaturatedVapour);
    return s;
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
        const SaturationPair s = saturationPairAt(P);
        double hf = calcHofTV(s.Ts, s.vf);
        double hg = calcHofTV(s.Ts, s.vg);
        if (hf <= H && H <= hg) return s.Ts;
        Ts = s.Ts;
        hfBand = hf;
        hgBand = hg;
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

// The saturation pair with the entropies of its two states.
struct SaturationEntropies {
    SaturationPair pair;
    double sf;
    double sg;
};

SaturationEntropies saturationEntropiesAt(double P) {
    SaturationEntropies e;
    e.pair = saturationPairAt(P);
    e.sf = calcSofTV(e.pair.Ts, e.pair.vf);
    e.sg = calcSofTV(e.pair.Ts, e.pair.vg);
    return e;
}

// calcTofPS, given the saturation pair and its entropies at P when the
// caller has formed them already (null otherwise): they are functions of P
// alone, so those formed by calcHofPS serve here unchanged. The volume of
// the last step executed is left in *last when last is not null.
double temperatureOfPS(double P, double S, const SaturationEntropies* known, VolumeAt* last) {
    const ModelState& m = g_modelState;
    if (P > m.Pmax) return m.Tmin;
    if (S < m.Smin) return m.Tmin;
    if (P < m.Pmin) return m.Tmax;
    if (S > m.Smax) return m.Tmax;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double Ts = nan, sfBand = nan, sgBand = nan;
    if (P < g_fluidData.Pc) {
        const SaturationEntropies e = known ? *known : saturationEntropiesAt(P);
        if (e.sf <= S && S <= e.sg) return e.pair.Ts;
        Ts = e.pair.Ts;
        sfBand = e.sf;
        sgBand = e.sg;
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
        // Formed once: the temperature search below reuses it.
        const SaturationEntropies e = saturationEntropiesAt(P);
        const SaturationPair& s = e.pair;
        const double sf = e.sf;
        const double sg = e.sg;
        if (S >= sf && S <= sg) {
            // Lever rule with the vapour quality (S - sf) / (sg - sf).
            double hf = calcHofTV(s.Ts, s.vf);
            double hg = calcHofTV(s.Ts, s.vg);
            return (hg - hf) * ((S - sf) / (sg - sf)) + hf;
        }
        VolumeAt last;
        const double T = temperatureOfPS(P, S, &e, &last);
        return enthalpyAtSearchResult(T, P, last);
    }
    VolumeAt last;
    const double T = temperatureOfPS(P, S, nullptr, &last);
    return enthalpyAtSearchResult(T, P, last);
}
