/* x^1.5, x^4 and x^6.5 together, each correctly rounded: the bits of
   pow(x, 1.5), pow(x, 4) and pow(x, 6.5) (the saturation curve's powers),
   in about the time of one general pow.

   Each power is formed in double-double arithmetic from sqrt(x) and x^2,
   with a relative error below 23 u^2 (u = 2^-53; the bound is derived in
   pow_1_5_4_6_5.md).  A rounding test then proves from that bound that the
   high part is the correctly rounded result; where it cannot (an exact
   midpoint, a value within 2^-98 of one relative to the result, or x
   outside [2^-60, 2^60]), the result is the general pow's.  Either way the
   result is the one correctly rounded value.

   Built twice like the library's functions: with the fma instruction
   (QUORVEX_POWERS_FMA) the exact products are fma's; without, they are
   Dekker's products in SSE2 arithmetic.  Both are exact, so both variants
   compute the same double-doubles. */
#include <stdint.h>

#include "double_bits.h"
#include "quorvex_maths.h"

#ifdef QUORVEX_POWERS_FMA
#define POW_FALLBACK quorvex_cr_pow_fma
#define POWERS quorvex_pow_1_5_4_6_5_fma
#define POWER_PARTS quorvex_pow_1_5_4_6_5_parts_fma
#else
#define POW_FALLBACK quorvex_cr_pow_soft
#define POWERS quorvex_pow_1_5_4_6_5_soft
#define POWER_PARTS quorvex_pow_1_5_4_6_5_parts_soft
#endif

double POW_FALLBACK(double x, double y);
int POWERS(double x, double result[3]);
void POWER_PARTS(double x, double hi[3], double lo[3]);

/* a b = *hi + *lo exactly (no overflow, and a b far above the subnormal
   range: both hold for the arguments below). */
static inline void exact_product(double a, double b, double *hi, double *lo)
{
    *hi = a * b;
#ifdef QUORVEX_POWERS_FMA
    *lo = __builtin_fma(a, b, -*hi);
#else
    const double split = 134217729.0; /* 2^27 + 1 */
    const double ca = split * a, cb = split * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    *lo = ((ah * bh - *hi) + ah * bl + al * bh) + al * bl;
#endif
}

/* (h, l) with |h| >= |l| as hi + lo exactly, hi = h + l rounded. */
static inline void renormalise(double h, double l, double *hi, double *lo)
{
    *hi = h + l;
    *lo = l - (*hi - h);
}

/* The three powers of x in [2^-60, 2^60] as double-doubles hi[k] + lo[k],
   |lo[k]| at most half an ulp of hi[k]. */
static inline void powers_as_double_doubles(double x, double hi[3], double lo[3])
{
    /* sqrt(x) = s + c: c = (x - s^2) / (2 s), x - s^2 formed exactly from
       the exact square (x - S is exact: S is within 3 ulp of x) and rounded
       once. */
    const double s = __builtin_sqrt(x);
    double S, Sl;
    exact_product(s, s, &S, &Sl);
    const double c = ((x - S) - Sl) / (2 * s);

    /* x^1.5 = x s + x c */
    double h, l;
    exact_product(x, s, &h, &l);
    renormalise(h, l + x * c, &hi[0], &lo[0]);

    /* x^4 = (x^2)^2, x^2 = q + ql exactly */
    double q, ql;
    exact_product(x, x, &q, &ql);
    exact_product(q, q, &h, &l);
    renormalise(h, l + (2 * q) * ql, &hi[1], &lo[1]);

    /* x^6.5 = x^4 (x^1.5 x) */
    double a, al;
    exact_product(hi[0], x, &h, &l);
    renormalise(h, l + lo[0] * x, &a, &al);
    exact_product(hi[1], a, &h, &l);
    renormalise(h, l + (hi[1] * al + lo[1] * a), &hi[2], &lo[2]);
}

/* Whether hi is the correctly rounded value of every v with
   |v - (hi + lo)| < hi 2^-98 (hi a positive normal double, |lo| at most
   half its ulp): whether the interval lies strictly inside the half-gaps
   around hi, 2^(e-53) above hi in [2^e, 2^(e+1)), and below it the same
   or, for hi = 2^e, half that.  The sums are rounded, but rounding to
   nearest is monotone and the bounds are doubles, so a rounded sum below a
   bound means the exact sum is below it too. */
static inline int rounds_to_hi(double hi, double lo)
{
    const double err = hi * 0x1p-98;                                /* exact */
    const double above = double_of(bits_of(hi) & 0x7ff0000000000000ull) * 0x1p-53; /* 2^(e-53) */
    const double below = (bits_of(hi) & 0x000fffffffffffffull) ? above : above * 0.5;
    return lo + err < above && lo - err > -below;
}

/* For tests: the double-doubles, for x in [2^-60, 2^60]. */
void POWER_PARTS(double x, double hi[3], double lo[3]) { powers_as_double_doubles(x, hi, lo); }

int POWERS(double x, double result[3])
{
    static const double exponents[3] = {1.5, 4.0, 6.5};
    if (!(x >= 0x1p-60 && x <= 0x1p60)) { /* NaN too */
        for (int k = 0; k < 3; ++k) result[k] = POW_FALLBACK(x, exponents[k]);
        return 7;
    }
    double hi[3], lo[3];
    powers_as_double_doubles(x, hi, lo);
    int fallbacks = 0;
    for (int k = 0; k < 3; ++k) {
        if (rounds_to_hi(hi[k], lo[k])) {
            result[k] = hi[k];
        } else {
            result[k] = POW_FALLBACK(x, exponents[k]);
            fallbacks |= 1 << k;
        }
    }
    return fallbacks;
}
