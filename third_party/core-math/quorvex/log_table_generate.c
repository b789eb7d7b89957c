/* Writes log_table.h, the constants of log_fast.c, from MPFR at 300 bits:
     cc log_table_generate.c -lmpfr -lgmp && ./a.out > log_table.h
   For j = 0..255 (the mantissa's leading 8 bits, m in [1 + j/256,
   1 + (j+1)/256)): inv_j = round(512/c_j)/512 with c_j the interval's
   centre (at most 9 significant bits, so m inv_j - 1 is a double), and
   -log(inv_j) as hi + lo (hi = RN, lo = RN of the rest); ln 2 as L2h (43
   bits, so e L2h is exact for |e| < 2^10) + L2l.  It also checks, and
   writes as a comment, the bounds log_fast.md relies on: |m inv_j - 1| <=
   2^-8 on every interval, and |s| > 2^-8 for the s the short path forms
   when e is 0 or -1.  tests/maths checks every entry against MPFR. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <mpfr.h>

static void split_into(mpfr_t v, double *hi, double *lo)
{
    mpfr_t rest;
    mpfr_init2(rest, 300);
    *hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, *hi, MPFR_RNDN); /* exact at 300 bits */
    *lo = mpfr_get_d(rest, MPFR_RNDN);
    mpfr_clear(rest);
}

int main(void)
{
    mpfr_t v, rest;
    mpfr_init2(v, 300);
    mpfr_init2(rest, 300);
    double inv[256], th[256], tl[256];
    double rMax = 0.0;
    for (int j = 0; j < 256; ++j) {
        const double c = 1.0 + (j + 0.5) / 256.0;
        inv[j] = nearbyint(512.0 / c) / 512.0;
        /* r is monotone in m: its extremes are at the interval's ends */
        const double lowEnd = 1.0 + j / 256.0, highEnd = 1.0 + (j + 1) / 256.0 - 0x1p-52;
        const double r1 = fabs(fma(lowEnd, inv[j], -1.0)), r2 = fabs(fma(highEnd, inv[j], -1.0));
        if (r1 > rMax) rMax = r1;
        if (r2 > rMax) rMax = r2;
        mpfr_set_d(v, inv[j], MPFR_RNDN);
        mpfr_log(v, v, MPFR_RNDN);
        mpfr_neg(v, v, MPFR_RNDN);
        split_into(v, &th[j], &tl[j]);
    }
    if (rMax > 0x1p-8) {
        fprintf(stderr, "|r| reaches %a > 2^-8\n", rMax);
        return 1;
    }
    double l2h, l2l;
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_prec_round(v, 43, MPFR_RNDN);
    l2h = mpfr_get_d(v, MPFR_RNDN);
    mpfr_set_prec(v, 300);
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_sub_d(v, v, l2h, MPFR_RNDN);
    l2l = mpfr_get_d(v, MPFR_RNDN);
    /* s = e L2h + th_j for the intervals the short path takes when e is 0
       (j >= 4: x >= 1 + 2^-6) and -1 (j < 252: x < 1 - 2^-7) */
    double sMin = 1.0;
    for (int j = 4; j < 256; ++j)
        if (fabs(th[j]) < sMin) sMin = fabs(th[j]);
    for (int j = 0; j < 252; ++j)
        if (fabs(-l2h + th[j]) < sMin) sMin = fabs(-l2h + th[j]);
    if (sMin <= 0x1p-8) {
        fprintf(stderr, "|s| reaches %a <= 2^-8\n", sMin);
        return 1;
    }
    printf("/* Written by log_table_generate.c (MPFR, 300 bits); do not edit.\n");
    printf("   max |m inv_j - 1| = %a, min |s| near 1 = %a */\n", rMax, sMin);
    printf("#ifndef QUORVEX_LOG_TABLE_H\n#define QUORVEX_LOG_TABLE_H\n\n");
    printf("/* ln 2 = kLogTwoHi (43 bits) + kLogTwoLo + (below 2^-97) */\n");
    printf("static const double kLogTwoHi = %a;\nstatic const double kLogTwoLo = %a;\n\n", l2h, l2l);
    printf("/* {inv_j, hi, lo}: -log(inv_j) = hi + lo + (below 2^-106) */\n");
    printf("static const double kLogTable[256][3] = {\n");
    for (int j = 0; j < 256; ++j) printf("    {%a, %a, %a},\n", inv[j], th[j], tl[j]);
    printf("};\n\n#endif\n");
    mpfr_clear(v);
    mpfr_clear(rest);
    return 0;
}
