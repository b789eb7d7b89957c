// Whether the variants of the model and the solvers compiled for AVX and for
// the fused multiply-add run on this processor. The answer is worked out on
// the first call (cpuid, and that the operating system saves the AVX
// registers), not by a constructor, so that it is right however early the
// add-in is called; every variant gives the bits of the two-lane SSE2 code.
// QUORVEX_NO_AVX=1 in the environment of the first call keeps the SSE2 code
// (the tests run both).
#pragma once

// The builds that have the variants: x86-64 ELF, and the Windows builds,
// where the assembler encodes every aligned vector move as the unaligned
// one (QUORVEX_UNALIGNED_VECTOR_MOVES, set by the build with
// -Wa,-muse-unaligned-vector-move; the VEX forms of the other instructions
// never require an aligned memory operand), so that no operand the code
// compiled for AVX moves can fault on its alignment, on a stack that
// Windows keeps aligned to 16 bytes (64-bit) or only to 4 (32-bit).
#if (defined(__x86_64__) && defined(__ELF__)) || defined(QUORVEX_UNALIGNED_VECTOR_MOVES)
#define QV_VECTOR_VARIANTS 1
#endif

namespace vector_variants {

enum : int { kDecided = 1, kAvx = 2, kFma = 4 };

// The processor's answers: cpuid's AVX, FMA and OSXSAVE bits, and XCR0's
// SSE and AVX state bits.
struct ProcessorReport {
    bool avx, fma, osxsave, xcr0SavesAvx;
};

// kDecided with kAvx where the AVX variants may run, and kFma where the
// fused multiply-add variants may run too; none of either with keepSse2.
int variantsFor(const ProcessorReport& p, bool keepSse2);

// variantsFor this processor and QUORVEX_NO_AVX, kept for the next calls.
int decidedVariants();

// 0 until the first call has decided.
extern int g_variants;

inline int variants() {
    const int v = __atomic_load_n(&g_variants, __ATOMIC_RELAXED);
    return v != 0 ? v : decidedVariants();
}

inline bool avxRuns() { return (variants() & kAvx) != 0; }
inline bool fmaRuns() { return (variants() & kFma) != 0; }

}  // namespace vector_variants
