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
