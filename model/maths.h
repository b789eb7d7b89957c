#pragma once
// exp, log and pow for the model and the solvers: correctly rounded on
// every build (CORE-MATH, third_party/core-math), so that a result depends
// on the arguments alone, never on the C library or the processor.

#include "third_party/core-math/quorvex/quorvex_maths.h"

namespace maths {

inline double exp(double x) { return quorvex_exp(x); }
inline double log(double x) { return quorvex_log(x); }
inline double pow(double x, double y) { return quorvex_pow(x, y); }

}  // namespace maths
