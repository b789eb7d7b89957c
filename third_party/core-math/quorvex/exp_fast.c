/* exp(x), correctly rounded: the bits of CORE-MATH's exp for every x, on a
   shorter path for |x| <= 707.

   x = kd ln(2)/256 + r, kd = round(x 256/ln 2), |r| < 2^-9.5, and
   exp(x) = 2^(kd >> 8) T exp(r), T = 2^((kd & 255)/256) a double-double
   th + tl from a table, exp(r) = 1 + q with q from rh + rl = r (rh exact)
   and a polynomial of degree 5.  Then th + tl + th q is within 2^-60 of
   exp(x) / 2^(kd >> 8) (the bound is derived in exp_fast.md), and a
   rounding test proves that every value that close rounds to the same
   double; where it cannot (about one argument in 90), or outside the
   range, the result is CORE-MATH's exp.  Either way the result is the one
   correctly rounded value.  With the fma instruction the chain from x to
   the result is nine operations long.  The proof takes rounding to
   nearest, the mode every caller computes in (worksheet/fp_state.h).

   Built twice like the library's functions: with the fma instruction
   (QUORVEX_EXP_FMA) the products with a sum are fma's and rh comes from
   one; without, they are two operations and rh comes from Dekker's exact
   product in SSE2 arithmetic.  The bound holds for both. */
#include <stdint.h>

#include "exp_table.h"
#include "double_bits.h"
#include "quorvex_maths.h"

#ifdef QUORVEX_EXP_FMA
#define EXP_FALLBACK quorvex_cr_exp_fma
#define EXP_FAST quorvex_exp_fast_fma
#define EXP_PARTS quorvex_exp_parts_fma
#define MUL_ADD(a, b, c) __builtin_fma(a, b, c)
#else
#define EXP_FALLBACK quorvex_cr_exp_soft
#define EXP_FAST quorvex_exp_fast_soft
#define EXP_PARTS quorvex_exp_parts_soft
#define MUL_ADD(a, b, c) ((a) * (b) + (c))
#endif

double EXP_FALLBACK(double x);
double EXP_FAST(double x);
int EXP_PARTS(double x, double *th, double *tl, double *q);

static const double kShift = 0x1.8p52;                  /* adding it rounds to an integer */
static const double kErr = 0x1p-59;                     /* the rounding test's margin */
static const uint64_t kLargest = 0x4086180000000000ull; /* 707.0 */

/* For |x| <= 707: returns kd, and th, tl, q with
   |exp(x) / 2^(kd >> 8) - (th + tl + th q)| < 6.6e-19. */
static inline int64_t reduced(double x, double *th, double *tl, double *q)
{
    /* kd = round(x 256/ln 2): adding the shift rounds to an integer, and
       t's significand holds kd in its low bits. */
    const double t = MUL_ADD(x, kExpInvStep, kShift);
    const double kd = t - kShift;
    const int64_t k = (int64_t)(bits_of(t) - bits_of(kShift));

    /* r = x - kd ln(2)/256 = rh + rl: rh = x - kd kExpStepHi is a double
       and formed exactly, rl = -kd kExpStepLo rounded once, |rl| < 2^-45. */
#ifdef QUORVEX_EXP_FMA
    const double rh = __builtin_fma(-kd, kExpStepHi, x);
#else
    const double split = 134217729.0; /* 2^27 + 1: Dekker's kd kExpStepHi = ph + pl */
    const double ca = split * kd, cb = split * kExpStepHi;
    const double ah = ca - (ca - kd), al = kd - ah;
    const double bh = cb - (cb - kExpStepHi), bl = kExpStepHi - bh;
    const double ph = kd * kExpStepHi;
    const double pl = ((ah * bh - ph) + ah * bl + al * bh) + al * bl;
    const double rh = (x - ph) - pl;
#endif
    const double rl = -(kd * kExpStepLo);

    /* q = exp(r) - 1 = rh + rl (1 + rh) + rh^2/2 + ... + rh^5/120 */
    const double c3 = 0x1.5555555555555p-3, c4 = 0x1.5555555555555p-5, c5 = 0x1.1111111111111p-7;
    const double r2 = rh * rh;
    const double a = rh + MUL_ADD(r2, MUL_ADD(rh, c3, 0.5), MUL_ADD(rl, rh, rl));
    *q = MUL_ADD(r2 * r2, MUL_ADD(rh, c5, c4), a);
    *th = kExp2Table[k & 255][0];
    *tl = kExp2Table[k & 255][1];
    return k;
}

int EXP_PARTS(double x, double *th, double *tl, double *q) { return (int)reduced(x, th, tl, q); }

double EXP_FAST(double x)
{
    if ((bits_of(x) & 0x7fffffffffffffffull) > kLargest) return EXP_FALLBACK(x); /* NaN and infinities too */
    double th, tl, q;
    const int64_t k = reduced(x, &th, &tl, &q);
    /* up and down bracket every value within kErr of th + tl + th q: if
       they are the same double, so is the correctly rounded exp(x) / 2^e.
       It lies in [0.99, 2) and 2^e in [2^-1020, 2^1019]: the scaling is
       exact. */
    const double up = th + MUL_ADD(th, q, tl + kErr), down = th + MUL_ADD(th, q, tl - kErr);
    if (up != down) return EXP_FALLBACK(x);
    return up * double_of((uint64_t)((k >> 8) + 1023) << 52);
}
