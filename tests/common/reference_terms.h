// The tests' reference form of the term vectors.
//
// Every element is evaluated on its own, straight from its entry in
// model/term_structure.h: integer powers by powi, one division at a time,
// the series factors as their finite sums, nothing shared between elements
// or vectors. The product's vectors (model/state_terms) share values between
// elements and precompute those of Tr alone; they must equal these bit for
// bit (tests/golden/state_terms_test.cpp).
#pragma once

#include "model/term_structure.h"

// Ideal-gas terms I0..I6 of Tr and their derivatives by Tr.
void referenceIdealTerms(double Tr, double out[kIdealTerms]);
void referenceIdealTermsDTr(double Tr, double out[kIdealTerms]);

// Residual terms t0..t28 of (Tr, delta) and their derivatives.
void referenceResidualTerms(double Tr, double delta, double out[kResidualTerms]);
void referenceResidualTermsDDelta(double Tr, double delta, double out[kResidualTerms]);
void referenceResidualTermsDDelta2(double Tr, double delta, double out[kResidualTerms]);
void referenceResidualTermsDTr(double Tr, double delta, double out[kResidualTerms]);

// Second delta-derivative of delta^n E, divided by E:
// ((n-1) delta^(n-2) - 2 gamma delta^n) n - 2 gamma ((n+1) delta^n - 2 gamma delta^(n+2)).
double referencePowExpDDelta2(double delta, int n);
