// One worksheet function called from Python on scalars or arrays.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>

#include "python/src/function_bindings.h"

// The function of `count` state arguments (1 or 2) named `argumentNames`:
// a float where every argument is a Python float or int, else an array of
// the arguments' broadcast shape (a float where that shape is ()). Arrays
// are computed with the GIL released. Sets TypeError for arguments that are
// not integer or floating-point numbers, ValueError for shapes that do not
// broadcast, and returns null.
PyObject* callOnArguments(const FunctionBinding& function, const char* name, PyObject* const* arguments,
                          const char* const* argumentNames, int count, int32_t units);
