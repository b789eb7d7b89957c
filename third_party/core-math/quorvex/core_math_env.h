/* Included (gcc/clang -include) before every CORE-MATH source we build.

   It replaces the few things the sources take from the C library or the
   compiler whose results or side effects depend on the platform:
   - __builtin_fma: in the software variant, our correctly rounded
     software fma (soft_fma.c); in the hardware variant (built with -mfma)
     the instruction itself, so nothing is replaced there;
   - __builtin_round and __builtin_roundeven: compilers call the C
     library's round/roundeven for them without SSE4.1; mingw-w64 has no
     roundeven and computes round on x87.  Ours are exact SSE2 operations
     (SSE4.1's roundsd in the hardware variant);
   - fegetround, fegetexceptflag, fesetexceptflag, feraiseexcept: the C
     libraries read and write the x87 control and status words for them;
     the arithmetic is done in SSE2, so the rounding mode and the flags
     that matter are those of MXCSR, read and written directly. */
#ifndef QUORVEX_CORE_MATH_ENV_H
#define QUORVEX_CORE_MATH_ENV_H

#include <fenv.h>
#include <stdint.h>
#include <xmmintrin.h>
#ifdef __SSE4_1__
#include <smmintrin.h>
#endif

double quorvex_soft_fma(double x, double y, double z);

#ifdef QUORVEX_CORE_MATH_SOFT_FMA
#define __builtin_fma(x, y, z) quorvex_soft_fma((x), (y), (z))
#endif

/* Round to an integer, halfway cases to even.  Where SSE4.1 is there (the
   hardware-fma variant: every processor with the fma instruction has it)
   this is its roundsd instruction, told to round to nearest even whatever
   MXCSR says.  Elsewhere: adding and subtracting 2^52 leaves the integer
   nearest to |x| (round to nearest, which is the mode the library
   requires); from 2^52 on every double is an integer.  The two agree on
   every finite x, signed zeros included; NaN and infinities never reach
   it (CORE-MATH calls it on finite values only). */
static inline double quorvex_roundeven(double x)
{
#ifdef __SSE4_1__
    const __m128d v = _mm_set_sd(x);
    return _mm_cvtsd_f64(_mm_round_sd(v, v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
#else
    const double ax = __builtin_fabs(x);
    if (!(ax < 0x1p52)) return x;
    return __builtin_copysign((ax + 0x1p52) - 0x1p52, x);
#endif
}

/* Round to an integer, halfway cases away from zero. */
static inline double quorvex_round(double x)
{
    const double ax = __builtin_fabs(x);
    if (!(ax < 0x1p52)) return x;
    double r = quorvex_roundeven(ax);
    if (r - ax == -0.5) r += 1.0;
    return __builtin_copysign(r, x);
}

#define __builtin_roundeven(x) quorvex_roundeven(x)
#define __builtin_round(x) quorvex_round(x)

/* MXCSR keeps the rounding mode in bits 13-14, the C library's FE_*
   constants (glibc and mingw-w64 alike) are the x87 positions, bits
   10-11; the exception flags are in the same bits in both. */
static inline int quorvex_fegetround(void) { return (int)((_mm_getcsr() & 0x6000u) >> 3); }

static inline int quorvex_fegetexceptflag(fexcept_t *flag, int excepts)
{
    *flag = (fexcept_t)(_mm_getcsr() & (unsigned)excepts & FE_ALL_EXCEPT);
    return 0;
}

static inline int quorvex_fesetexceptflag(const fexcept_t *flag, int excepts)
{
    const unsigned mask = (unsigned)excepts & FE_ALL_EXCEPT;
    _mm_setcsr((_mm_getcsr() & ~mask) | ((unsigned)*flag & mask));
    return 0;
}

/* The exception flags the library raises on purpose (underflow, division
   by zero), set in MXCSR too: the C libraries' feraiseexcept goes through
   the x87 environment, where an exception the caller unmasked would trap. */
static inline int quorvex_feraiseexcept(int excepts)
{
    _mm_setcsr(_mm_getcsr() | ((unsigned)excepts & FE_ALL_EXCEPT));
    return 0;
}

#define feraiseexcept(excepts) quorvex_feraiseexcept(excepts)
#define fegetround() quorvex_fegetround()
#define fegetexceptflag(flag, excepts) quorvex_fegetexceptflag((flag), (excepts))
#define fesetexceptflag(flag, excepts) quorvex_fesetexceptflag((flag), (excepts))

#endif
