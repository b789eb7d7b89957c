// The packed divisions: every value of a plan, formed two at a time (in the
// SSE2 and in the AVX encoding) and continued from other values' quotients,
// has the bits
// of its own scalar chain x / d / Tr / ... / Tr, whatever the operands
// (subnormal, infinite, NaN, signed zeros); and the plan groups and
// continues as it says.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/packed_divisions.h"
#include "tests/common/test_support.h"

namespace {

using packed_divisions::NumeratorKey;
using packed_divisions::Pending;
using packed_divisions::Plan;

// Values 0..7: chains of every shape a plan meets. 0, 1 and 2 share a
// numerator and divisor (2 continues from 1, 1 from 0); 3 is a copy of 0
// (as many divisions); 4 and 5 share a numerator but not the divisor; 6
// has a divisor alone; 7 is a long chain with nothing beside it.
constexpr NumeratorKey kA = {1}, kB = {2}, kC = {3}, kD = {4};
constexpr Pending kFixture[] = {
    {0, kA, 3, 1}, {1, kA, 3, 2}, {2, kA, 3, 4}, {3, kA, 3, 1},
    {4, kB, 7, 2}, {5, kB, 1, 2}, {6, kC, 5, 0}, {7, kD, 1, 5},
};
constexpr int kValues = 8;
constexpr Plan kPlan = packed_divisions::planOf(kFixture, kValues);

// The numerators as the caller forms them: equal keys, equal numerators.
void numeratorsOf(double a, double b, double c, double d, double* x) {
    const double of[] = {a, a, a, a, b, b, c, d};
    for (int i = 0; i < kValues; ++i) x[i] = of[i];
}

// A value's own scalar chain.
double scalarChain(double x, const Pending& p, double Tr) {
    if (p.divisor != 1) x = x / p.divisor;
    for (int j = 0; j < p.trDivisions; ++j) x = x / Tr;
    return x;
}

void divideTwoAtATime(double* x, double Tr) { packed_divisions::divideAsPlanned<kPlan>(x, Tr); }

#if defined(__x86_64__) && defined(__ELF__)
#define QV_TEST_AVX 1
[[gnu::target("avx")]] void divideTwoAtATimeWithAvx(double* x, double Tr) {
    packed_divisions::divideAsPlanned<kPlan>(x, Tr);
}
#endif

using Divide = void (*)(double*, double);

int differencesAt(Divide divide, double a, double b, double c, double d, double Tr) {
    double x[kValues], y[kValues];
    numeratorsOf(a, b, c, d, x);
    numeratorsOf(a, b, c, d, y);
    divide(x, Tr);
    int differences = 0;
    for (int i = 0; i < kValues; ++i) {
        const double expected = scalarChain(y[i], kFixture[i], Tr);
        if (!sameBits(x[i], expected) && ++differences <= 5)
            ADD_FAILURE() << "value " << i << " numerator " << y[i] << " Tr " << Tr << ": " << x[i] << " vs "
                          << expected;
    }
    return differences;
}

int differencesAtRandomOperands(Divide divide) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> exponent(-330, 330), sign(-1, 1);
    auto any = [&] { return std::pow(10.0, exponent(rng)) * (sign(rng) < 0 ? -1 : 1); };
    int differences = 0;
    for (int k = 0; k < 100000; ++k) {
        const double Tr = k % 2 ? any() : std::pow(10.0, exponent(rng) / 100);
        const double a = any(), b = any(), c = any(), d = any();
        differences += differencesAt(divide, a, b, c, d, Tr);
    }
    return differences;
}

int differencesAtOddOperands(Divide divide) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double odd[] = {0.0, -0.0, 1.0, -3.0, 5e-324, -2.2e-308, 1.7e308, inf, -inf, nan};
    int differences = 0;
    for (double x : odd)
        for (double Tr : odd) differences += differencesAt(divide, x, -x, x * 0.5, x, Tr);
    return differences;
}

// The form compiled for AVX where the processor (and the build) has it.
Divide compiledForAvxOrSkip() {
#if defined(QV_TEST_AVX)
    if (__builtin_cpu_supports("avx")) return divideTwoAtATimeWithAvx;
#endif
    return nullptr;
}

TEST(PackedDivisions, EachLaneIsItsScalarChain) { EXPECT_EQ(differencesAtRandomOperands(divideTwoAtATime), 0); }

TEST(PackedDivisions, EachLaneIsItsScalarChainAtZerosAndNonFiniteOperands) {
    EXPECT_EQ(differencesAtOddOperands(divideTwoAtATime), 0);
}

TEST(PackedDivisions, EachLaneCompiledForAvxIsItsScalarChain) {
    const Divide withAvx = compiledForAvxOrSkip();
    if (!withAvx) GTEST_SKIP() << "no AVX on this processor or build";
    EXPECT_EQ(differencesAtRandomOperands(withAvx), 0);
    EXPECT_EQ(differencesAtOddOperands(withAvx), 0);
}

// Continuations from the nearest value, copies for equal chains, and the
// longest lanes side by side: 16 lane divisions (23 if each value formed
// its own chain). A value continued goes on in its source's lane: 0, 3, 1
// and 2 in one lane of 5 steps (read after 2, 2, 3 and 5). In 9
// instructions of two lanes: that lane beside 7 (5), 4 beside 5 (3), 6
// (1).
TEST(PackedDivisions, PlanContinuesFromTheNearestQuotientAndPairsChains) {
    auto planned = [](int index) {
        for (int k = 0; k < kPlan.count; ++k)
            if (kPlan.value[k].index == index) return kPlan.value[k];
        return packed_divisions::Planned{-1, -1, 0, 0, -1};
    };
    EXPECT_EQ(planned(1).from, 0);
    EXPECT_EQ(planned(1).trDivisions, 1);
    EXPECT_EQ(planned(2).from, 1);
    EXPECT_EQ(planned(2).trDivisions, 2);
    EXPECT_EQ(planned(3).from, 0);
    EXPECT_EQ(planned(3).trDivisions, 0);
    EXPECT_EQ(planned(4).from, -1);  // another divisor: its own chain
    EXPECT_EQ(planned(5).from, -1);
    EXPECT_EQ(kPlan.rounds, 3);
    constexpr packed_divisions::LaneSet lanes = packed_divisions::lanesOf(kPlan);
    ASSERT_EQ(lanes.count, 5);
    const packed_divisions::Lane& longest = lanes.lane[0];
    EXPECT_EQ(longest.numerator, 0);
    EXPECT_EQ(longest.length, 5);
    ASSERT_EQ(longest.taps, 4);
    const packed_divisions::Tap read[] = {{0, 2}, {3, 2}, {1, 3}, {2, 5}};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(longest.tap[t].index, read[t].index);
        EXPECT_EQ(longest.tap[t].step, read[t].step);
    }
    EXPECT_EQ(packed_divisions::divisionInstructionsOf(kPlan), 9);
}

}  // namespace
