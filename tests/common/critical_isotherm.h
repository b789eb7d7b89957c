// The flattest point of an isotherm just above the critical temperature,
// where the model pressure's slope dP/dv comes closest to zero: the states
// at which a root of p(T, v) = P is worst conditioned.
#pragma once

#include <cmath>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"

// The volume (ft3/lbm) and pressure (psia) at the flattest point of the
// isotherm T (F, at or above Tc): golden-section search for the largest
// dP/dv over 0.5 to 2 vc.
inline double flattestPressure(double T, double& volume) {
    ensureModel();
    const double vc = g_fluidData.vc;
    double lo = 0.5 * vc, hi = 2 * vc;
    const double r = 0.5 * (std::sqrt(5.0) - 1);
    for (int k = 0; k < 80; ++k) {
        const double a = hi - r * (hi - lo), b = lo + r * (hi - lo);
        if (calcDPDVofTV(T, a) > calcDPDVofTV(T, b))
            hi = b;
        else
            lo = a;
    }
    volume = 0.5 * (lo + hi);
    return pressureFromZ(T, volume, calcZofTV(T, volume));
}
