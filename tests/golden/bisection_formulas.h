// What the tests of the temperature bisection against the exact path share:
// the value a bisection step compares, the values of all 32 midpoints
// towards a target, and the run of a list of formulas through this build
// and through the core built with QUORVEX_EXACT_STEPS (exact_path_dump
// --formulas), bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "golden_formula.h"
#include "model/model_state.h"
#include "model/state_functions.h"
#include "solvers/inverse.h"
#include "solvers/volume.h"

namespace golden {

// The value a bisection step compares at midpoint T.
inline double stepValue(bool enthalpy, double T, double P) {
    return enthalpy ? calcHofTP(T, P) : calcSofTV(T, solveV(T, P, kStateTP));
}

// The midpoints of the bisection towards X, and the values compared there.
struct Midpoint {
    double T;
    double value;
};

inline std::vector<Midpoint> bisectionMidpoints(bool enthalpy, double P, double X) {
    const ModelState& m = g_modelState;
    std::vector<Midpoint> midpoints;
    double lo = m.Tmin, hi = m.Tmax;
    for (int step = 0; step < 32; ++step) {
        const double mid = (lo + hi) * 0.5;
        const double g = stepValue(enthalpy, mid, P);
        midpoints.push_back({mid, g});
        if (X > g)
            lo = mid;
        else
            hi = mid;
    }
    return midpoints;
}

inline long envOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atol(text) : fallback;
}

// Each formula through this build and through the exact path; every result
// must have the same bits.
inline void expectSameResultsAsTheExactPath(const std::vector<Formula>& formulas) {
    char path[] = "/tmp/quorvex_ties_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* out = fdopen(fd, "w");
    for (const Formula& f : formulas) std::fprintf(out, "%s\n", formulaText(f).c_str());
    std::fclose(out);
    const std::string command = std::string(QUORVEX_EXACT_PATH_DUMP) + " --formulas " + path;
    FILE* exact = popen(command.c_str(), "r");
    ASSERT_NE(exact, nullptr) << command;
    long differences = 0;
    size_t read = 0;
    char line[128];
    for (const Formula& f : formulas) {
        if (!std::fgets(line, sizeof line, exact)) break;
        ++read;
        line[std::strcspn(line, "\n")] = '\0';
        const std::string mine = resultText(evaluate(f));
        if (mine != line && ++differences <= 20)
            ADD_FAILURE() << formulaText(f) << " gives " << mine << ", exact path " << line;
    }
    EXPECT_EQ(pclose(exact), 0) << command;
    std::remove(path);
    EXPECT_EQ(read, formulas.size()) << "the exact path printed fewer results";
    EXPECT_EQ(differences, 0);
}

}  // namespace golden
