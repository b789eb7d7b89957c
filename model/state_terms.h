// The residual term vectors of one state, computed together.
//
// The vectors t, t' (by delta), t'' (twice by delta) and tTr (by Tr) are
// formed from the terms of model/term_structure.h. When several vectors are
// wanted at the same (Tr, delta), and many states at the same Tr, the values
// they share are formed once: those of Tr alone once per temperature
// (TemperatureTerms), those of delta once per state (DensityTerms), and each
// vector from them. Sharing a value changes no operation, operand or order:
// x / Tr / Tr / Tr is (x / Tr / Tr) / Tr, whichever element formed the first
// quotient.
#pragma once

#include "model/powers_and_sums.h"
#include "model/term_structure.h"

// The polynomial elements of t, t' and t'' that depend on Tr alone (and are
// not constants) are formed once per temperature; trOnlySlot numbers them.
constexpr bool isTrOnlyElement(ResidualVector v, int i) {
    const PolynomialElement e = polynomialElement(v, kPolynomialTerm[i]);
    return v != ResidualVector::dTr && e.factor != 0 && e.deltaPower == 0 && e.trHalves != 0;
}

constexpr int trOnlySlot(ResidualVector v, int i) {
    const ResidualVector order[3] = {ResidualVector::value, ResidualVector::dDelta, ResidualVector::dDelta2};
    int slot = 0;
    for (ResidualVector w : order) {
        for (int j = 0; j < kPolynomialTerms; ++j) {
            if (w == v && j == i) return slot;
            if (isTrOnlyElement(w, j)) ++slot;
        }
    }
    return slot;
}

constexpr int kTrOnlyElements = trOnlySlot(ResidualVector::dTr, 0);

// Values of the term vectors that depend on Tr alone.
struct TemperatureTerms {
    double Tr;
    double sqrtTr;                   // sqrt(Tr)
    double invTr;                    // 1.0 / Tr
    double invTr2;                   // 1.0 / Tr / Tr
    double trOnly[kTrOnlyElements];  // the elements numbered by trOnlySlot
};

// Constants of the exponential terms, formed from gamma once per process.
struct SeriesCoefficients {
    double gamma;     // constant of the density factor
    double twoGamma;  // 2 * gamma
    double a[kSeriesFactors][kSeriesMaxTerms];  // a[s][j] = powi(gamma, g) / d of term j of sigma_s
};

const SeriesCoefficients& seriesCoefficients();

// Values of the term vectors that depend on delta (and on Tr through E / Tr^q).
struct DensityTerms {
    double delta;
    double p[kDeltaPowers];                // p[n] = powi(delta, n)
    double E;                              // exp(-(gamma delta) delta)
    double eOverTr[kMaxExpTrPower + 1];    // E / Tr / ... / Tr, q divisions (the q of the terms)
    double sigma[kSeriesFactors];          // the series factors sigma1..sigma5
};

void temperatureTermsOf(double Tr, TemperatureTerms& out);
void densityTermsOf(const TemperatureTerms& tt, double delta, DensityTerms& out);
// The same with E = exp(-(gamma delta) delta) already formed by the caller
// (densityFactorOf): the values are those densityTermsOf forms.
void densityTermsWithFactorOf(const TemperatureTerms& tt, double delta, double E, DensityTerms& out);
// E = exp(-(gamma delta) delta) as densityTermsOf forms it.
double densityFactorOf(double delta);

// The vectors t, t', t'' and tTr at (tt.Tr, d.delta).
void residualTermsOf(const TemperatureTerms& tt, const DensityTerms& d, double out[kResidualTerms]);
void residualTermsDDeltaOf(const TemperatureTerms& tt, const DensityTerms& d, double out[kResidualTerms]);
void residualTermsDDelta2Of(const TemperatureTerms& tt, const DensityTerms& d, double out[kResidualTerms]);
void residualTermsDTrOf(const TemperatureTerms& tt, const DensityTerms& d, double out[kResidualTerms]);

