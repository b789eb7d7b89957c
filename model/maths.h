#pragma once
// exp, log and pow for the model and the solvers: correctly rounded on
// every build (CORE-MATH, third_party/core-math), so that a result depends
// on the arguments alone, never on the C library or the processor.

#include "third_party/core-math/quorvex/quorvex_maths.h"

namespace maths {

inline double exp(double x) { return quorvex_exp(x); }
inline double log(double x) { return quorvex_log(x); }
inline double pow(double x, double y) { return quorvex_pow(x, y); }

// x^1.5, x^4 and x^6.5: the bits of pow(x, 1.5), pow(x, 4.0) and
// pow(x, 6.5), for about the cost of one pow.
struct Powers1_5_4_6_5 {
    double p1_5, p4, p6_5;
};
inline Powers1_5_4_6_5 pow1_5_4_6_5(double x) {
    double r[3];
    quorvex_pow_1_5_4_6_5(x, r);
    return {r[0], r[1], r[2]};
}

}  // namespace maths
