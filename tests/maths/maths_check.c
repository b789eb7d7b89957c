/* The maths library of a Windows build against results read from standard
   input (maths_cases: "exp|log|pow X Y RESULT", bits in hex; powers 1.5, 4
   and 6.5 through quorvex_pow_1_5_4_6_5 as well), on the fma
   path this run takes (QUORVEX_SOFTWARE_FMA=1 forces the software one),
   and, where the processor has the instruction, the software fma against
   it on random triples.  Prints a summary; exits 1 on any difference. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "quorvex_maths.h"

static double double_of(uint64_t u)
{
    double d;
    memcpy(&d, &u, sizeof d);
    return d;
}

static uint64_t bits_of(double d)
{
    uint64_t u;
    memcpy(&u, &d, sizeof u);
    return u;
}

static int same(double a, double b) { return (a != a && b != b) || bits_of(a) == bits_of(b); }

__attribute__((target("fma"))) static double hardware_fma(double x, double y, double z)
{
    return __builtin_fma(x, y, z);
}

static uint64_t g_state = 0x9e3779b97f4a7c15ull;

static uint64_t next_random(void)
{
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return g_state;
}

static long fma_differences(long draws)
{
    long differences = 0;
    for (long i = 0; i < draws; ++i) {
        const double x = double_of(next_random()), y = double_of(next_random());
        /* half the triples with z cancelling the product */
        const double z = (i & 1) ? double_of(next_random()) : -(x * y);
        if (!same(quorvex_soft_fma(x, y, z), hardware_fma(x, y, z)) && ++differences <= 5)
            printf("fma(%a, %a, %a): software %a, instruction %a\n", x, y, z, quorvex_soft_fma(x, y, z),
                   hardware_fma(x, y, z));
    }
    return differences;
}

int main(void)
{
    char name[8];
    uint64_t xb, yb, rb;
    long cases = 0, differences = 0;
    while (scanf("%7s %" SCNx64 " %" SCNx64 " %" SCNx64, name, &xb, &yb, &rb) == 4) {
        const double x = double_of(xb), y = double_of(yb), want = double_of(rb);
        double got;
        if (strcmp(name, "exp") == 0) got = quorvex_exp(x);
        else if (strcmp(name, "log") == 0) got = quorvex_log(x);
        else got = quorvex_pow(x, y);
        ++cases;
        if (!same(got, want) && ++differences <= 10)
            printf("%s(%a, %a): %a, correctly rounded %a\n", name, x, y, got, want);
        if (strcmp(name, "pow") == 0 && (y == 1.5 || y == 4.0 || y == 6.5)) {
            double powers[3];
            quorvex_pow_1_5_4_6_5(x, powers);
            got = powers[y == 1.5 ? 0 : y == 4.0 ? 1 : 2];
            ++cases;
            if (!same(got, want) && ++differences <= 10)
                printf("pow_1_5_4_6_5(%a) to the %g: %a, correctly rounded %a\n", x, y, got, want);
        }
    }
    printf("fma path: %s\n", quorvex_maths_uses_hardware_fma() ? "hardware" : "software");
    printf("%ld cases, %ld differ from the correctly rounded results\n", cases, differences);
    long fma = 0;
    if (quorvex_maths_hardware_fma_available()) {
        fma = fma_differences(1000000);
        printf("software fma against the instruction: %ld of 1000000 triples differ\n", fma);
    } else {
        printf("software fma against the instruction: no instruction on this processor\n");
    }
    return cases > 0 && differences == 0 && fma == 0 ? 0 : 1;
}
