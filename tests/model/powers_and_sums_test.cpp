/*
 * Tests powi and dot against exact results: powi at zero, positive and negative exponents must
 * equal the plain chains of multiplications or divisions, and dot must add products in index
 * order, giving zero when the count is zero or negative.
 */
#include "model/powers_and_sums.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(Powi, RepeatedMultiplicationAndDivision) {
    struct Case { double x; int n; double expected; };
    const Case cases[] = {
        {0.0, 0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 1.0},  // x is never touched
        {2.0, 10, 1024.0},
        {2.0, -10, 0.0009765625},
        {3.0, 1, 3.0},
        {-1.5, 3, -3.375},
        {0.0, -1, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) EXPECT_EQ(powi(c.x, c.n), c.expected) << c.x << "^" << c.n;
    // 1.1 is inexact in binary, so these equalities hold only if powi rounds step by step in the
    // same order.
    const double x = 1.1;
    EXPECT_EQ(powi(x, 2), x * x);
    EXPECT_EQ(powi(x, 3), x * x * x);
    EXPECT_EQ(powi(x, -1), 1.0 / x);
    EXPECT_EQ(powi(x, -2), 1.0 / x / x);
}

TEST(Dot, AddsProductsInIndexOrder) {
    const double a[] = {1e16, 1.0, -1e16};
    const double b[] = {1.0, 1.0, 1.0};
    // ((1e16 + 1) - 1e16) loses the 1 in index order; another order would keep it.
    EXPECT_EQ(dot(a, b, 3), 0.0);
    EXPECT_EQ(dot(a, b, 0), 0.0);
    EXPECT_EQ(dot(a, b, -3), 0.0);
    EXPECT_EQ(dot(a, b, 1), 1e16);
}

}  // namespace
