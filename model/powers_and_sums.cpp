/*
 * Forms integer powers and dot products by repeated operations in a fixed order, so each result
 * rounds the same way every time.
 */
#include "model/powers_and_sums.h"

double powi(double x, int32_t n) {
    double r = 1.0;
    while (n > 0) {
        r = r * x;
        n = n - 1;
    }
    // A negative n divides |n| times, and n == 0 returns 1.0; for example, powi(2.0, -2) is 1.0 /
    // 2 / 2 = 0.25.
    while (n < 0) {
        r = r / x;
        n = n + 1;
    }
    return r;
}

double dot(const double* a, const double* b, int32_t n) {
    double s = 0.0;
    for (int32_t i = 0; i < n; ++i) s = s + a[i] * b[i];
    return s;
}
