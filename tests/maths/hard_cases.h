#pragma once
// The arguments on which the maths library is checked against MPFR, here
// and through the Windows builds: upstream's hard-to-round inputs of log,
// exact and midpoint cases of pow, and for exp and pow the hardest of many
// arguments drawn near where results are hard (results near 1, near the
// limits of the exponent range, bases a few ulp from 1, the powers the
// saturation curve takes, exp of the model's arguments and at the ends of
// its short path).

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/maths/mpfr_reference.h"

inline std::vector<MathsCase> upstreamLogCases(const std::string& path) {
    std::vector<MathsCase> cases;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        cases.push_back({MathsFunction::log, std::strtod(line.c_str(), nullptr), 0});
    }
    return cases;
}

// Exact results and midpoints: x = k^2 for y = 0.5 and 1.5, 27-bit odd
// significands squared (54 bits: exactly halfway between two doubles),
// powers of two, integers to integer powers.
inline std::vector<MathsCase> exactPowCases() {
    std::vector<MathsCase> cases;
    std::mt19937_64 rng(18);
    for (int i = 0; i < 2000; ++i) {
        const double k = static_cast<double>((rng() >> 38) | 1);  // odd, < 2^26
        const double scale = std::ldexp(1.0, static_cast<int>(rng() % 200) - 100);
        cases.push_back({MathsFunction::pow, k * k * scale * scale, 0.5});
        cases.push_back({MathsFunction::pow, k * k * scale * scale, 1.5});
        const double odd27 = static_cast<double>((rng() >> 37) | (1ull << 26) | 1);
        cases.push_back({MathsFunction::pow, odd27 * scale, 2.0});
        cases.push_back({MathsFunction::pow, odd27 * scale, -2.0});
        cases.push_back({MathsFunction::pow, static_cast<double>(rng() % 40 + 2), static_cast<double>(rng() % 40)});
        cases.push_back({MathsFunction::pow, std::ldexp(1.0, static_cast<int>(rng() % 2000) - 1000),
                         std::ldexp(static_cast<double>(rng() % 64), -static_cast<int>(rng() % 6))});
    }
    return cases;
}

// Bases whose x^1.5, x^4 or x^6.5 is exactly halfway between two doubles
// (an odd 54-bit integer times a power of two): x = k^2 4^j, k^3 of 54
// bits; x = m 2^j, m^4 of 54 bits; x = 17^2 4^j (17^13 has 54 bits). And
// exact results: x = m 2^j with m^4 of fewer bits, 13^2 4^j to the 6.5.
inline std::vector<MathsCase> powerMidpointCases() {
    std::vector<MathsCase> cases;
    std::mt19937_64 rng(1546);
    for (int i = 0; i < 300; ++i) {
        const int j = -static_cast<int>(rng() % 12);
        const double k = 208065 + 2 * static_cast<double>(rng() % 27039);  // odd, k^3 in [2^53, 2^54)
        cases.push_back({MathsFunction::pow, std::ldexp(k * k, 2 * j - 38), 1.5});
        const double m = 9743 + 2 * static_cast<double>(rng() % 922);  // odd, m^4 in [2^53, 2^54)
        cases.push_back({MathsFunction::pow, std::ldexp(m, j - 14), 4.0});
        cases.push_back({MathsFunction::pow, std::ldexp(static_cast<double>((rng() % 4096) | 1), j - 12), 4.0});
        cases.push_back({MathsFunction::pow, std::ldexp(289.0, 2 * j - 10), 6.5});
        cases.push_back({MathsFunction::pow, std::ldexp(169.0, 2 * j - 8), 6.5});
    }
    return cases;
}

