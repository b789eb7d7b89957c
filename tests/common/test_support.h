// What many tests need: exact comparison of doubles and the model state.
#pragma once

#include <cmath>
#include <cstring>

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
