/* Correctly rounded exp, log and pow (CORE-MATH), the same bits on every
   build and processor; callers in C++ use model/maths.h. */
#ifndef QUORVEX_MATHS_H
#define QUORVEX_MATHS_H

#ifdef __cplusplus
extern "C" {
#endif

double quorvex_exp(double x);
double quorvex_log(double x);
double quorvex_pow(double x, double y);

/* result[0..2] = x^1.5, x^4, x^6.5, each the bits of quorvex_pow(x, y)
   (pow_1_5_4_6_5.c).  Returns which of them (bit k for result[k]) the
   rounding test left to quorvex_pow: for tests; callers ignore it. */
int quorvex_pow_1_5_4_6_5(double x, double result[3]);

/* For tests: the double-doubles hi[k] + lo[k] the rounding test of
   quorvex_pow_1_5_4_6_5 examines, for x in [2^-60, 2^60]. */
void quorvex_pow_1_5_4_6_5_parts(double x, double hi[3], double lo[3]);

/* For tests: what the rounding test of exp's short path (exp_fast.c)
   examines, for |x| <= 707: returns kd, with exp(x) / 2^(kd >> 8) within
   6.6e-19 of th + tl + th q. */
int quorvex_exp_parts(double x, double *th, double *tl, double *q);

/* For tests: what the rounding test of log's short path (log_fast.c)
   examines: returns 0 where x goes to CORE-MATH's log, else 1 with log(x)
   within 2^-67.8 + 2^-102 |u| of u + t. */
int quorvex_log_parts(double x, double *u, double *t);

/* Whether this processor (and its operating system) offers the fma
   instruction, and whether the functions use it. */
int quorvex_maths_hardware_fma_available(void);
int quorvex_maths_uses_hardware_fma(void);

/* For tests: the software fma (nonzero) or the hardware one where there is
   one (0) from now on; returns whether the software fma was in use. */
int quorvex_maths_set_software_fma(int software);

/* The software fma itself, for tests against the instruction. */
double quorvex_soft_fma(double x, double y, double z);

#ifdef __cplusplus
}
#endif

#endif