inline MathsCase candidateCase(std::mt19937_64& rng, int region) {
    std::uniform_real_distribution<double> unit(0, 1);
    const auto logUniform = [&](double lo, double hi) {
        return std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * unit(rng));
    };
    const double sign = (rng() & 1) ? 1.0 : -1.0;
    switch (region) {
        case 0: return {MathsFunction::exp, sign * logUniform(1e-18, 1e-3), 0};        // near 1
        case 1: return {MathsFunction::exp, 700 + 9.78 * unit(rng), 0};               // near overflow
        case 2: return {MathsFunction::exp, -(700 + 45.13 * unit(rng)), 0};           // subnormal results
        case 3: return {MathsFunction::exp, sign * logUniform(1e-3, 700), 0};         // everywhere else
        case 4: {                                                                      // bases a few ulp from 1
            const double x = doubleOf(bitsOf(1.0) + (rng() % 64)) * (sign > 0 ? 1 : 1 - 0x1p-53 * (rng() % 64));
            return {MathsFunction::pow, x, sign * logUniform(1, 0x1p60)};
        }
        case 5: {                                                                      // results near the range's ends
            const double x = logUniform(1e-300, 1e300);
            const double target = (rng() & 1) ? 1023.9 : -1074.5;
            return {MathsFunction::pow, x, target / std::log2(x) * (1 + 1e-4 * (unit(rng) - 0.5))};
        }
        case 6: {                                                                      // the saturation curve's powers
            static const double kExponents[] = {1.5, 4.0, 6.5, 0.187};
            return {MathsFunction::pow, 0.63 * unit(rng), kExponents[rng() % 4]};
        }
        case 7: return {MathsFunction::pow, logUniform(1e-10, 1e10), sign * logUniform(1e-3, 30)};
        case 8: return {MathsFunction::exp, -50 * unit(rng), 0};                        // the model's -gamma delta^2
        default: {                                                                     // exp's short path at its ends
            const double x = 707 - 1e-9 * unit(rng);
            return {MathsFunction::exp, (rng() & 1) ? x : -x, 0};
        }
    }
}

// The `keep` hardest of `draws` candidates of each region.
inline std::vector<MathsCase> nearHardCases(int draws, int keep) {
    std::vector<MathsCase> cases;
    std::mt19937_64 rng(20261213);
    for (int region = 0; region < 10; ++region) {
        std::vector<std::pair<double, MathsCase>> scored;
        for (int i = 0; i < draws; ++i) {
            const MathsCase c = candidateCase(rng, region);
            scored.push_back({distanceToMidpoint(c), c});
        }
        std::partial_sort(scored.begin(), scored.begin() + keep, scored.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 0; i < keep; ++i) cases.push_back(scored[i].second);
    }
    return cases;
}

// Special arguments: zeros, infinities, NaN, negative bases, the extremes.
inline std::vector<MathsCase> specialCases() {
    const double inf = INFINITY, nan = NAN;
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, inf, -inf, nan, 0x1p-1074, 0x1p-1022,
                             0x1.fffffffffffffp+1023, -3.0, 709.782712893384, -745.1332191019412, 1e-320,
                             707.0, -707.0, 0x1.6180000000001p+9, -0x1.6180000000001p+9, -0x1p-1074};
    std::vector<MathsCase> cases;
    for (double x : values) {
        cases.push_back({MathsFunction::exp, x, 0});
        cases.push_back({MathsFunction::log, x, 0});
        for (double y : values) cases.push_back({MathsFunction::pow, x, y});
    }
    return cases;
}

// Random arguments of exp's short path, for the Windows builds' check: the
// model's -gamma delta^2 in [-50, 0], the whole range [-707, 707], and
// both sides of rounding boundaries of kd (x at (kd + 1/2) ln(2)/256).
inline std::vector<MathsCase> expShortPathCases(int count) {
    std::vector<MathsCase> cases;
    std::mt19937_64 rng(256);
    std::uniform_real_distribution<double> model(-50, 0), range(-707, 707);
    for (int i = 0; i < count; ++i) {
        cases.push_back({MathsFunction::exp, model(rng), 0});
        if (i % 4 == 0) cases.push_back({MathsFunction::exp, range(rng), 0});
        if (i % 8 == 0) {
            const double boundary = (std::floor(range(rng) * 256 / M_LN2) + 0.5) * M_LN2 / 256;
            for (double x : {boundary, std::nextafter(boundary, 0.0), std::nextafter(boundary, 1000.0)})
                cases.push_back({MathsFunction::exp, x, 0});
        }
    }
    return cases;
}

inline std::vector<MathsCase> allHardCases(const std::string& logWorstCases, int draws, int keep) {
    std::vector<MathsCase> cases = upstreamLogCases(logWorstCases);
    for (const auto& part : {exactPowCases(), powerMidpointCases(), nearHardCases(draws, keep), specialCases()})
        cases.insert(cases.end(), part.begin(), part.end());
    return cases;
}
