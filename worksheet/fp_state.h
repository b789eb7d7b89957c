// The floating-point state the worksheet functions compute under, and the
// calls that read and write it.
//
// Excel calls the worksheet functions on its own thread with whatever
// state that thread has: another add-in or a library in the process may
// have narrowed the x87 precision, changed the rounding, set
// flush-to-zero or unmasked exceptions. The results are defined for IEEE
// double arithmetic rounding to nearest, with subnormals kept and every
// exception masked, so each worksheet function establishes that state on
// entry (FloatingPointScope) and gives the caller's state back, exception
// flags included, before it returns: the caller sees no flag raised by us.
//
// SSE: MXCSR 0x1F80 (round to nearest, all exceptions masked, no FTZ, no
// DAZ): all our arithmetic, exp, log and pow included (third_party/
// core-math, correctly rounded in SSE2 on every build), is done there.
// x87: control word 0x037F (64-bit precision, round to nearest, all
// exceptions masked) on 32-bit x86 only, whose calling convention returns
// doubles on the x87 stack and which converts 64-bit integers there: no
// result depends on the x87 precision or rounding, but loading a
// subnormal or a signalling NaN would trap where the caller has unmasked
// the denormal or invalid exception. On x86-64 (Linux and Windows)
// nothing we run uses the x87 unit, and it is left alone.
//
// On entry each register is read and compared, and written only where it
// differs. On leaving, MXCSR is written back from the caller's copy
// without reading it first: our arithmetic nearly always raises the
// inexact flag, so the register differs from the caller's whenever the
// caller's inexact flag was clear, and reading MXCSR (stmxcsr) costs more
// than writing it (on AMD Zen 4 some 16 cycles against 3 of throughput).
// The x87 words, with x87, are read and compared on both sides.
#pragma once

#include <cstdint>

// QV_FP_X86: the registers can be read and written. QV_FP_X87: the
// worksheet functions establish the x87 state as well as MXCSR.
#if defined(__x86_64__) || defined(__i386__)
#define QV_FP_X86 1
#if defined(__i386__)
#define QV_FP_X87 1
#endif
#endif

// MXCSR: exception flags in bits 0-5 (DAZ is bit 6), masks in 7-12,
// rounding in 13-14, flush-to-zero in 15.
constexpr uint32_t kDefinedMxcsr = 0x1F80;
constexpr uint32_t kMxcsrFlags = 0x3F;
// x87 control word of the defined state; the status word's exception
// flags (bits 0-5) with the stack fault and summary bits (6, 7).
constexpr uint16_t kDefinedX87Control = 0x037F;
constexpr uint16_t kX87StatusFlags = 0xFF;

#if defined(QV_FP_X86)

inline uint32_t readMxcsr() {
    uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    return mxcsr;
}

inline void writeMxcsr(uint32_t mxcsr) {
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

inline uint16_t readX87Control() {
    uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control) : : "memory");
    return control;
}

inline void writeX87Control(uint16_t control) {
    asm volatile("fldcw %0" : : "m"(control) : "memory");
}

inline uint16_t readX87Status() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status) : : "memory");
    return status;
}

// Sets the exception flags, stack fault and summary bits of the status
// word to those of `status`, through the environment: fnclex alone when
// they are to be clear. The control word must mask every exception.
inline void writeX87StatusFlags(uint16_t status) {
    if ((status & kX87StatusFlags) == 0) {
        asm volatile("fnclex" : : : "memory");
        return;
    }
    // The 32-bit protected-mode environment: control, status and tag words
    // each in the low half of a 32-bit slot, then the last instruction and
    // operand pointers.
    uint32_t environment[7];
    asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
    environment[1] = (environment[1] & ~uint32_t{kX87StatusFlags}) | (status & kX87StatusFlags);
    asm volatile("fldenv %0" : : "m"(environment) : "memory");
}

#endif

// The caller's state, kept by the scope to be given back.
struct CallerFloatingPoint {
    uint32_t mxcsr;
    uint16_t x87Control;
    uint16_t x87Status;
};

// Establishes the defined state, keeping the caller's exception flags.
inline CallerFloatingPoint enterDefinedFloatingPoint() {
    CallerFloatingPoint caller = {};
#if defined(QV_FP_X86)
    caller.mxcsr = readMxcsr();
    if ((caller.mxcsr & ~kMxcsrFlags) != kDefinedMxcsr) {
        writeMxcsr(kDefinedMxcsr | (caller.mxcsr & kMxcsrFlags));
    }
#endif
#if defined(QV_FP_X87)
    caller.x87Control = readX87Control();
    caller.x87Status = readX87Status();
    if (caller.x87Control != kDefinedX87Control) {
        writeX87Control(kDefinedX87Control);
    }
#endif
    return caller;
}

// Gives the caller's state back: its control settings and exactly its
// exception flags, clearing those that our arithmetic raised.
inline void leaveDefinedFloatingPoint(const CallerFloatingPoint& caller) {
#if defined(QV_FP_X87)
    // The flags first, while every exception is still masked.
    if (((readX87Status() ^ caller.x87Status) & kX87StatusFlags) != 0) {
        writeX87StatusFlags(caller.x87Status);
    }
    if (caller.x87Control != kDefinedX87Control) {
        writeX87Control(caller.x87Control);
    }
#endif
#if defined(QV_FP_X86)
    writeMxcsr(caller.mxcsr);
#endif
    (void)caller;
}

// An empty asm statement that reads and writes the argument: arithmetic on
// it cannot be scheduled before this point (an asm with a memory clobber
// orders memory, not values kept in registers).
inline void pinArgument(double& argument) {
#if defined(__GNUC__) && defined(QV_FP_X86)
    asm volatile("" : "+x"(argument));  // in its SSE register, where the arithmetic takes it
#elif defined(__GNUC__)
    asm volatile("" : "+m"(argument));
#else
    (void)argument;
#endif
}

// Holds the defined state from its construction to the end of the
// enclosing block: the first line of every worksheet function, which hands
// it its double arguments, so that none is computed with before the state
// is set.
struct FloatingPointScope {
    CallerFloatingPoint caller = enterDefinedFloatingPoint();
    template <class... Arguments>
    explicit FloatingPointScope(Arguments&... arguments) {
        (pinArgument(arguments), ...);
    }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;
    ~FloatingPointScope() { leaveDefinedFloatingPoint(caller); }
};
