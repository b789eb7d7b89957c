/* log(x), correctly rounded: the bits of CORE-MATH's log for every x, on a
   shorter path for normal x > 0 outside [1 - 2^-7, 1 + 2^-6).

   x = 2^e m, m in [1, 2); j = m's leading 8 fraction bits picks inv_j (9
   bits, near 1/m) and -log(inv_j) = th + tl from a table, and
   log(x) = e ln 2 - log(inv_j) + log1p(r), r = m inv_j - 1 a double
   (formed exactly), |r| <= 2^-8.  s + sl = e kLogTwoHi + th and
   u + ul = s + r exactly (Fast2Sum), the rest is the tail
   t = r^2 q(r) + (ul + (sl + (tl + e kLogTwoLo))) with q a degree-6
   polynomial; u + t is within 2^-67.8 + 2^-102 |u| of log(x) (derived in
   log_fast.md), and a rounding test proves that every value that close
   rounds to the same double; where it cannot (about one argument in 50),
   or for other x, the result is CORE-MATH's log.  The proof takes rounding
   to nearest, the mode every caller computes in (worksheet/fp_state.h).

   Built twice like the library's functions: with the fma instruction
   (QUORVEX_LOG_FMA) r is one fma and the products with a sum are fma's;
   without, r comes from m split in two halves whose products with inv_j
   are exact, and the products with a sum are two operations.  The bound
   holds for both. */
#include <stdint.h>

#include "log_table.h"
#include "double_bits.h"
#include "quorvex_maths.h"

#ifdef QUORVEX_LOG_FMA
#define LOG_FALLBACK quorvex_cr_log_fma
#define LOG_FAST quorvex_log_fast_fma
#define LOG_PARTS quorvex_log_parts_fma
#define MUL_ADD(a, b, c) __builtin_fma(a, b, c)
#else
#define LOG_FALLBACK quorvex_cr_log_soft
#define LOG_FAST quorvex_log_fast_soft
#define LOG_PARTS quorvex_log_parts_soft
#define MUL_ADD(a, b, c) ((a) * (b) + (c))
#endif

double LOG_FALLBACK(double x);
double LOG_FAST(double x);
int LOG_PARTS(double x, double *u, double *t);

static const uint64_t kSmallestNormal = 0x0010000000000000ull;
static const uint64_t kNearOneLow = 0x3fefc00000000000ull;  /* 1 - 2^-7 */
static const uint64_t kNearOneHigh = 0x3ff0400000000000ull; /* 1 + 2^-6 */
static const double kRel = 0x1p-59;                         /* the rounding test's margin, relative to u */

/* Whether x takes the short path: positive normal x (zero, negative,
   subnormal, inf and NaN fall outside the unsigned range) outside
   [1 - 2^-7, 1 + 2^-6). */
static inline int on_short_path(uint64_t b)
{
    return b - kSmallestNormal < 0x7ff0000000000000ull - kSmallestNormal && b - kNearOneLow >= kNearOneHigh - kNearOneLow;
}

/* For x on the short path: u and t with |log(x) - (u + t)| below
   2^-67.8 + 2^-102 |u|, |u| > 2^-7.02. */
static inline void reduced(uint64_t b, double *uOut, double *tOut)
{
    const int e = (int)(b >> 52) - 1023;
    const unsigned j = (unsigned)(b >> 44) & 255u;
    const double m = double_of((b & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
    const double inv = kLogTable[j][0], th = kLogTable[j][1], tl = kLogTable[j][2];

    /* r = m inv - 1, exactly: a multiple of 2^-61 below 2^-8 */
#ifdef QUORVEX_LOG_FMA
    const double r = __builtin_fma(m, inv, -1.0);
#else
    const double mh = double_of(bits_of(m) & 0xfffffffff8000000ull); /* 27 bits */
    const double ml = m - mh;                                           /* 26 bits */
    const double r = (mh * inv - 1.0) + ml * inv;
#endif

    /* s + sl = e kLogTwoHi + th (e kLogTwoHi is exact; |it| >= |th| or it is 0) */
    const double ed = (double)e;
    const double hs = ed * kLogTwoHi;
    const double s = hs + th;
    const double sl = th - (s - hs);
    /* u + ul = s + r (|s| > 2^-8 >= |r|) */
    const double u = s + r;
    const double ul = r - (u - s);

    /* q(r) = (log1p(r) - r) / r^2 to degree 6 */
    const double q6 = MUL_ADD(r, -0x1p-3, 0x1.2492492492492p-3);
    const double q5 = MUL_ADD(r, q6, -0x1.5555555555555p-3);
    const double q4 = MUL_ADD(r, q5, 0x1.999999999999ap-3);
    const double q3 = MUL_ADD(r, q4, -0x1p-2);
    const double q2 = MUL_ADD(r, q3, 0x1.5555555555555p-2);
    const double q = MUL_ADD(r, q2, -0x1p-1);
    const double r2 = r * r;
    const double small = ul + (sl + MUL_ADD(ed, kLogTwoLo, tl));
    *tOut = MUL_ADD(r2, q, small);
    *uOut = u;
}

int LOG_PARTS(double x, double *u, double *t)
{
    if (!on_short_path(bits_of(x))) return 0;
    reduced(bits_of(x), u, t);
    return 1;
}

double LOG_FAST(double x)
{
    const uint64_t b = bits_of(x);
    if (!on_short_path(b)) return LOG_FALLBACK(x);
    double u, t;
    reduced(b, &u, &t);

    /* up and down bracket every value within E of u + t: if they are the
       same double, so is the correctly rounded log(x). */
    const double margin = __builtin_fabs(u) * kRel;
    const double up = u + (t + margin), down = u + (t - margin);
    if (up != down) return LOG_FALLBACK(x);
    return up;
}
