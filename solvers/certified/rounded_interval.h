// Bounds of a floating-point evaluation over a box of inputs.
//
// Every operation the model's evaluations make is monotone in each operand
// on the ranges used (+, -, * and / by a divisor of one sign, sqrt, and exp
// and log, which maths.h returns correctly rounded), and rounding to nearest
// is monotone: x <= y gives fl(x) <= fl(y). So when each operand of
// fl(a op b) lies in an interval, the evaluated result lies between the
// evaluated results at the corners of the box: the least and the greatest of
// the real results lie at corners, and rounding keeps the order. An
// Interval carries such a pair; evaluating an expression on Intervals, in
// the order of the double expression, gives lo and hi with lo <= the
// evaluated double <= hi for every choice of inputs inside the input
// intervals. No rounding error has to be bounded separately: lo and hi are
// themselves evaluated values. A point interval gives the double's own bits.
#pragma once

#include "model/maths.h"

struct Interval {
    double lo;
    double hi;
};

inline Interval pointInterval(double x) { return {x, x}; }

inline double smaller(double a, double b) { return a < b ? a : b; }
inline double larger(double a, double b) { return a < b ? b : a; }

inline Interval operator+(Interval a, Interval b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline Interval operator-(Interval a, Interval b) { return {a.lo - b.hi, a.hi - b.lo}; }
inline Interval operator-(Interval a) { return {-a.hi, -a.lo}; }
inline Interval operator+(Interval a, double b) { return {a.lo + b, a.hi + b}; }
inline Interval operator+(double a, Interval b) { return {a + b.lo, a + b.hi}; }

inline Interval operator*(double a, Interval b) {
    if (a >= 0) return {a * b.lo, a * b.hi};
    return {a * b.hi, a * b.lo};
}
inline Interval operator*(Interval a, double b) {
    if (b >= 0) return {a.lo * b, a.hi * b};
    return {a.hi * b, a.lo * b};
}
inline Interval operator*(Interval a, Interval b) {
    const double p1 = a.lo * b.lo, p2 = a.lo * b.hi, p3 = a.hi * b.lo, p4 = a.hi * b.hi;
    return {smaller(smaller(p1, p2), smaller(p3, p4)), larger(larger(p1, p2), larger(p3, p4))};
}
// Division by a positive double (the model divides only by Tr, v and
// positive integer constants).
inline Interval operator/(Interval a, double b) { return {a.lo / b, a.hi / b}; }
inline Interval operator/(Interval a, Interval b) {
    // b > 0 throughout (checked by the callers' domain).
    const double p1 = a.lo / b.lo, p2 = a.lo / b.hi, p3 = a.hi / b.lo, p4 = a.hi / b.hi;
    return {smaller(smaller(p1, p2), smaller(p3, p4)), larger(larger(p1, p2), larger(p3, p4))};
}

inline Interval expOf(Interval x) { return {maths::exp(x.lo), maths::exp(x.hi)}; }
inline Interval logOf(Interval x) { return {maths::log(x.lo), maths::log(x.hi)}; }
