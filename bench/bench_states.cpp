/*
 * Builds the fixed state sets that the benchmarks and counts run over, each once on first use and
 * then kept in a function-local static. Most sets draw candidates from a seeded pseudo-random
 * sequence through makeSet, keeping those that pass the set's test. The (P, H) and (P, S) sets are
 * derived from (T, P) or (P, quality) sets through the worksheet functions themselves. The
 * engineering sets are drawn in kelvin and megapascals and converted to Fahrenheit and psia.
 */
#include "bench_states.h"

#include <cmath>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "solvers/saturation.h"
#include "worksheet/functions.h"

namespace {

// A fixed pseudo-random sequence: the same states in every build and run.
struct Sequence {
    // The whole state: the seed given at construction, advanced on every draw.
    unsigned long long x;
    double next() {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 53 bits and scales them into [0, 1): 0 is possible, 1 is not.
        return static_cast<double>(x >> 11) / 9007199254740992.0;
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * next(); }
    // Uniform in the logarithm, so each decade gets an equal share: over 1 .. 1000, half the draws
    // fall below about 31.6. lo and hi must be positive.
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
};

const ModelState& model() {
    // The generators that read g_modelState call this first, so the model is initialised before
    // any of its fields is read.
    calcPsat(77);  // initialises the model
    return g_modelState;
}

template <typename Make>
std::vector<BenchState> makeSet(unsigned long long seed, Make make, int count = kStatesPerSet) {
    Sequence s{seed};
    std::vector<BenchState> states;
    while (static_cast<int>(states.size()) < count) {
        BenchState st;
        if (make(s, st)) states.push_back(st);
    }
    return states;
}

bool saturationTemperature(Sequence& s, BenchState& st) {
    st = {s.uniform(g_fluidData.Tt, g_fluidData.Tc), 0};
    // uniform can return exactly Tt, which the strict test rejects, so every kept temperature lies
    // strictly between Tt and Tc.
    return st.a > g_fluidData.Tt && st.a < g_fluidData.Tc;
}

bool saturationPressure(Sequence& s, BenchState& st) {
    st = {s.logUniform(g_fluidData.Pt, g_fluidData.Pc), 0};
    return st.a > g_fluidData.Pt && st.a < g_fluidData.Pc;
}

}  // namespace

const std::vector<BenchState>& saturationTemperatures() {
    static const std::vector<BenchState> set = makeSet(1, saturationTemperature);
    return set;
}

const std::vector<BenchState>& saturationPressures() {
    static const std::vector<BenchState> set = makeSet(2, saturationPressure);
    return set;
}

const std::vector<BenchState>& distinctSaturationTemperatures() {
    static const std::vector<BenchState> set = makeSet(21, saturationTemperature, kDistinctStates);
    return set;
}

const std::vector<BenchState>& distinctSaturationPressures() {
    static const std::vector<BenchState> set = makeSet(22, saturationPressure, kDistinctStates);
    return set;
}

const std::vector<BenchState>& temperatureVolumeStates() {
    static const std::vector<BenchState> set = makeSet(3, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        // Here b is a specific volume, drawn log-uniformly over the model's volume range; every
        // draw is kept.
        st = {s.uniform(m.Tmin, m.Tmax), s.logUniform(m.vmin, m.vmax)};
        return true;
    });
    return set;
}

const std::vector<BenchState>& temperaturePressureStates() {
    static const std::vector<BenchState> set = makeSet(4, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        st = {s.uniform(m.Tmin, m.Tmax), s.logUniform(m.Pmin, m.Pmax)};
        return true;
    });
    return set;
}

const std::vector<BenchState>& pressureEnthalpyStates() {
    static const std::vector<BenchState> set = makeSet(5, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        st = {s.logUniform(m.Pmin, m.Pmax), s.uniform(m.Hmin, m.Hmax)};
        return true;
    });
    return set;
}

const std::vector<BenchState>& pressureEntropyStates() {
    static const std::vector<BenchState> set = makeSet(6, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        st = {s.logUniform(m.Pmin, m.Pmax), s.uniform(m.Smin, m.Smax)};
        return true;
    });
    return set;
}

