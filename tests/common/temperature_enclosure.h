// The enclosure of the temperature bisection of TofPH, TofPS and HofPS as
// the solver builds it: below Pc from the saturation temperature and the
// band's saturated values, above it without them.
#pragma once

#include <cmath>

#include "model/fluid_data.h"
#include "model/state_functions.h"
#include "solvers/certified/temperature_bisection.h"
#include "solvers/saturation.h"
#include "solvers/volume.h"

// Its every part formed, the wide stretch's outcome included, which the
// solver forms only when a midpoint falls there.
inline TargetTemperatureEnclosure enclosureFor(double P, double X, IsobarProperty property) {
    TargetTemperatureEnclosure e;
    if (!(P < g_fluidData.Pc)) {
        e = encloseTargetTemperature(P, X, property, std::nan(""), std::nan(""), std::nan(""));
    } else {
        const double Ts = calcTsat(P);
        const double vf = solveV(Ts, 0, kSaturatedLiquid);
        const double vg = solveV(Ts, 0, kSaturatedVapour);
        e = encloseTargetTemperature(P, X, property, Ts, isobarPropertyOfTV(property, Ts, vf),
                                     isobarPropertyOfTV(property, Ts, vg));
    }
    formWideStretch(e);
    return e;
}
