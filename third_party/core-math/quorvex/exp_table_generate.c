/* Writes exp_table.h, the constants of exp_fast.c, from MPFR at 300 bits:
     cc exp_table_generate.c -lmpfr -lgmp && ./a.out > exp_table.h
   2^(j/256) for j = 0..255 as hi + lo (hi = RN(2^(j/256)), lo = RN of the
   rest), 256/ln 2 rounded, and ln(2)/256 as L1 + L2 (L1 = RN(ln 2/256),
   L2 = RN of the rest).  tests/maths checks every entry against MPFR. */
#include <stdio.h>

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
    mpfr_t v;
    mpfr_init2(v, 300);
    printf("/* Written by exp_table_generate.c (MPFR, 300 bits); do not edit. */\n");
    printf("#ifndef QUORVEX_EXP_TABLE_H\n#define QUORVEX_EXP_TABLE_H\n\n");
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_ui_div(v, 256, v, MPFR_RNDN);
    printf("/* 256 / ln 2, rounded */\nstatic const double kExpInvStep = %a;\n", mpfr_get_d(v, MPFR_RNDN));
    double hi, lo;
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_div_ui(v, v, 256, MPFR_RNDN);
    split_into(v, &hi, &lo);
    printf("/* ln(2) / 256 = kExpStepHi + kExpStepLo + (below 2^-114) */\n");
    printf("static const double kExpStepHi = %a;\nstatic const double kExpStepLo = %a;\n\n", hi, lo);
    printf("/* 2^(j/256) = kExp2Table[j][0] + kExp2Table[j][1] + (below 2^-106) */\n");
    printf("static const double kExp2Table[256][2] = {\n");
    for (int j = 0; j < 256; ++j) {
        mpfr_set_ui(v, j, MPFR_RNDN);
        mpfr_div_ui(v, v, 256, MPFR_RNDN); /* exact */
        mpfr_exp2(v, v, MPFR_RNDN);
        split_into(v, &hi, &lo);
        printf("    {%a, %a},\n", hi, lo);
    }
    printf("};\n\n#endif\n");
    mpfr_clear(v);
    return 0;
}
