// Unit systems of the worksheet functions, selected by the code `units`:
//   1: C, bar, m3/kg, kJ/kg, kJ/(kg K)     2: F, psig, ft3/lbm, Btu/lbm, Btu/(lbm R)
//   3: K, MPa, m3/kg, kJ/kg, kJ/(kg K)     4: C, kPa, m3/kg, kJ/kg, kJ/(kg K)
//   5: C, bar, m3/kg, kcal/kg, kcal/(kg K) 6: C, kgf/cm2, m3/kg, kcal/kg, kcal/(kg K)
//   every other code (0, 7, ...): F, psia, ft3/lbm, Btu/lbm, Btu/(lbm R),
//   the internal units.
#pragma once

#include <cstdint>

#include "worksheet/xloper.h"

// User's unit to internal unit, and internal unit to user's unit; inline,
// so that a worksheet function's own code converts its arguments and its
// result.
//
// Each converter changes its value only for the codes whose unit of that
// quantity differs from the internal one. Input temperatures are scaled
// first and offset after; output temperatures are offset first and scaled
// after. An output converter divides by the constant that the input
// converter multiplies by, and the other way round.
inline double fromUserT(double x, int32_t units) {
    switch (units) {
    case 1: case 4: case 5: case 6: return x * 1.8 + 32;  // C
    case 3: return x * 1.8 - 459.67;                      // K
    default: return x;                                    // F
    }
}

inline double fromUserP(double x, int32_t units) {
    switch (units) {
    case 1: case 5: return x * 14.50377377;  // bar
    case 2: return x + 14.696;               // psig
    case 3: return x * 145.0377377;          // MPa
    case 4: return x * 0.1450377377;         // kPa
    case 6: return x * 14.22334331;          // kgf/cm2
    default: return x;                       // psia
    }
}

inline double fromUserV(double x, int32_t units) {
    switch (units) {
    case 1: case 3: case 4: case 5: case 6: return x * 16.01846353;  // m3/kg
    default: return x;                                               // ft3/lbm
    }
}

inline double fromUserH(double x, int32_t units) {
    switch (units) {
    case 1: case 3: case 4: return x / 2.326;  // kJ/kg
    case 5: case 6: return x * 1.8;            // kcal/kg
    default: return x;                         // Btu/lbm
    }
}

inline double fromUserS(double x, int32_t units) {
    switch (units) {
    case 1: case 3: case 4: return x / 4.1868;  // kJ/(kg K)
    default: return x;  // Btu/(lbm R), and kcal/(kg K), which is the same unit
    }
}

inline double toUserValueT(double x, int32_t units) {
    switch (units) {
    case 1: case 4: case 5: case 6: return (x - 32) / 1.8;
    case 3: return (x + 459.67) / 1.8;
    default: return x;
    }
}

inline double toUserValueP(double x, int32_t units) {
    switch (units) {
    case 1: case 5: return x / 14.50377377;
    case 2: return x - 14.696;
    case 3: return x / 145.0377377;
    case 4: return x / 0.1450377377;
    case 6: return x / 14.22334331;
    default: return x;
    }
}

inline double toUserValueV(double x, int32_t units) {
    switch (units) {
    case 1: case 3: case 4: case 5: case 6: return x / 16.01846353;
    default: return x;
    }
}

inline double toUserValueH(double x, int32_t units) {
    switch (units) {
    case 1: case 3: case 4: return x * 2.326;
    case 5: case 6: return x / 1.8;
    default: return x;
    }
}

inline double toUserValueS(double x, int32_t units) {
    switch (units) {
    case 1: case 3: case 4: return x * 4.1868;
    default: return x;
    }
}

// Internal unit to user's unit, stored in g_result; returns its address.
XLOPER* toUserT(double x, int32_t units);
XLOPER* toUserP(double x, int32_t units);
XLOPER* toUserV(double x, int32_t units);
XLOPER* toUserH(double x, int32_t units);
XLOPER* toUserS(double x, int32_t units);
