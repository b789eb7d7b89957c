// The nineteen functions of the module: each worksheet function's name with
// the plain calculation in the user's units (worksheet/values.h) that the
// exported worksheet function computes, so that the module gives the same
// bits as the add-in.
#pragma once

#include <cstdint>

using ValueOfOne = double (*)(double, int32_t);
using ValueOfTwo = double (*)(double, double, int32_t);

struct FunctionBinding {
    const char* name;
    ValueOfOne one;  // set for the functions of one state argument
    ValueOfTwo two;  // set for the functions of two state arguments
};

// The binding of a worksheet function by name; null for any other name.
const FunctionBinding* bindingOf(const char* name);
