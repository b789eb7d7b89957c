// Bounds of a floating-point evaluation over an interval of one input, kept
// narrow where the evaluation's terms cancel.
//
// A FirstOrder x stands for every value x0 + x1 t + r with |r| <= xr, t in
// [-1, 1] the position of the input in its interval (one t for the whole
// evaluation: the input's own). x0 is the evaluation at the centre, formed
// by the very operation the double evaluation makes (so an input of width 0
// gives the evaluation's bits); x1 carries the part linear in t exactly,
// so that terms which cancel in the evaluation cancel here too; xr bounds
// everything else: the second-order terms, and the rounding of the double
// evaluation at any input of the interval, of x0 and of x1. Each rule below
// gives, from sets that hold the operands' evaluated values, a set that
// holds the evaluated result; the derivation of every rule is in
// docs/certified_decisions.md (section "Bounds of h and s over an
// enclosure"). All operations are correctly rounded (u = 2^-53 relative,
// exp and log of maths.h included); a nonnegative sum of n < 40 rounded
// terms is at most (1 + 40 u) times too small, which up() covers, and its
// tiny addend covers underflow.
#pragma once

#include <cmath>

#include "model/maths.h"
#include "solvers/certified/rounded_interval.h"

struct FirstOrder {
    double x0;
    double x1;
    double xr;
};

namespace first_order {

constexpr double kU = 1.12e-16;  // above u = 2^-53
// An upper bound of a nonnegative quantity formed by a few rounded
// operations.
inline double up(double x) { return x * (1 + 1e-14) + 1e-300; }
// |x0| + |x1| + xr: a bound of every value of x.
inline double magnitude(const FirstOrder& x) { return std::fabs(x.x0) + std::fabs(x.x1) + x.xr; }

}  // namespace first_order

inline FirstOrder constantOf(double c) { return {c, 0, 0}; }

// A form with no spread: the very double the evaluation forms at every
// volume of the interval (a value of T alone, or one formed from such
// values only). An operation on two of them is that double's operation,
// exactly what the evaluation does, and gives another.
inline bool isExact(const FirstOrder& x) { return x.x1 == 0 && x.xr == 0; }

// The input: every double in [lo, hi], centre a double inside.
inline FirstOrder inputOver(double lo, double hi) {
    const double c = lo + (hi - lo) * 0.5;
    // c is within [lo, hi]; the two differences are exact (Sterbenz) for
    // ends within a factor 2, and up() covers them otherwise.
    const double s = first_order::up(std::fmax(hi - c, c - lo));
    return {c, s, 0};
}

inline FirstOrder operator-(const FirstOrder& x) { return {-x.x0, -x.x1, x.xr}; }

inline FirstOrder operator+(const FirstOrder& x, const FirstOrder& y) {
    using namespace first_order;
    if (isExact(x) && isExact(y)) return constantOf(x.x0 + y.x0);
    // fl(x0 + y0) and fl(x1 + y1) are each within u of their sums, the
    // evaluation within u of its operands' sum.
    return {x.x0 + y.x0, x.x1 + y.x1, up(x.xr + y.xr + 3 * kU * (magnitude(x) + magnitude(y)))};
}
inline FirstOrder operator-(const FirstOrder& x, const FirstOrder& y) { return x + (-y); }
inline FirstOrder operator+(const FirstOrder& x, double c) { return x + constantOf(c); }
inline FirstOrder operator+(double c, const FirstOrder& x) { return constantOf(c) + x; }

inline FirstOrder operator*(const FirstOrder& x, const FirstOrder& y) {
    using namespace first_order;
    if (isExact(x) && isExact(y)) return constantOf(x.x0 * y.x0);
    // (x0 + x1 t + rx)(y0 + y1 t + ry): the linear part x0 y1 + x1 y0, the
    // rest |x1 y1| + (|x0| + |x1|) ry + (|y0| + |y1|) rx + rx ry; the
    // roundings of x0 y0, of the two products and the sum of the linear
    // part and of the evaluation, each below u |x| |y| (2 u for the sum).
    const double mx = magnitude(x), my = magnitude(y);
    const double rest = std::fabs(x.x1 * y.x1) + (std::fabs(x.x0) + std::fabs(x.x1)) * y.xr +
                        (std::fabs(y.x0) + std::fabs(y.x1)) * x.xr + x.xr * y.xr;
    return {x.x0 * y.x0, x.x0 * y.x1 + x.x1 * y.x0, up(rest + 5 * kU * mx * my)};
}
inline FirstOrder operator*(double c, const FirstOrder& x) {
    using namespace first_order;
    if (isExact(x)) return constantOf(c * x.x0);
    return {c * x.x0, c * x.x1, up(std::fabs(c) * (x.xr + 3 * kU * magnitude(x)))};
}
inline FirstOrder operator*(const FirstOrder& x, double c) {
    using namespace first_order;
    if (isExact(x)) return constantOf(x.x0 * c);
    return {x.x0 * c, x.x1 * c, up(std::fabs(c) * (x.xr + 3 * kU * magnitude(x)))};
}
// s + c x for a double constant c, as a dot product adds its terms: the
// product's roundings (centre, linear part, evaluation: 3 u |c| |x|) and
// the sum's (3 u (|s| + |c| |x|)) in one step.
inline FirstOrder plusProduct(const FirstOrder& s, double c, const FirstOrder& x) {
    using namespace first_order;
    if (isExact(x)) return s + constantOf(c * x.x0);
    const double ac = std::fabs(c);
    return {s.x0 + c * x.x0, s.x1 + c * x.x1, up(s.xr + ac * x.xr + 3 * kU * magnitude(s) + 6 * kU * ac * magnitude(x))};
}

