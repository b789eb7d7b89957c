#pragma once
// The correctly rounded exp, log and pow of MPFR: 53 bits, the exponent
// range of binary64 with its subnormals, rounding to nearest.

#include <mpfr.h>

#include <cstdint>
#include <cstring>

enum class MathsFunction { exp, log, pow };

struct MathsCase {
    MathsFunction function;
    double x;
    double y;  // pow only
};

inline uint64_t bitsOf(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline double doubleOf(uint64_t u) {
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// Sets MPFR's exponent range to that of binary64; call once before use.
inline void useBinary64Range() {
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
}

inline double mpfrResult(const MathsCase& c) {
    mpfr_t r, x, y;
    mpfr_inits2(53, r, x, y, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(x, c.x, MPFR_RNDN);
    mpfr_set_d(y, c.y, MPFR_RNDN);
    int t = 0;
    switch (c.function) {
        case MathsFunction::exp: t = mpfr_exp(r, x, MPFR_RNDN); break;
        case MathsFunction::log: t = mpfr_log(r, x, MPFR_RNDN); break;
        case MathsFunction::pow: t = mpfr_pow(r, x, y, MPFR_RNDN); break;
    }
    mpfr_subnormalize(r, t, MPFR_RNDN);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(r, x, y, static_cast<mpfr_ptr>(nullptr));
    return d;
}

// How close the exact result lies to a rounding boundary (the midpoint
// between two doubles), in units of the last place: small is hard.
inline double distanceToMidpoint(const MathsCase& c) {
    mpfr_t r, x, y;
    mpfr_inits2(160, r, x, y, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(x, c.x, MPFR_RNDN);
    mpfr_set_d(y, c.y, MPFR_RNDN);
    switch (c.function) {
        case MathsFunction::exp: mpfr_exp(r, x, MPFR_RNDN); break;
        case MathsFunction::log: mpfr_log(r, x, MPFR_RNDN); break;
        case MathsFunction::pow: mpfr_pow(r, x, y, MPFR_RNDN); break;
    }
    double distance = 1.0;
    if (mpfr_regular_p(r)) {
        // r = m 2^(e-53) with m in [2^52, 2^53): the fraction of m after
        // the binary point, minus one half.
        mpfr_mul_2si(r, r, 53 - mpfr_get_exp(r), MPFR_RNDN);
        mpfr_abs(r, r, MPFR_RNDN);
        mpfr_frac(r, r, MPFR_RNDN);
        mpfr_sub_d(r, r, 0.5, MPFR_RNDN);
        distance = mpfr_get_d(r, MPFR_RNDN);
        if (distance < 0) distance = -distance;
    }
    mpfr_clears(r, x, y, static_cast<mpfr_ptr>(nullptr));
    return distance;
}
