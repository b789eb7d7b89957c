// The structure of every term of the equation of state, stated once.
//
// The reduced Helmholtz energy is
//   alpha = Tr (delta sum coefResidual[i] t_i + ln delta) + sum coefIdeal[j] I_j,
// Tr = (T + 459.67) / TcR, delta = vc / v. The tables below say what each
// term is; the product's term vectors (state_terms), the bounds' coefficient
// algebra (solvers/certified/pressure_bounds) and the tests' reference vectors all
// read them, so a term is changed here and nowhere else. Every evaluation
// forms an element from its entry in the same order of operations:
//  - integer powers are products from 1.0 (quotients for negative ones),
//  - a polynomial element (polynomialElement below) is its integer factor
//    times Tr (for a power Tr^1) times the power of delta, negated if the
//    factor is negative, divided by its integer divisor, then divided by Tr
//    once for each negative power of Tr; a factor equal to the divisor
//    cancels with it;
//  - the series factors are the finite sums listed, added in order from the
//    first term, and an exponential element is formed as its vector's rule
//    says (state_terms.cpp, tests/common/reference_terms.cpp).
#pragma once

constexpr int kIdealTerms = 7;
constexpr int kResidualTerms = 29;
constexpr int kPolynomialTerms = 19;   // t0..t18
constexpr int kExponentialTerms = 10;  // t19..t28
constexpr int kSeriesFactors = 5;      // sigma1..sigma5
constexpr int kSeriesMaxTerms = 5;

// Ideal-gas term I_j: Tr^power, ln Tr, or Tr ln Tr.
enum class IdealKind { power, logTr, trLogTr };

struct IdealTerm {
    IdealKind kind;
    int power;  // for IdealKind::power
};

constexpr IdealTerm kIdealTerm[kIdealTerms] = {
    {IdealKind::power, 0},  // I0 = 1
    {IdealKind::power, 1},  // I1 = Tr
    {IdealKind::power, 2},  // I2 = Tr^2
    {IdealKind::power, 3},  // I3 = Tr^3
    {IdealKind::power, -1}, // I4 = 1 / Tr
    {IdealKind::logTr, 0},  // I5 = ln Tr
    {IdealKind::trLogTr, 0} // I6 = Tr ln Tr
};

// Polynomial residual term t_i = Tr^m delta^k / (k + 1), i = 0..18. The
// power of Tr is given in halves: trHalves = 2m (1 is sqrt(Tr)).
struct PolynomialTerm {
    int deltaPower;  // k
    int trHalves;    // 2m: 2, 1, 0, -2 or -4
};

constexpr PolynomialTerm kPolynomialTerm[kPolynomialTerms] = {
    {0, 2},  {0, 1},  {0, 0},  {0, -2}, {0, -4},  // Tr, sqrt(Tr), 1, 1/Tr, 1/Tr^2
    {1, 2},  {1, 0},  {1, -2}, {1, -4},           // delta/2 times Tr, 1, 1/Tr, 1/Tr^2
    {2, 2},  {2, 0},  {2, -2},                    // delta^2/3 times Tr, 1, 1/Tr
    {3, 0},                                       // delta^3/4
    {4, -2}, {4, -4},                             // delta^4/5 over Tr, Tr^2
    {5, -2},                                      // delta^5/6 over Tr
    {6, -2}, {6, -4},                             // delta^6/7 over Tr, Tr^2
    {7, -4},                                      // delta^7/8 over Tr^2
};

// Series factor sigma_s = sum gamma^g delta^n / d over its listed terms.
struct SeriesTerm {
    int gammaPower;   // g
    int divisor;      // d
    int deltaPower;   // n, odd
};

struct SeriesFactor {
    int count;
    SeriesTerm term[kSeriesMaxTerms];
};

constexpr SeriesFactor kSeriesFactor[kSeriesFactors] = {
    // sigma1 = (1/2) d + (g/4) d^3 + (g^2/12) d^5 + (g^3/48) d^7 + (g^4/240) d^9
    {5, {{0, 2, 1}, {1, 4, 3}, {2, 12, 5}, {3, 48, 7}, {4, 240, 9}}},
    // sigma2 = (1/4) d^3 + (g/12) d^5 + (g^2/48) d^7 + (g^3/240) d^9
    {4, {{0, 4, 3}, {1, 12, 5}, {2, 48, 7}, {3, 240, 9}}},
    // sigma3 = (1/6) d^5 + (g/24) d^7 + (g^2/120) d^9
    {3, {{0, 6, 5}, {1, 24, 7}, {2, 120, 9}}},
    // sigma4 = (1/8) d^7 + (g/40) d^9
    {2, {{0, 8, 7}, {1, 40, 9}}},
    // sigma5 = (1/10) d^9
    {1, {{0, 10, 9}}},
};

