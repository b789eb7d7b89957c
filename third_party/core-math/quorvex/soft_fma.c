/* A correctly rounded fma (x*y + z with one rounding, to nearest, ties to
   even) for processors without the instruction. It gives the bits of the
   hardware instruction for every argument, including subnormal,
   overflowing and exactly cancelling results.

   Where nothing can overflow or underflow (nearly every call of the maths
   library), in double arithmetic with rounding to odd (below); elsewhere
   in integer arithmetic: the exact product of the two 53-bit significands (at most 106 bits) and
   the significand of z are each placed in a 128-bit integer with the
   leading bit at bit 125, aligned to the larger exponent (bits shifted out
   are kept as a sticky 1 in bit 0), added or subtracted, and the sum is
   rounded once at the position of the result's last bit. */
#include <stdint.h>
#include <string.h>

double quorvex_soft_fma(double x, double y, double z);

typedef struct {
    uint64_t hi, lo;
} wide;

static uint64_t bits_of(double d)
{
    uint64_t u;
    memcpy(&u, &d, sizeof u);
    return u;
}

static double double_of(uint64_t u)
{
    double d;
    memcpy(&d, &u, sizeof d);
    return d;
}

static int leading_bit64(uint64_t v) { return 63 - __builtin_clzll(v); }

static int leading_bit(wide w) { return w.hi ? 64 + leading_bit64(w.hi) : leading_bit64(w.lo); }

/* 64 x 64 -> 128 from 32-bit pieces (no 128-bit type on every target). */
static wide product64(uint64_t a, uint64_t b)
{
    const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    wide r;
    r.lo = (middle << 32) | (p00 & 0xffffffffu);
    r.hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return r;
}

static wide shift_left(wide w, int n)
{
    wide r = w;
    if (n <= 0) return r;
    if (n >= 64) {
        r.hi = w.lo << (n - 64);
        r.lo = 0;
    } else {
        r.hi = (w.hi << n) | (w.lo >> (64 - n));
        r.lo = w.lo << n;
    }
    return r;
}

static wide shift_right(wide w, int n)
{
    wide r = w;
    if (n <= 0) return r;
    if (n >= 128) {
        r.hi = r.lo = 0;
    } else if (n >= 64) {
        r.lo = w.hi >> (n - 64);
        r.hi = 0;
    } else {
        r.lo = (w.lo >> n) | (w.hi << (64 - n));
        r.hi = w.hi >> n;
    }
    return r;
}

static int is_zero(wide w) { return (w.hi | w.lo) == 0; }

/* w / 2^n with the bits shifted out folded into bit 0. */
static wide shift_right_sticky(wide w, int n)
{
    wide r = shift_right(w, n);
    if (n > 0 && !is_zero(w)) {
        const wide back = n >= 128 ? (wide){0, 0} : shift_left(r, n);
        if (back.hi != w.hi || back.lo != w.lo) r.lo |= 1;
    }
    return r;
}

static int compare(wide a, wide b)
{
    if (a.hi != b.hi) return a.hi < b.hi ? -1 : 1;
    if (a.lo != b.lo) return a.lo < b.lo ? -1 : 1;
    return 0;
}

static wide add(wide a, wide b)
{
    wide r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo);
    return r;
}

static wide subtract(wide a, wide b)
{
    wide r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo);
    return r;
}

/* Significand and exponent of a finite nonzero |d| = m 2^e. */
static uint64_t significand_of(uint64_t u, int *e)
{
    const int biased = (int)((u >> 52) & 0x7ff);
    const uint64_t fraction = u & 0xfffffffffffffull;
    if (biased == 0) {
        *e = 1 - 1075;
        return fraction;
    }
    *e = biased - 1075;
    return fraction | (1ull << 52);
}

static const int kTop = 125;

/* The exact sum a + b = s + e (s rounded to nearest), without branches. */
static double two_sum(double a, double b, double *e)
{
    const double s = a + b;
    const double bb = s - a;
    *e = (a - (s - bb)) + (b - bb);
    return s;
}

/* The exact product a b = p + e (Veltkamp's split, Dekker's product): no
   overflow or underflow for the arguments the fast path lets through. */
static double two_product(double a, double b, double *e)
{
    const double split = 0x1p27 + 1;
    const double ca = split * a, cb = split * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    const double p = a * b;
    *e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return p;
}

/* a + b rounded to odd: the exact sum if it is a double, otherwise the one
   of the two doubles around it whose last significand bit is 1. */
static double sum_rounded_to_odd(double a, double b)
{
    double e;
    const double s = two_sum(a, b, &e);
    uint64_t u = bits_of(s);
    if (e == 0 || (u & 1)) return s;
    /* s is even and not exact: the exact sum lies between s and its
       neighbour towards e, which is odd. */
    u += ((u >> 63) == (bits_of(e) >> 63)) ? 1 : (uint64_t)-1;
    return double_of(u);
}

