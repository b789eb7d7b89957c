// The floating-point state of the worksheet functions: established on entry
// from any caller's state, and the caller's state, exception flags
// included, given back on leaving.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "worksheet/fp_state.h"

#if defined(QV_FP_X86)

namespace {

double divide(double a, double b) {
    volatile double x = a;
    volatile double y = b;
    return x / y;
}

// Caller states: the defined one with and without flags, rounding up with
// FTZ and DAZ, invalid and divide-by-zero unmasked, everything unmasked
// with rounding toward zero, and every bit that may be set.
const uint32_t kCallerMxcsr[] = {0x1F80, 0x1FA0, 0xDFC0, 0x1D00, 0x6000, 0xFFFF};

TEST(FloatingPointScope, ComputesInTheDefinedStateAndGivesTheCallersBack) {
    const uint32_t own = readMxcsr();
    for (uint32_t caller : kCallerMxcsr) {
        writeMxcsr(caller);
        double third, subnormal, quotientByZero, invalid;
        uint32_t inside;
        {
            FloatingPointScope definedState;
            inside = readMxcsr();
            third = divide(1, 3);                // inexact, rounded to nearest
            subnormal = divide(DBL_MIN, 4);      // not flushed
            quotientByZero = divide(1, 0);       // divide-by-zero, masked
            invalid = divide(0, 0);              // invalid, masked
        }
        const uint32_t after = readMxcsr();
        writeMxcsr(own);
        EXPECT_EQ(inside & ~kMxcsrFlags, kDefinedMxcsr) << std::hex << caller;
        EXPECT_EQ(inside & kMxcsrFlags, caller & kMxcsrFlags) << std::hex << caller;
        EXPECT_EQ(after, caller) << std::hex << caller;
        EXPECT_EQ(third, 0x1.5555555555555p-2) << std::hex << caller;
        EXPECT_EQ(subnormal, 0x1p-1024) << std::hex << caller;
        EXPECT_EQ(quotientByZero, INFINITY) << std::hex << caller;
        EXPECT_NE(invalid, invalid) << std::hex << caller;
    }
}

// Raises the x87 divide-by-zero and precision flags (masked in the
// stand-in's own state).
void raiseX87Flags() {
    const double zero = 0;
    const double three = 3;
    double third = 0;
    asm volatile("fld1\n\tfdivl %1\n\tfstp %%st(0)\n\tfld1\n\tfdivl %2\n\tfstpl %0"
                 : "=m"(third)
                 : "m"(zero), "m"(three)
                 : "memory");
    EXPECT_EQ(readX87Status() & 0x24, 0x24);
    EXPECT_GT(third, 0);
}

TEST(FloatingPointScope, SetsTheX87FlagsToTheCallers) {
    const uint16_t control = readX87Control();
    writeX87Control(kDefinedX87Control);
    for (uint16_t flags : {uint16_t{0x00}, uint16_t{0x04}, uint16_t{0x21}, uint16_t{0x3F}}) {
        raiseX87Flags();
        writeX87StatusFlags(flags);
        EXPECT_EQ(readX87Status() & kX87StatusFlags, flags) << std::hex << flags;
    }
    writeX87StatusFlags(0);
    writeX87Control(control);
}

}  // namespace

#endif