// Exponential residual term t_(19+e) = sigma_s E / Tr^q, E = exp(-(gamma delta) delta).
struct ExponentialTerm {
    int series;   // s, 0-based into kSeriesFactor
    int trPower;  // q
};

constexpr ExponentialTerm kExponentialTerm[kExponentialTerms] = {
    {0, 2}, {0, 3}, {1, 2}, {1, 4}, {2, 2}, {2, 3}, {3, 2}, {3, 4}, {4, 2}, {4, 3},
};

// What the evaluations size their tables by, read from the tables above:
// the highest power n of a series, the highest power q of Tr dividing an
// exponential term, and the powers of delta kept (delta^0 up to
// delta^(n+2), which the second derivative reads, and at least up to the
// highest power of a polynomial term).
constexpr int maxSeriesDeltaPower() {
    int n = 1;
    for (const SeriesFactor& f : kSeriesFactor)
        for (int j = 0; j < f.count; ++j) n = f.term[j].deltaPower > n ? f.term[j].deltaPower : n;
    return n;
}
constexpr int maxExpTrPower() {
    int q = 1;
    for (const ExponentialTerm& e : kExponentialTerm) q = e.trPower > q ? e.trPower : q;
    return q;
}
constexpr int kMaxSeriesDeltaPower = maxSeriesDeltaPower();
constexpr int kMaxExpTrPower = maxExpTrPower();
constexpr int maxPolynomialDeltaPower() {
    int k = 0;
    for (const PolynomialTerm& t : kPolynomialTerm) k = t.deltaPower > k ? t.deltaPower : k;
    return k;
}
constexpr int kDeltaPowers =
    kMaxSeriesDeltaPower + 3 > maxPolynomialDeltaPower() + 1 ? kMaxSeriesDeltaPower + 3 : maxPolynomialDeltaPower() + 1;

constexpr bool termStructureIsCovered() {
    for (const PolynomialTerm& t : kPolynomialTerm) {
        if (t.deltaPower < 0) return false;
        if (t.trHalves != 2 && t.trHalves != 1 && t.trHalves != 0 && t.trHalves != -2 && t.trHalves != -4)
            return false;
        if (t.trHalves == 1 && t.deltaPower != 0) return false;  // sqrt(Tr) alone
    }
    for (const SeriesFactor& f : kSeriesFactor) {
        if (f.count < 1 || f.count > kSeriesMaxTerms) return false;
        for (int j = 0; j < f.count; ++j) {
            const int n = f.term[j].deltaPower;
            if (n < 1 || n % 2 != 1) return false;
            if (j > 0 && n <= f.term[j - 1].deltaPower) return false;
        }
    }
    for (const ExponentialTerm& e : kExponentialTerm) {
        if (e.series < 0 || e.series >= kSeriesFactors) return false;
        if (e.trPower < 1) return false;
    }
    return true;
}
static_assert(termStructureIsCovered(), "a term lies outside what the evaluations cover");

// The four residual vectors: the terms, and their derivatives by delta,
// twice by delta, and by Tr.
enum class ResidualVector { value, dDelta, dDelta2, dTr };

// One element of a residual vector for a polynomial term:
//   factor * Tr^(trHalves / 2) * delta^deltaPower / divisor,
// factor 0 for an element that is 0. The half powers are Tr^(1/2) (factor 1)
// and, as the derivative of it, 0.5 / Tr^(1/2) (trHalves -1).
struct PolynomialElement {
    int factor;
    int divisor;
    int deltaPower;
    int trHalves;
};

constexpr PolynomialElement polynomialElement(ResidualVector v, PolynomialTerm t) {
    const int k = t.deltaPower;
    int factor = 1;
    int deltaPower = k;
    int trHalves = t.trHalves;
    switch (v) {
        case ResidualVector::value:
            break;
        case ResidualVector::dDelta:
            factor = k;
            deltaPower = k - 1;
            break;
        case ResidualVector::dDelta2:
            factor = k * (k - 1);
            deltaPower = k - 2;
            break;
        case ResidualVector::dTr:
            if (t.trHalves == 1) return {1, 1, k, -1};
            factor = t.trHalves / 2;
            trHalves = t.trHalves - 2;
            break;
    }
    if (factor == 0) return {0, 1, 0, 0};
    int divisor = k + 1;
    if (factor == divisor || factor == -divisor) {
        factor = factor / divisor;
        divisor = 1;
    }
    return {factor, divisor, deltaPower, trHalves};
}