/* Boldo and Melquiond's emulation of the fma ("Emulation of FMA and
   correctly rounded sums: proved algorithms using rounding to odd", IEEE
   Trans. Computers 57(4), 2008): with x y = uh + ul and z + uh = th + tl
   exactly, RN(th + RO(tl + ul)) is RN(x y + z).  Only where nothing
   overflows or underflows: x and y within 2^+-450 and z within 2^+-900
   (or 0); a result below 2^-900 is recomputed by the integer path. */
static int fast_path_applies(uint64_t ux, uint64_t uy, uint64_t uz)
{
    const unsigned ex = (unsigned)(ux >> 52) & 0x7ff, ey = (unsigned)(uy >> 52) & 0x7ff;
    const unsigned ez = (unsigned)(uz >> 52) & 0x7ff;
    return ex - (1023 - 450) <= 900 && ey - (1023 - 450) <= 900 &&
           ((uz << 1) == 0 || ez - (1023 - 900) <= 1800);
}

static double integer_fma(double x, double y, double z);

double quorvex_soft_fma(double x, double y, double z)
{
    const uint64_t ux = bits_of(x), uy = bits_of(y), uz = bits_of(z);
    if (fast_path_applies(ux, uy, uz)) {
        double ul, tl;
        const double uh = two_product(x, y, &ul);
        const double th = two_sum(z, uh, &tl);
        const double r = th + sum_rounded_to_odd(tl, ul);
        if (__builtin_fabs(r) >= 0x1p-900) return r;
    }
    return integer_fma(x, y, z);
}

static double integer_fma(double x, double y, double z)
{
    const uint64_t ux = bits_of(x), uy = bits_of(y), uz = bits_of(z);
    const int finiteProduct = ((ux >> 52) & 0x7ff) != 0x7ff && ((uy >> 52) & 0x7ff) != 0x7ff;
    /* Infinite or NaN factors, and zero products: the product is exact (or
       not a number), so one rounding is the addition's. */
    if (!finiteProduct || x == 0 || y == 0) return x * y + z;
    /* A finite product, however large, does not change an infinite z (x*y
       may overflow where the exact product does not matter). */
    if (((uz >> 52) & 0x7ff) == 0x7ff) return z + z;
    /* The exact sum is the product itself: one rounding, the product's,
       which also gives a tiny product's zero its own sign. */
    if (z == 0) return x * y;

    int ex, ey, ez;
    const uint64_t mx = significand_of(ux, &ex);
    const uint64_t my = significand_of(uy, &ey);
    const uint64_t mz = significand_of(uz, &ez);
    const int productNegative = (int)((ux ^ uy) >> 63);
    const int zNegative = (int)(uz >> 63);

    wide p = product64(mx, my);
    int ep = ex + ey;
    int shift = kTop - leading_bit(p);
    p = shift_left(p, shift);
    ep -= shift;

    wide q = {0, mz};
    shift = kTop - leading_bit64(mz);
    q = shift_left(q, shift);
    ez -= shift;

    int e;
    if (ep >= ez) {
        q = shift_right_sticky(q, ep - ez);
        e = ep;
    } else {
        p = shift_right_sticky(p, ez - ep);
        e = ez;
    }

    wide sum;
    int negative;
    if (productNegative == zNegative) {
        sum = add(p, q);
        negative = productNegative;
    } else {
        const int order = compare(p, q);
        if (order == 0) return 0.0; /* exact cancellation: +0 when rounding to nearest */
        sum = order > 0 ? subtract(p, q) : subtract(q, p);
        negative = order > 0 ? productNegative : zNegative;
    }
    const uint64_t sign = (uint64_t)negative << 63;

    /* The result's last bit: 52 below the leading bit, but not below 2^-1074. */
    const int top = leading_bit(sum);
    if (top + e > 1023) return double_of(sign | 0x7ff0000000000000ull);
    int last = top - 52;
    if (last + e < -1074) last = -1074 - e;

    uint64_t kept;
    if (last <= 0) {
        kept = shift_left(sum, -last).lo; /* exact: at most 53 bits */
    } else if (last > top + 1) {
        return double_of(sign); /* below half the smallest subnormal */
    } else {
        kept = shift_right(sum, last).lo;
        const wide rest = subtract(sum, shift_left(shift_right(sum, last), last));
        const wide half = shift_left((wide){0, 1}, last - 1);
        const int above = compare(rest, half);
        if (above > 0 || (above == 0 && (kept & 1))) ++kept;
    }
    /* kept * 2^(last + e): the biased exponent less one plus the
       significand with its leading bit carries into the exponent field,
       which also turns a subnormal rounded up into the smallest normal. */
    const int scale = last + e;
    const uint64_t magnitude = ((uint64_t)(scale + 1074) << 52) + kept;
    if (magnitude >= 0x7ff0000000000000ull) return double_of(sign | 0x7ff0000000000000ull);
    return double_of(sign | magnitude);
}
