// A real number enclosed in an Arb ball (midpoint and radius, every
// operation rounded outward), with the arithmetic the proofs write
// formulas in. Precision 128 bits: the widths that matter come from the
// boxes, not from the rounding.
#pragma once

#include <arb.h>

constexpr slong kBallPrecision = 128;

struct Ball {
    arb_t x;
    Ball() { arb_init(x); }
    Ball(double d) {  // the exact value of the double
        arb_init(x);
        arb_set_d(x, d);
    }
    Ball(const Ball& b) {
        arb_init(x);
        arb_set(x, b.x);
    }
    Ball& operator=(const Ball& b) {
        arb_set(x, b.x);
        return *this;
    }
    ~Ball() { arb_clear(x); }
};

inline Ball operator+(const Ball& a, const Ball& b) {
    Ball r;
    arb_add(r.x, a.x, b.x, kBallPrecision);
    return r;
}
inline Ball operator-(const Ball& a, const Ball& b) {
    Ball r;
    arb_sub(r.x, a.x, b.x, kBallPrecision);
    return r;
}
inline Ball operator-(const Ball& a) {
    Ball r;
    arb_neg(r.x, a.x);
    return r;
}
inline Ball operator*(const Ball& a, const Ball& b) {
    Ball r;
    arb_mul(r.x, a.x, b.x, kBallPrecision);
    return r;
}
inline Ball operator/(const Ball& a, const Ball& b) {
    Ball r;
    arb_div(r.x, a.x, b.x, kBallPrecision);
    return r;
}
inline Ball& operator+=(Ball& a, const Ball& b) {
    arb_add(a.x, a.x, b.x, kBallPrecision);
    return a;
}

// The interval [lo, hi] of two doubles, exactly.
inline Ball intervalOf(double lo, double hi) {
    Ball r;
    arf_t a, b;
    arf_init(a);
    arf_init(b);
    arf_set_d(a, lo);
    arf_set_d(b, hi);
    arb_set_interval_arf(r.x, a, b, kBallPrecision);
    arf_clear(a);
    arf_clear(b);
    return r;
}

inline Ball expOf(const Ball& a) {
    Ball r;
    arb_exp(r.x, a.x, kBallPrecision);
    return r;
}
inline Ball logOf(const Ball& a) {
    Ball r;
    arb_log(r.x, a.x, kBallPrecision);
    return r;
}
// The square root of the non-negative part of a (0 <= a is known).
inline Ball sqrtOfNonNegative(const Ball& a) {
    Ball r;
    arb_sqrtpos(r.x, a.x, kBallPrecision);
    return r;
}
// a^n for an integer n (a > 0 where n < 0).
inline Ball powerOf(const Ball& a, int n) {
    Ball r;
    arb_pow_ui(r.x, a.x, static_cast<ulong>(n < 0 ? -n : n), kBallPrecision);
    if (n < 0) arb_inv(r.x, r.x, kBallPrecision);
    return r;
}

// Every number of the ball is > 0 (< 0).
inline bool positive(const Ball& a) { return arb_is_positive(a.x); }
inline bool negative(const Ball& a) { return arb_is_negative(a.x); }

// Bounds of the ball, rounded outward to doubles.
inline double boundOf(const Ball& a, bool lower) {
    arf_t b;
    arf_init(b);
    if (lower)
        arb_get_lbound_arf(b, a.x, 53);
    else
        arb_get_ubound_arf(b, a.x, 53);
    const double d = arf_get_d(b, lower ? ARF_RND_FLOOR : ARF_RND_CEIL);
    arf_clear(b);
    return d;
}
inline double lowerOf(const Ball& a) { return boundOf(a, true); }
inline double upperOf(const Ball& a) { return boundOf(a, false); }
