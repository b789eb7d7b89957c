/*
 * Checks the enclosure formulas against the product's own state functions at a grid of six
 * temperatures and four volumes. Each check takes the ball's midpoint as one double and compares
 * it with the product's value within an absolute tolerance. Enthalpy and entropy are compared as
 * differences from a reference volume of 10 vc at the same temperature. cv is compared with a
 * central difference of entropy. The first disagreement is printed and ends the check.
 */
#include "proofs/product_agreement.h"

#include <cmath>
#include <cstdio>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "proofs/model_enclosure.h"
#include "solvers/saturation.h"

namespace {

// The midpoint, rounded to the nearest double; the radius is discarded.
double midpointOf(const Ball& b) { return arf_get_d(arb_midref(b.x), ARF_RND_NEAR); }

// The tolerance is absolute; callers scale it by the value where they want a relative one.
bool close(const char* what, double T, double v, double proof, double product, double tolerance) {
    if (std::fabs(proof - product) <= tolerance) return true;
    std::printf("not proved: %s at T = %.17g F, v = %.17g ft3/lbm: proof %.17g, product %.17g\n", what, T, v, proof,
                product);
    return false;
}

}  // namespace

bool formulasAgreeWithTheProduct() {
    const FluidData& f = g_fluidData;
    const ModelState& m = g_modelState;
    const double temperatures[] = {-150, 0, 200, 330, 500, 1200};
    const double volumes[] = {0.32 * f.vc, 0.7 * f.vc, 2 * f.vc, 100 * f.vc};
    const double reference = 10 * f.vc;
    for (double T : temperatures) {
        const Ball Tr = reducedTemperatureOf(Ball(T));
        const double absolute = T + 459.67;
        // The reference state's derivatives are formed once per temperature and shared by every
        // volume's h and s difference.
        const Ball dRef(f.vc / reference);
        const BoxDerivatives bRef = boxDerivativesOf(Tr, dRef);
        for (double v : volumes) {
            const Ball d(f.vc / v);
            const ModelDerivatives md = modelDerivativesOf(Tr, d);
            const BoxDerivatives b = boxDerivativesOf(Tr, d);
            const double Z = midpointOf(Ball(1) + d * md.D[1][0]);
            if (!close("Z", T, v, Z, calcZofTV(T, v), 1e-12 * (1 + std::fabs(Z)))) return false;
            const double S = midpointOf(slopeSumOver(b));
            // The product's slope as the slope sum: S = -dp/dv 144 v^2 / (R T_abs).
            const double slopeSum = -calcDPDVofTV(T, v) * 144 * v * v / (m.R * absolute);
            if (!close("S", T, v, S, slopeSum, 1e-9 * (10 + std::fabs(S)))) return false;
            const double cv = midpointOf(heatCapacityCvOver(b)) * f.Rj;
            const double dT = 1e-3;
            // cv = T ds/dT, by a central difference with a step of 1e-3 F either way, hence the
            // loose relative tolerance.
            const double cvDifference = (calcSofTV(T + dT, v) - calcSofTV(T - dT, v)) / (2 * dT) * absolute;
            if (!close("cv", T, v, cv, cvDifference, 1e-5 * std::fabs(cv))) return false;
            const double dh =
                midpointOf(enthalpyDensityPartOver(b) - enthalpyDensityPartOver(bRef)) * f.Rj * absolute;
            if (!close("h(v) - h(10 vc)", T, v, dh, calcHofTV(T, v) - calcHofTV(T, reference), 1e-9)) return false;
            const double ds = midpointOf(entropyDensityPartOver(b) - entropyDensityPartOver(bRef)) * f.Rj;
            if (!close("s(v) - s(10 vc)", T, v, ds, calcSofTV(T, v) - calcSofTV(T, reference), 1e-11)) return false;
            const double p = midpointOf(pressureOver(b));
            if (!close("p", T, v, p, pressureFromZ(T, v, calcZofTV(T, v)), 1e-11 * (1 + std::fabs(p)))) return false;
        }
        // The correlation is checked only below Tc, with v printed as 0.
        if (T < f.Tc) {
            const double psat = midpointOf(saturationPressureOf(Ball(T)));
            if (!close("calcPsat", T, 0, psat, calcPsat(T), 1e-12 * psat)) return false;
        }
    }
    return true;
}
