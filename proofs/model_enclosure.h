// Enclosures of the model's thermodynamic functions over a box of
// temperature and reduced density, in exact real arithmetic (Arb balls),
// from the terms and coefficients the product itself holds
// (model/term_structure.h, model/fluid_data.cpp).
//
// The reduced Helmholtz energy is
//   alpha = Tr (phi + ln delta) + I(Tr),   phi = delta sum c_i t_i(Tr, delta),
// so that, with T the absolute temperature and Rj the gas constant,
//   Z       = 1 + delta phi_d
//   S       = 1 + 2 delta phi_d + delta^2 phi_dd      (v^2 |dp/dv|_T / (Rj T))
//   Q       = 1 + delta phi_d + Tr delta phi_dTr       (v (dp/dT)_v / Rj)
//   cv / Rj = -Tr (2 phi_Tr + Tr phi_TrTr + I''(Tr))
//   cp / Rj = cv / Rj + Q^2 / S                        (where S > 0)
//   p       = Z R (T + 459.67) delta / (144 vc)        (psia)
//   h / (Rj T) = Z - Tr phi_Tr - I'(Tr) + I(Tr) / Tr
//   s / Rj  = -(phi + ln delta + Tr phi_Tr + I'(Tr)).
// Every residual term is c g(delta) u(Tr), so phi's derivatives are the
// sums D[a][b] = sum c g^(a) u^(b).
#pragma once

#include "proofs/ball.h"

constexpr int kOrders = 4;  // derivatives 0..3 by each variable

// The sums D[a][b] (a + b <= 3) and I(Tr)'s derivatives 0..3 at one box.
struct ModelDerivatives {
    Ball D[kOrders][kOrders];
    Ball I[kOrders];
};

// Builds the terms' tables from the data set; once, after initModel and
// after any change of the coefficients.
void prepareModelEnclosure();

Ball reducedTemperatureOf(const Ball& T);  // (T + 459.67) / TcR
ModelDerivatives modelDerivativesOf(const Ball& Tr, const Ball& delta);

// The derivatives at the centre of the box Tr x delta and over all of it.
struct BoxDerivatives {
    Ball Tr, delta, TrCentre, deltaCentre;
    ModelDerivatives centre, box;
};
BoxDerivatives boxDerivativesOf(const Ball& Tr, const Ball& delta);

// Enclosures over the box, by the mean-value form about the box's centre
// (intersected with the direct form, which is tighter on wide boxes).
Ball slopeSumOver(const BoxDerivatives& b);
Ball heatCapacityCvOver(const BoxDerivatives& b);
Ball heatCapacityCpOver(const BoxDerivatives& b);  // meaningful where S > 0
Ball pressureOver(const BoxDerivatives& b);

// The parts of h / (Rj T) and of s / Rj that depend on delta at fixed T:
// Z - Tr phi_Tr and -(phi + ln delta + Tr phi_Tr). The difference between
// two states of one temperature has the sign of the difference of these.
Ball enthalpyDensityPartOver(const BoxDerivatives& b);
Ball entropyDensityPartOver(const BoxDerivatives& b);

// The derivatives by ln delta at fixed T: (dh/d ln delta) / (Rj TcR) =
// Tr (delta D10 + delta^2 D20 - Tr delta D11) and -(ds/d ln delta) / Rj =
// 1 + delta D10 + Tr delta D11.
Ball enthalpyByLogDensityOver(const BoxDerivatives& b);
Ball entropyByLogDensityOver(const BoxDerivatives& b);

// Sums of the magnitudes of the monomials of the product's evaluations over
// a box Tr x delta (every coefficient and sign made positive, no two
// monomials merged; the bounds of the rounding errors are multiples of them):
//   zAbs     1 + the monomials of Z - 1, zExponential the share of the
//            exponential terms: Mabs and m2 of the pressure bounds' error
//            term e(delta), with E at its largest on the box (e takes E
//            as 1, an upper bound; the rounding is a multiple of the
//            evaluation with every operand positive, E included)
//   slopeAbs the same for the slope sum s + Z, slopeExponential its share
//   t        sum |c| |delta t_i| (E at its largest on the box)
//   tTr      sum |c| |Tr delta tTr_i|
//   z        the monomials of Z - 1 (E at its largest)
//   ideal, idealDTr  sum |a_j| |I_j| and sum |a_j| |dI_j/dTr|, ln Tr
//            counted as |ln Tr| + 1.
struct AbsoluteSums {
    Ball zAbs, zExponential, slopeAbs, slopeExponential, t, tTr, z, ideal, idealDTr;
};
AbsoluteSums absoluteSumsOf(const Ball& Tr, const Ball& delta);
// The largest |power of Tr| of any term (residual or ideal, with the
// derivative by Tr), rounded up: a relative change of Tr by r changes a
// monomial by about this many r.
int largestTrExponent();

// The vapour-pressure correlation calcPsat, psia, for Tt <= T <= Tc:
// Pc exp(sum a_k tau^e_k / (1 - tau)), tau = 1 - Tr, e = 1, 1.5, 4, 6.5.
Ball saturationPressureOf(const Ball& T);
// d/dtau of the exponent above; calcPsat rises with T where it is < 0.
Ball saturationExponentSlopeOf(const Ball& T);