const std::vector<BenchState>& liquidStates() {
    static const std::vector<BenchState> set = makeSet(7, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        double T = s.uniform(m.Tmin, g_fluidData.Tc);
        st = {T, s.logUniform(g_fluidData.Pt, m.Pmax)};
        // Kept only above the saturation pressure at T, so every state is compressed liquid; draws
        // at or below it are discarded and redrawn.
        return T < g_fluidData.Tc && st.b > calcPsat(T);
    });
    return set;
}

const std::vector<BenchState>& vapourStates() {
    static const std::vector<BenchState> set = makeSet(8, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        double T = s.uniform(m.Tmin, g_fluidData.Tc);
        st = {T, s.logUniform(m.Pmin, g_fluidData.Pc)};
        // The negated test keeps pressures at or below the saturation pressure, the exact
        // complement of the liquid set's test.
        return T < g_fluidData.Tc && !(st.b > calcPsat(T));
    });
    return set;
}

const std::vector<BenchState>& supercriticalStates() {
    static const std::vector<BenchState> set = makeSet(9, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        // Supercritical in temperature only: the pressure spans the model's whole range, below Pc
        // too.
        st = {s.uniform(g_fluidData.Tc, m.Tmax), s.logUniform(m.Pmin, m.Pmax)};
        return st.a >= g_fluidData.Tc;
    });
    return set;
}

namespace {

// T (F) and P (psia) of the single-phase set; quality and P of the two-phase set.
struct EngineeringStates {
    std::vector<BenchState> singlePhase;  // (T, P)
    std::vector<BenchState> twoPhase;     // (P, quality)
};

// For example, 300 K gives (300 - 273.15) * 1.8 + 32 = 80.33 F.
double fahrenheitOfKelvin(double K) { return (K - 273.15) * 1.8 + 32; }
double psiaOfMegapascal(double MPa) { return MPa * 145.0377377; }

const EngineeringStates& engineeringStates() {
    static const EngineeringStates set = [] {
        model();
        EngineeringStates e;
        Sequence s{10};
        // Both sets draw from the one sequence seeded 10, single-phase first, so any change to the
        // single-phase test or count shifts every two-phase state too.
        while (e.singlePhase.size() < 100) {
            const double T = fahrenheitOfKelvin(s.uniform(250, 500));
            const double P = psiaOfMegapascal(s.logUniform(0.01, 5));
            // 0.5 K is 0.9 F
            if (P < g_fluidData.Pc && std::fabs(T - calcTsat(P)) < 0.9) continue;
            e.singlePhase.push_back({T, P});
        }
        while (e.twoPhase.size() < 30) e.twoPhase.push_back({psiaOfMegapascal(s.uniform(0.01, 1.7)), s.uniform(0.05, 0.95)});
        return e;
    }();
    return set;
}

// (P, H) or (P, S) of every (T, P) state of a set, H or S from the worksheet.
template <XLOPER* (*property)(double, double, int32_t)>
std::vector<BenchState> pressurePropertyOf(const std::vector<BenchState>& tp) {
    std::vector<BenchState> out;
    // Swaps to (P, property): st.b is the pressure, and the property is taken at (T, P) with unit
    // code 0, so the states keep their order.
    for (const BenchState& st : tp) out.push_back({st.b, property(st.a, st.b, 0)->val.num});
    return out;
}

}  // namespace

const std::vector<BenchState>& singlePhasePressureEnthalpy() {
    static const std::vector<BenchState> set = pressurePropertyOf<HofTP>(engineeringStates().singlePhase);
    return set;
}

const std::vector<BenchState>& singlePhasePressureEntropy() {
    static const std::vector<BenchState> set = pressurePropertyOf<SofTP>(engineeringStates().singlePhase);
    return set;
}

