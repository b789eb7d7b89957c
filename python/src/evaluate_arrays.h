// One function over the elements of broadcast arrays, on any number of
// threads, without Python: the part of an array call that runs with the GIL
// released.
#pragma once

#include <cstddef>
#include <cstdint>

#include "python/src/function_bindings.h"

// The most dimensions an array can have (numpy's NPY_MAXDIMS).
constexpr int kMaxDimensions = 32;

// One state argument seen through the output's shape: the byte stride of
// each output dimension, 0 along the dimensions it is broadcast over.
struct BroadcastOperand {
    const char* data;
    std::ptrdiff_t strides[kMaxDimensions];
};

// A C-contiguous output of `size` elements and shape `shape`, each element
// the function of the operands' elements at the same index.
struct ArrayEvaluation {
    const FunctionBinding* function;
    int32_t units;
    int dimensions;
    std::ptrdiff_t shape[kMaxDimensions];
    BroadcastOperand operands[2];  // the second is unused by one-argument functions
    double* out;
    std::ptrdiff_t size;
};

// Elements are handed to the threads in runs of this many, in C order.
constexpr std::ptrdiff_t kElementsPerRun = 2048;

// Computes every element, on up to `threads` threads (the calling one
// included), each in the defined floating-point state. An element's value
// depends only on its arguments, never on the thread or the run that
// computes it.
void evaluateArrays(const ArrayEvaluation& evaluation, int threads);

// The elements [begin, end) of the output in C order, on the calling thread,
// which must be in the defined floating-point state.
void evaluateElements(const ArrayEvaluation& evaluation, std::ptrdiff_t begin, std::ptrdiff_t end);
