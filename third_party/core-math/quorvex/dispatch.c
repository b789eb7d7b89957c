/* The entry points of the maths library: each function is built twice,
   once for processors with the fma instruction (-mfma) and once with the
   software fma, and the processor chooses which one runs.  Both give the
   same bits for every argument: the functions are correctly rounded.

   The choice is made once, on the first call: the hardware variant where
   cpuid reports FMA and the operating system saves the AVX registers,
   unless the environment variable QUORVEX_SOFTWARE_FMA is set to 1 (tests
   run both variants with it); quorvex_maths_set_software_fma overrides it. */
#include <cpuid.h>
#include <stdlib.h>
#include <string.h>

#include "quorvex_maths.h"

double quorvex_cr_exp_fma(double x);
double quorvex_cr_log_fma(double x);
double quorvex_cr_pow_fma(double x, double y);
double quorvex_cr_exp_soft(double x);
double quorvex_cr_log_soft(double x);
double quorvex_cr_pow_soft(double x, double y);
int quorvex_pow_1_5_4_6_5_fma(double x, double result[3]);
int quorvex_pow_1_5_4_6_5_soft(double x, double result[3]);
void quorvex_pow_1_5_4_6_5_parts_fma(double x, double hi[3], double lo[3]);
void quorvex_pow_1_5_4_6_5_parts_soft(double x, double hi[3], double lo[3]);
double quorvex_exp_fast_fma(double x);
double quorvex_exp_fast_soft(double x);
int quorvex_exp_parts_fma(double x, double *th, double *tl, double *q);
int quorvex_exp_parts_soft(double x, double *th, double *tl, double *q);
double quorvex_log_fast_fma(double x);
double quorvex_log_fast_soft(double x);
int quorvex_log_parts_fma(double x, double *u, double *t);
int quorvex_log_parts_soft(double x, double *u, double *t);

enum { kUndecided = 0, kHardware = 1, kSoftware = 2 };
static int g_variant = kUndecided;

int quorvex_maths_hardware_fma_available(void)
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
    const unsigned fma = 1u << 12, osxsave = 1u << 27, avx = 1u << 28;
    if ((ecx & (fma | osxsave | avx)) != (fma | osxsave | avx)) return 0;
    unsigned xcr0, xcr0High;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    (void)xcr0High;
    return (xcr0 & 6u) == 6u; /* SSE and AVX state saved by the system */
}

static int chosen_variant(void)
{
    const char *forced = getenv("QUORVEX_SOFTWARE_FMA");
    if (forced && strcmp(forced, "1") == 0) return kSoftware;
    return quorvex_maths_hardware_fma_available() ? kHardware : kSoftware;
}

static int variant(void)
{
    int v = __atomic_load_n(&g_variant, __ATOMIC_RELAXED);
    if (v == kUndecided) {
        v = chosen_variant();
        __atomic_store_n(&g_variant, v, __ATOMIC_RELAXED);
    }
    return v;
}

int quorvex_maths_uses_hardware_fma(void) { return variant() == kHardware; }

int quorvex_maths_set_software_fma(int software)
{
    const int before = variant() == kSoftware;
    const int v = software || !quorvex_maths_hardware_fma_available() ? kSoftware : kHardware;
    __atomic_store_n(&g_variant, v, __ATOMIC_RELAXED);
    return before;
}

/* exp's short path, with CORE-MATH's exp where its rounding test fails */
double quorvex_exp(double x) { return variant() == kHardware ? quorvex_exp_fast_fma(x) : quorvex_exp_fast_soft(x); }

int quorvex_exp_parts(double x, double *th, double *tl, double *q)
{
    return variant() == kHardware ? quorvex_exp_parts_fma(x, th, tl, q) : quorvex_exp_parts_soft(x, th, tl, q);
}

/* log's short path, with CORE-MATH's log where its rounding test fails */
double quorvex_log(double x) { return variant() == kHardware ? quorvex_log_fast_fma(x) : quorvex_log_fast_soft(x); }

int quorvex_log_parts(double x, double *u, double *t)
{
    return variant() == kHardware ? quorvex_log_parts_fma(x, u, t) : quorvex_log_parts_soft(x, u, t);
}

double quorvex_pow(double x, double y)
{
    return variant() == kHardware ? quorvex_cr_pow_fma(x, y) : quorvex_cr_pow_soft(x, y);
}

int quorvex_pow_1_5_4_6_5(double x, double result[3])
{
    return variant() == kHardware ? quorvex_pow_1_5_4_6_5_fma(x, result) : quorvex_pow_1_5_4_6_5_soft(x, result);
}

void quorvex_pow_1_5_4_6_5_parts(double x, double hi[3], double lo[3])
{
    if (variant() == kHardware)
        quorvex_pow_1_5_4_6_5_parts_fma(x, hi, lo);
    else
        quorvex_pow_1_5_4_6_5_parts_soft(x, hi, lo);
}
