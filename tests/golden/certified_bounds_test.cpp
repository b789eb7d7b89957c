// The solver with its certified bounds and enclosures against the exact
// step-by-step path (the core built with QUORVEX_EXACT_STEPS, run as a
// separate program): the same calls must give the same bits.
//  - random calls over every solver's domain: QUORVEX_DIFFERENTIAL_CALLS
//    (default 20000; run with 10^6 after a change of the bounds), seed
//    QUORVEX_DIFFERENTIAL_SEED;
//  - ties (tie_calls.h): the pressures the exact path compares, used as
//    targets exactly and one ulp either side: QUORVEX_TIE_CALLS (default
//    20000), the same seed;
//  - both on the isotherms above 1300 F, whose loop at large volumes the
//    searches cross (random_calls.h, tie_calls.h, looped):
//    QUORVEX_LOOPED_CALLS (default 2000 of each), the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "golden_formula.h"
#include "random_calls.h"
#include "tie_calls.h"

namespace {

long envOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atol(text) : fallback;
}

// Runs the exact path on the same sample and compares line by line.
template <class Sample>
void compareWithExactPath(Sample& sample, long calls, long seed, const char* extra) {
    std::string command = std::string(QUORVEX_EXACT_PATH_DUMP) + " " + std::to_string(calls) + " " +
                          std::to_string(seed) + extra;
    FILE* exact = popen(command.c_str(), "r");
    ASSERT_NE(exact, nullptr) << command;
    long differences = 0, read = 0;
    char line[128];
    for (long k = 0; k < calls; ++k) {
        golden::Formula f = sample.next();
        std::string mine = golden::resultText(golden::evaluate(f));
        if (!std::fgets(line, sizeof line, exact)) break;
        ++read;
        line[std::strcspn(line, "\n")] = '\0';
        if (mine != line && ++differences <= 20)
            ADD_FAILURE() << "call " << k << ": " << golden::formulaText(f) << " gives " << mine
                          << ", exact path " << line;
    }
    EXPECT_EQ(pclose(exact), 0) << command;
    EXPECT_EQ(read, calls) << "the exact path printed fewer results";
    EXPECT_EQ(differences, 0);
}

TEST(CertifiedBounds, SameResultsAsTheExactPath) {
    const long calls = envOr("QUORVEX_DIFFERENTIAL_CALLS", 20000);
    const long seed = envOr("QUORVEX_DIFFERENTIAL_SEED", 20261211);
    golden::RandomCalls sample(static_cast<uint64_t>(seed));
    compareWithExactPath(sample, calls, seed, "");
}

TEST(CertifiedBounds, TiesAtTheComparedValuesSameAsTheExactPath) {
    const long calls = envOr("QUORVEX_TIE_CALLS", 20000);
    const long seed = envOr("QUORVEX_DIFFERENTIAL_SEED", 20261211);
    golden::TieCalls sample(static_cast<uint64_t>(seed));
    compareWithExactPath(sample, calls, seed, " ties");
}

TEST(CertifiedBounds, LoopedIsothermsSameAsTheExactPath) {
    const long calls = envOr("QUORVEX_LOOPED_CALLS", 2000);
    const long seed = envOr("QUORVEX_DIFFERENTIAL_SEED", 20261211);
    golden::RandomCalls sample(static_cast<uint64_t>(seed), true);
    compareWithExactPath(sample, calls, seed, " looped");
    golden::TieCalls ties(static_cast<uint64_t>(seed), true);
    compareWithExactPath(ties, calls, seed, " looped-ties");
}

}  // namespace
