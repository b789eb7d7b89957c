/*
 * Computes, for the tests, each element of the ideal and residual term vectors and their
 * derivatives from its table entry alone. Residual vectors take their first kPolynomialTerms slots
 * from polynomial elements and the rest, one per exponential term, from a finite series in delta
 * times exp(-gamma delta^2), divided by Tr once per power. gamma is read from g_fluidData on every
 * call.
 */
#include "tests/common/reference_terms.h"

#include <cmath>

#include "model/fluid_data.h"
#include "model/maths.h"
#include "model/powers_and_sums.h"

namespace {

// x / Tr / ... / Tr, q divisions.
double divideByTr(double x, double Tr, int q) {
    // Dividing q times, rather than once by Tr^q, rounds after each step; a q of zero or less
    // returns x unchanged.
    for (int k = 0; k < q; ++k) x = x / Tr;
    return x;
}

// factor * Tr^(trHalves / 2) * powi(delta, deltaPower) / divisor, evaluated as
// ((|factor| * Tr) * powi(delta, n)), negated, / divisor / Tr / ... / Tr.
double polynomialElementValue(ResidualVector v, int i, double Tr, double delta) {
    const PolynomialElement e = polynomialElement(v, kPolynomialTerm[i]);
    // Elements with trHalves of 1 or -1 return sqrt(Tr) or 0.5/sqrt(Tr), its derivative by Tr.
    if (e.factor == 0) return 0;
    if (e.trHalves == 1) return std::sqrt(Tr);
    if (e.trHalves == -1) return 0.5 / std::sqrt(Tr);
    // The sign is stripped before the multiplications and restored after them, which fixes where
    // the negation falls in the order of operations.
    double x = e.factor < 0 ? -e.factor : e.factor;
    if (e.trHalves == 2) x = x * Tr;
    x = x * powi(delta, e.deltaPower);
    if (e.factor < 0) x = -x;
    x = x / e.divisor;
    // Integer division gives the count: trHalves -4 means two divisions, while trHalves 2, already
    // multiplied in above, or 0 means none.
    return divideByTr(x, Tr, -e.trHalves / 2);
}

void polynomialElements(ResidualVector v, double Tr, double delta, double out[kResidualTerms]) {
    for (int i = 0; i < kPolynomialTerms; ++i) out[i] = polynomialElementValue(v, i, Tr, delta);
}

// a of term j of series factor s: powi(gamma, g) / d.
double seriesCoefficient(int s, int j) {
    const SeriesTerm& t = kSeriesFactor[s].term[j];
    return powi(g_fluidData.gamma, t.gammaPower) / t.divisor;
}

// sum over the terms of factor s of a * perTerm(n), added in order from the first.
template <typename PerTerm>
double seriesSum(int s, PerTerm perTerm) {
    const SeriesFactor& f = kSeriesFactor[s];
    // Starting from the first term, not from zero, fixes the order of the additions; term 0 is
    // read unconditionally, so each series factor needs at least one term.
    double sum = seriesCoefficient(s, 0) * perTerm(f.term[0].deltaPower);
    for (int j = 1; j < f.count; ++j) sum = sum + seriesCoefficient(s, j) * perTerm(f.term[j].deltaPower);
    return sum;
}

double sigma(int s, double delta) {
    return seriesSum(s, [&](int n) { return powi(delta, n); });
}

double densityFactor(double delta) { return maths::exp(-(g_fluidData.gamma * delta * delta)); }

}  // namespace

double referencePowExpDDelta2(double delta, int n) {
    const double gamma = g_fluidData.gamma;
    // For n = 0 the first product vanishes and the value is -2 gamma + 4 gamma^2 delta^2, the
    // second derivative of exp(-gamma delta^2) divided by itself.
    return ((n - 1) * powi(delta, n - 2) - 2 * gamma * powi(delta, n)) * n
           - 2 * gamma * ((n + 1) * powi(delta, n) - 2 * gamma * powi(delta, n + 2));
}

void referenceIdealTerms(double Tr, double out[kIdealTerms]) {
    for (int j = 0; j < kIdealTerms; ++j) {
        const IdealTerm& t = kIdealTerm[j];
        switch (t.kind) {
            case IdealKind::power: out[j] = powi(Tr, t.power); break;
            case IdealKind::logTr: out[j] = maths::log(Tr); break;
            case IdealKind::trLogTr: out[j] = Tr * maths::log(Tr); break;
        }
    }
}

void referenceIdealTermsDTr(double Tr, double out[kIdealTerms]) {
    for (int j = 0; j < kIdealTerms; ++j) {
        const IdealTerm& t = kIdealTerm[j];
        switch (t.kind) {
            // A power of 0 gives 0 * powi(Tr, -1), which is 0 for any finite nonzero Tr.
            case IdealKind::power: out[j] = t.power * powi(Tr, t.power - 1); break;
            case IdealKind::logTr: out[j] = 1.0 / Tr; break;
            case IdealKind::trLogTr: out[j] = maths::log(Tr) + 1; break;
        }
    }
}

// t_i = (sigma * E) / Tr^q
void referenceResidualTerms(double Tr, double delta, double out[kResidualTerms]) {
    polynomialElements(ResidualVector::value, Tr, delta, out);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm& x = kExponentialTerm[e];
        // sigma is multiplied by E first, and the product is then divided by Tr trPower times, for
        // example three divisions when trPower is 3.
        out[kPolynomialTerms + e] = divideByTr(sigma(x.series, delta) * densityFactor(delta), Tr, x.trPower);
    }
}

// t'_i = E / Tr^q * sum a (n powi(delta, n-1) - (2 gamma) powi(delta, n+1))
void referenceResidualTermsDDelta(double Tr, double delta, double out[kResidualTerms]) {
    polynomialElements(ResidualVector::dDelta, Tr, delta, out);
    const double gamma = g_fluidData.gamma;
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm& x = kExponentialTerm[e];
        const double sum = seriesSum(x.series, [&](int n) {
            return n * powi(delta, n - 1) - 2 * gamma * powi(delta, n + 1);
        });
        // Here E is divided by Tr before the series sum multiplies it, a grouping that differs
        // from the value vector's.
        out[kPolynomialTerms + e] = divideByTr(densityFactor(delta), Tr, x.trPower) * sum;
    }
}

// t''_i = E / Tr^q * sum a powExpDDelta2(delta, n)
void referenceResidualTermsDDelta2(double Tr, double delta, double out[kResidualTerms]) {
    polynomialElements(ResidualVector::dDelta2, Tr, delta, out);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm& x = kExponentialTerm[e];
        const double sum = seriesSum(x.series, [&](int n) { return referencePowExpDDelta2(delta, n); });
        out[kPolynomialTerms + e] = divideByTr(densityFactor(delta), Tr, x.trPower) * sum;
    }
}

// tTr_i = ((-q * sigma) * E) / Tr^(q+1)
void referenceResidualTermsDTr(double Tr, double delta, double out[kResidualTerms]) {
    polynomialElements(ResidualVector::dTr, Tr, delta, out);
    for (int e = 0; e < kExponentialTerms; ++e) {
        const ExponentialTerm& x = kExponentialTerm[e];
        out[kPolynomialTerms + e] =
            divideByTr(-x.trPower * sigma(x.series, delta) * densityFactor(delta), Tr, x.trPower + 1);
    }
}
