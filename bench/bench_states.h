// Fixed sets of states over the domain of each function, in internal units
// (unit code 0), so that a benchmark cycles through many different states
// instead of repeating one.
#pragma once

#include <vector>

struct BenchState {
    double a;  // first state argument: T, Ts, Ps or P
    double b;  // second state argument: V, P, H or S (unused by one-argument functions)
};

constexpr int kStatesPerSet = 128;
// The sets of distinct states: too many for the processor to learn the
// outcomes of their branches from one pass to the next, as it learns those
// of a set of 128 called over and over.
constexpr int kDistinctStates = 8192;

// Temperatures on the saturation line, strictly between Tt and Tc.
const std::vector<BenchState>& saturationTemperatures();
// Saturation pressures, strictly between Pt and Pc.
const std::vector<BenchState>& saturationPressures();
// The same, kDistinctStates of each.
const std::vector<BenchState>& distinctSaturationTemperatures();
const std::vector<BenchState>& distinctSaturationPressures();
// (T, v) over Tmin..Tmax and vmin..vmax (volumes spread logarithmically).
const std::vector<BenchState>& temperatureVolumeStates();
// (T, P) over Tmin..Tmax and Pmin..Pmax (pressures spread logarithmically).
const std::vector<BenchState>& temperaturePressureStates();
// (P, H) over Pmin..Pmax and Hmin..Hmax.
const std::vector<BenchState>& pressureEnthalpyStates();
// (P, S) over Pmin..Pmax and Smin..Smax.
const std::vector<BenchState>& pressureEntropyStates();

// (T, P) of one branch of the volume solver: T below Tc and P above the
// saturation pressure (liquid), below it (vapour), or T above Tc.
const std::vector<BenchState>& liquidStates();
const std::vector<BenchState>& vapourStates();
const std::vector<BenchState>& supercriticalStates();

// Classes of (T, P) states for the functions of temperature and pressure,
// and through them for the inverse functions:
//  - above the critical point: T from Tc to 1.3 Tc (absolute), P
//    log-uniform from Pc to 3 Pc, where cycles of this fluid run;
//  - near it: T from 0.95 to 1.05 Tc (absolute), P from 0.8 to 1.2 Pc,
//    on either side of the saturation line and of the critical isotherm.
const std::vector<BenchState>& supercriticalTemperaturePressure();
const std::vector<BenchState>& nearCriticalTemperaturePressure();

// The inverse functions on states of the kind engineers tabulate: 100
// single-phase states (T from 250 to 500 K, P log-uniform from 0.01 to 5 MPa,
// none within 0.5 K of saturation) and 30 two-phase states (P from 0.01 to
// 1.7 MPa, quality 0.05 to 0.95), as (P psia, H Btu/lbm) or (P psia,
// S Btu/(lbm R)), each H or S formed by the worksheet functions themselves
// (HofTP, SofTP; Hf, Hg, Sf, Sg at Tsat(P) with the quality).
const std::vector<BenchState>& singlePhasePressureEnthalpy();
const std::vector<BenchState>& singlePhasePressureEntropy();
const std::vector<BenchState>& twoPhasePressureEnthalpy();
const std::vector<BenchState>& twoPhasePressureEntropy();
// kDistinctStates two-phase states of the same kind, as (P, S).
const std::vector<BenchState>& distinctTwoPhasePressureEntropy();

// The inverse functions at the states of the two classes above, as (P, H)
// and (P, S), each H or S formed by HofTP or SofTP.
const std::vector<BenchState>& supercriticalPressureEnthalpy();
const std::vector<BenchState>& supercriticalPressureEntropy();
const std::vector<BenchState>& nearCriticalPressureEnthalpy();
const std::vector<BenchState>& nearCriticalPressureEntropy();