// x / c for a positive double c with inv = fl(1 / c): the centre by the
// division the evaluation makes, the rest by products with inv (within
// 2 u of 1 / c, which the 4 u term and up() cover).
inline FirstOrder dividedBy(const FirstOrder& x, double c, double inv) {
    using namespace first_order;
    if (isExact(x)) return constantOf(x.x0 / c);
    return {x.x0 / c, x.x1 * inv, up((x.xr + 4 * kU * magnitude(x)) * inv)};
}

// Division by a positive double.
inline FirstOrder operator/(const FirstOrder& x, double c) {
    using namespace first_order;
    if (isExact(x)) return constantOf(x.x0 / c);
    return {x.x0 / c, x.x1 / c, up((x.xr + 3 * kU * magnitude(x)) / c)};
}

// True when every value of y is positive; the division and the logarithm
// below need it, and their callers check it first.
inline bool positive(const FirstOrder& y) { return y.x0 - std::fabs(y.x1) - y.xr > 0; }
inline double lowerBoundOf(const FirstOrder& y) {
    return (y.x0 - std::fabs(y.x1) - y.xr) * (1 - 1e-14);
}

// x / y for y positive: with dx = x1 t + rx, dy = y1 t + ry and q0 = x0 / y0,
// x / y = q0 + (dx - q0 dy) / y0 - (dx - q0 dy) dy / (y y0).
inline FirstOrder operator/(const FirstOrder& x, const FirstOrder& y) {
    using namespace first_order;
    const double m = lowerBoundOf(y);
    const double z0 = x.x0 / y.x0;
    const double az = std::fabs(z0) * (1 + 4 * kU);  // >= |q0|
    const double dy = std::fabs(y.x1) + y.xr;
    const double dx = std::fabs(x.x1) + x.xr;
    const double first = (x.xr + az * y.xr) / y.x0;
    const double second = (dx + az * dy) * dy / (m * y.x0);
    // Roundings: of z0 (in q0's place in the linear part), of the linear
    // part, and of the evaluation, whose value is at most |x| / m.
    const double rounding = 8 * kU * ((std::fabs(x.x1) + az * std::fabs(y.x1)) / y.x0 + magnitude(x) / m);
    return {z0, (x.x1 - z0 * y.x1) / y.x0, up(first + second + rounding)};
}

// exp: exp(x0) exp(d), d = x1 t + r, |d| <= D; exp(d) = 1 + d + R2 with
// |R2| <= D^2 e^D / 2; maths::exp within u relative at x0 and at the
// evaluated argument.
inline FirstOrder expOf(const FirstOrder& x) {
    using namespace first_order;
    const double z0 = maths::exp(x.x0);
    const double D = std::fabs(x.x1) + x.xr;
    const double eD = maths::exp(D) * (1 + 4 * kU);
    const double az = std::fabs(z0);
    return {z0, z0 * x.x1, up(az * (x.xr + 0.5 * D * D * eD + 4 * kU * eD * (1 + D + D * D)))};
}

// log for x positive with (|x1| + xr) / x0 <= 1/2: log(x0) + log(1 + y),
// y = d / x0, |log(1 + y) - y| <= y^2 / (2 (1 - |y|)); maths::log within u
// relative at x0 and at the evaluated argument. NaN otherwise.
inline FirstOrder logOf(const FirstOrder& x) {
    using namespace first_order;
    const double D = std::fabs(x.x1) + x.xr;
    const double Y = up(D / x.x0);
    if (!(x.x0 > 0 && Y <= 0.5)) return {NAN, NAN, NAN};
    const double z0 = maths::log(x.x0);
    const double z1 = x.x1 / x.x0;
    const double curvature = Y * Y / (2 * (1 - Y));
    const double rounding = 4 * kU * (std::fabs(z1) + std::fabs(z0) + Y + curvature);
    return {z0, z1, up(x.xr / x.x0 * (1 + 4 * kU) + curvature + rounding)};
}

// [lo, hi] holding every value of x.
inline Interval boundsOf(const FirstOrder& x) {
    using namespace first_order;
    const double spread = up(std::fabs(x.x1) + x.xr + 2 * kU * magnitude(x));
    return {x.x0 - spread, x.x0 + spread};
}