const std::vector<BenchState>& twoPhasePressureEnthalpy() {
    static const std::vector<BenchState> set = [] {
        std::vector<BenchState> out;
        for (const BenchState& st : engineeringStates().twoPhase) {
            const double Ts = Tsat(st.a, 0)->val.num;
            const double hf = Hf(Ts, 0)->val.num;
            const double hg = Hg(Ts, 0)->val.num;
            // Lever rule: a quality of 0.25 gives hf + 0.25 (hg - hf), a quarter of the way from
            // saturated liquid to saturated vapour at Ts.
            out.push_back({st.a, hf + st.b * (hg - hf)});
        }
        return out;
    }();
    return set;
}

const std::vector<BenchState>& twoPhasePressureEntropy() {
    static const std::vector<BenchState> set = [] {
        std::vector<BenchState> out;
        for (const BenchState& st : engineeringStates().twoPhase) {
            const double Ts = Tsat(st.a, 0)->val.num;
            const double sf = Sf(Ts, 0)->val.num;
            const double sg = Sg(Ts, 0)->val.num;
            out.push_back({st.a, sf + st.b * (sg - sf)});
        }
        return out;
    }();
    return set;
}

const std::vector<BenchState>& distinctTwoPhasePressureEntropy() {
    static const std::vector<BenchState> set = [] {
        // This set is not built through engineeringStates or makeSet, so the model is initialised
        // here before Tsat is called. Seed 23 keeps it apart from the 30-state two-phase set.
        model();
        Sequence s{23};
        std::vector<BenchState> out;
        while (static_cast<int>(out.size()) < kDistinctStates) {
            const double P = psiaOfMegapascal(s.uniform(0.01, 1.7));
            const double quality = s.uniform(0.05, 0.95);
            const double Ts = Tsat(P, 0)->val.num;
            const double sf = Sf(Ts, 0)->val.num;
            const double sg = Sg(Ts, 0)->val.num;
            out.push_back({P, sf + quality * (sg - sf)});
        }
        return out;
    }();
    return set;
}

const std::vector<BenchState>& supercriticalTemperaturePressure() {
    static const std::vector<BenchState> set = makeSet(11, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        const double Tc = g_fluidData.Tc, Pc = g_fluidData.Pc;
        // Temperatures reach 1.3 times the absolute critical temperature, converted back to
        // Fahrenheit, and pressures run from Pc to 3 Pc, the same ranges as supercriticalSheet.
        // The strict test drops the lower ends.
        st = {s.uniform(Tc, 1.3 * m.TcR - 459.67), s.logUniform(Pc, 3 * Pc)};
        return st.a > Tc && st.b > Pc;
    });
    return set;
}

const std::vector<BenchState>& nearCriticalTemperaturePressure() {
    static const std::vector<BenchState> set = makeSet(12, [](Sequence& s, BenchState& st) {
        const ModelState& m = model();
        const double Pc = g_fluidData.Pc;
        // Temperatures lie within 5% either side of the absolute critical temperature and
        // pressures within 20% either side of Pc. Every draw is kept, so the set holds both
        // subcritical and supercritical states.
        st = {s.uniform(0.95 * m.TcR, 1.05 * m.TcR) - 459.67, s.uniform(0.8 * Pc, 1.2 * Pc)};
        return true;
    });
    return set;
}

const std::vector<BenchState>& supercriticalPressureEnthalpy() {
    // Each (P, H) comes from the (T, P) state at the same place in the supercritical set.
    static const std::vector<BenchState> set = pressurePropertyOf<HofTP>(supercriticalTemperaturePressure());
    return set;
}

const std::vector<BenchState>& supercriticalPressureEntropy() {
    static const std::vector<BenchState> set = pressurePropertyOf<SofTP>(supercriticalTemperaturePressure());
    return set;
}

const std::vector<BenchState>& nearCriticalPressureEnthalpy() {
    static const std::vector<BenchState> set = pressurePropertyOf<HofTP>(nearCriticalTemperaturePressure());
    return set;
}

const std::vector<BenchState>& nearCriticalPressureEntropy() {
    static const std::vector<BenchState> set = pressurePropertyOf<SofTP>(nearCriticalTemperaturePressure());
    return set;
}
