/* A double's bits as an integer and back, for the short paths of exp, log
   and the saturation curve's powers. */
#ifndef QUORVEX_DOUBLE_BITS_H
#define QUORVEX_DOUBLE_BITS_H

#include <stdint.h>
#include <string.h>

static inline uint64_t bits_of(double d)
{
    uint64_t u;
    memcpy(&u, &d, sizeof u);
    return u;
}

static inline double double_of(uint64_t u)
{
    double d;
    memcpy(&d, &u, sizeof d);
    return d;
}

#endif