// tTr as residualTermsDTrOf forms it, from t = residualTermsOf(tt, d)
// already formed: elements that continue one of t's chains continue it.
// In the builds with vector variants, where the processor has AVX, it runs
// compiled for AVX; the second form is always the SSE2 code (for the
// tests that compare the two).
void residualTermsDTrWithTermsOf(const TemperatureTerms& tt, const DensityTerms& d, const double t[kResidualTerms],
                                 double out[kResidualTerms]);
void residualTermsDTrWithTermsWithoutAvxOf(const TemperatureTerms& tt, const DensityTerms& d,
                                           const double t[kResidualTerms], double out[kResidualTerms]);

// The ideal-gas vectors I and dI/dTr at tt.Tr, from lnTr = log(Tr).
void idealTermsOf(const TemperatureTerms& tt, double lnTr, double out[kIdealTerms]);
void idealTermsDTrOf(const TemperatureTerms& tt, double lnTr, double out[kIdealTerms]);

// Z = dot(coefResidual, w) + 1 with w_i = (delta t'_i + t_i) delta.
double compressibilityOfTerms(double delta, const double t[kResidualTerms], const double tD[kResidualTerms]);

// Z = compressibilityOfTerms(delta, t, t') at (tt.Tr, delta), with the
// density's values d (densityTermsOf), t (residualTermsOf) and t'
// (residualTermsDDeltaOf) it is formed from, each the same bits as there.
// The work is ordered for the processor: the values that wait for E after
// exp is called, then those that do not, and Z's sum over the polynomial
// terms before the exponential ones arrive. In the builds with vector
// variants, where the processor has AVX, it runs compiled for AVX.
double compressibilityWithTermsOf(const TemperatureTerms& tt, double delta, DensityTerms& d,
                                  double t[kResidualTerms], double tD[kResidualTerms]);
// The same with E = densityFactorOf(delta) formed already by the caller
// (the same bits as densityTermsWithFactorOf and the vectors after it).
double compressibilityWithTermsAndFactorOf(const TemperatureTerms& tt, double delta, double E, DensityTerms& d,
                                           double t[kResidualTerms], double tD[kResidualTerms]);
// compressibilityWithTermsOf as the SSE2 code forms it (where the
// processor has AVX, the function above runs compiled for AVX), for the
// tests that compare the two.
double compressibilityWithTermsWithoutAvxOf(const TemperatureTerms& tt, double delta, DensityTerms& d,
                                            double t[kResidualTerms], double tD[kResidualTerms]);

// Z = compressibilityWithTermsOf(tt, delta, ...) and
// compressibilityWithTermsAndFactorOf(tt, delta, E, ...), bit for bit,
// without keeping the values it is formed from: for a comparison that reads
// Z alone (the values are the function's own, which spares the processor
// the stores and the reloads of tt's values behind them).
double compressibilityOfTemperatureTerms(const TemperatureTerms& tt, double delta);
double compressibilityOfTemperatureTermsAndFactor(const TemperatureTerms& tt, double delta, double E);

// Z = compressibilityWithTermsOf at (Tr, delta), bit for bit, forming only
// what Z reads (temperatureTermsOf's values of t and t', not the rest). In
// the builds with vector variants, where the processor has AVX, it runs
// compiled for AVX; elsewhere as compressibilityWithoutAvxOf forms it
// (which the tests compare it with).
double compressibilityOf(double Tr, double delta);
double compressibilityWithoutAvxOf(double Tr, double delta);

// dot(coefResidual, x) and dot(coefIdeal, x) (model/powers_and_sums.h):
// the products formed two at a time, added one by one in index order from
// 0.0.
double residualDotOf(const double x[kResidualTerms]);
double idealDotOf(const double x[kIdealTerms]);

// s = dot(coefResidual, u) with u_i = ((delta t''_i + 3 t'_i) delta + t_i) delta,
// the sum that calcDPDVofTV adds to Z.
double slopeSumOfTerms(double delta, const double t[kResidualTerms], const double tD[kResidualTerms],
                       const double tDD[kResidualTerms]);
