// What many tests need: exact comparison of doubles, the model state, and
// seeded random draws.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "model/model_state.h"

// Exact equality of two doubles, signed zeros told apart, any NaN equal to
// any NaN.
inline bool sameBits(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The model state, derived on first use: each test may run in a process of
// its own, before any other model call.
inline const ModelState& model() {
    ensureModel();
    return g_modelState;
}

// Seeded draws for tests that sample states: uniform, and uniform in the
// logarithm (pressures, volumes).
struct RandomDraws {
    explicit RandomDraws(uint64_t seed) : rng(seed) {}
    std::mt19937_64 rng;
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
};
