// The two numeric helpers whose order of operations the model's results
// depend on.
#pragma once

#include <cstdint>

// x to the integer power n by repeated multiplication (n > 0) or division
// (n < 0), starting from 1.0.
double powi(double x, int32_t n);

// Sum of a[i] * b[i], i = 0..n-1, added in index order from 0.0.
double dot(const double* a, const double* b, int32_t n);
