/*
 * Applies a one- or two-argument numeric function to Python arguments, either as plain numbers or
 * as NumPy-broadcast arrays. When every argument is an exact float or int, it converts them to
 * doubles and calls the function once. Otherwise it turns each argument into a float64 array and
 * works out the broadcast output shape and each operand's strides. It then fills a new float64
 * array through evaluateArrays with the GIL released. A zero-dimensional result comes back as a
 * Python float.
 */
#include "python/src/array_call.h"

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL quorvex_ARRAY_API
#define NO_IMPORT_ARRAY
#include <numpy/arrayobject.h>

#include <string>

#include "python/src/evaluate_arrays.h"
#include "python/src/thread_count.h"
#include "worksheet/fp_state.h"

// The shape and strides are copied into fixed arrays of kMaxDimensions entries, so these must hold
// any NumPy array.
static_assert(kMaxDimensions >= NPY_MAXDIMS, "an array can have more dimensions than an evaluation holds");
static_assert(sizeof(npy_intp) == sizeof(std::ptrdiff_t), "numpy's index type differs from ptrdiff_t");

namespace {

// Owns one reference.
struct Reference {
    PyObject* object = nullptr;
    Reference() = default;
    explicit Reference(PyObject* o) : object(o) {}
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    // Py_XDECREF accepts null, so an empty Reference or one whose object was handed off releases
    // nothing.
    ~Reference() { Py_XDECREF(object); }
    PyArrayObject* array() const { return reinterpret_cast<PyArrayObject*>(object); }
};

// These are exact checks, so bool, NumPy scalars and float subclasses take the array path instead.
bool isPlainNumber(PyObject* value) { return PyFloat_CheckExact(value) || PyLong_CheckExact(value); }

// The argument as an aligned float64 array in native byte order (a view
// where it already is one, so non-contiguous views are not copied); null
// with TypeError for any dtype but integers and floating point up to 64 bits.
PyObject* doubleArrayOf(PyObject* value, const char* name, const char* argument) {
    // On failure NumPy's own exception is left set and passed on.
    Reference array(PyArray_FromAny(value, nullptr, 0, 0, 0, nullptr));
    if (!array.object) return nullptr;
    PyArray_Descr* type = PyArray_DESCR(array.array());
    // Kinds 'i' and 'u' are integers, and 'f' with elsize at most 8 excludes long double; bool and
    // complex dtypes fail here.
    const bool number = type->kind == 'i' || type->kind == 'u' || (type->kind == 'f' && type->elsize <= 8);
    if (!number) {
        PyErr_Format(PyExc_TypeError,
                     "%s: %s has dtype %S; expected integers or floating-point numbers of at most 64 bits "
                     "(float64, float32, int64, ...)",
                     name, argument, reinterpret_cast<PyObject*>(type));
        return nullptr;
    }
    // PyArray_FromArray takes over the descriptor reference, and FORCECAST allows int64 to float64
    // even though precision can be lost.
    return PyArray_FromArray(array.array(), PyArray_DescrFromType(NPY_DOUBLE),
                             NPY_ARRAY_ALIGNED | NPY_ARRAY_FORCECAST);
}

std::string shapeText(PyArrayObject* array) {
    std::string text = "(";
    for (int d = 0; d < PyArray_NDIM(array); ++d)
        text += (d ? ", " : "") + std::to_string(PyArray_DIM(array, d));
    // A one-dimensional shape gets a trailing comma like a Python tuple, e.g. "(3,)"; zero
    // dimensions give "()".
    return text + (PyArray_NDIM(array) == 1 ? ",)" : ")");
}

PyObject* callOnScalars(const FunctionBinding& function, PyObject* const* arguments, int count, int32_t units) {
    double a = PyFloat_AsDouble(arguments[0]);
    // -1.0 is a legal value, so it signals failure only when an error is also set.
    if (a == -1.0 && PyErr_Occurred()) return nullptr;
    double b = 0;
    if (count == 2) {
        b = PyFloat_AsDouble(arguments[1]);
        if (b == -1.0 && PyErr_Occurred()) return nullptr;
    }
    double result;
    {
        // For one argument, b stays 0 in the scope.
        FloatingPointScope definedState(a, b);
        result = count == 1 ? function.one(a, units) : function.two(a, b, units);
    }
    return PyFloat_FromDouble(result);
}

}  // namespace

PyObject* callOnArguments(const FunctionBinding& function, const char* name, PyObject* const* arguments,
                          const char* const* argumentNames, int count, int32_t units) {
    // A single non-scalar argument sends every argument through the array path.
    bool plain = true;
    for (int i = 0; i < count; ++i) plain = plain && isPlainNumber(arguments[i]);
    if (plain) return callOnScalars(function, arguments, count, units);

    Reference arrays[2];
    for (int i = 0; i < count; ++i) {
        arrays[i].object = doubleArrayOf(arguments[i], name, argumentNames[i]);
        // Arrays converted earlier are released by their Reference destructors.
        if (!arrays[i].object) return nullptr;
    }

    // The broadcast shape: dimensions aligned at the right, each of equal
    // size or 1.
    ArrayEvaluation evaluation{};
    evaluation.function = &function;
    evaluation.units = units;
    int dimensions = 0;
    for (int i = 0; i < count; ++i) dimensions = std::max(dimensions, PyArray_NDIM(arrays[i].array()));
    npy_intp shape[NPY_MAXDIMS];
    for (int d = 0; d < dimensions; ++d) shape[d] = 1;
    for (int i = 0; i < count; ++i) {
        PyArrayObject* array = arrays[i].array();
        const int offset = dimensions - PyArray_NDIM(array);
        for (int j = 0; j < PyArray_NDIM(array); ++j) {
            npy_intp size = PyArray_DIM(array, j);
            // Example: (3,1) and (4,) give dimensions 2 with shape starting at (1,1); the first
            // array sets shape[0] to 3, and the second, offset by 1, sets shape[1] to 4, giving
            // (3,4).
            if (size == shape[offset + j] || size == 1) continue;
            if (shape[offset + j] != 1) {
                PyErr_Format(PyExc_ValueError,
                             "%s: the shapes of %s %s and %s %s do not broadcast together", name,
                             argumentNames[0], shapeText(arrays[0].array()).c_str(), argumentNames[1],
                             shapeText(arrays[1].array()).c_str());
                return nullptr;
            }
            shape[offset + j] = size;
        }
    }
    // Each operand's strides over the output's shape: 0 along the
    // dimensions it lacks or has once.
    for (int i = 0; i < count; ++i) {
        PyArrayObject* array = arrays[i].array();
        BroadcastOperand& operand = evaluation.operands[i];
        operand.data = static_cast<const char*>(PyArray_DATA(array));
        const int offset = dimensions - PyArray_NDIM(array);
        for (int d = 0; d < dimensions; ++d) {
            const int j = d - offset;
            // A zero stride makes the evaluation reread the same element along a broadcast
            // dimension.
            operand.strides[d] = j >= 0 && PyArray_DIM(array, j) != 1 ? PyArray_STRIDE(array, j) : 0;
        }
    }
    // The second operand is filled in so that it points at valid data.
    if (count == 1) evaluation.operands[1] = evaluation.operands[0];

    // The new array is C-contiguous, so out can be written linearly over size elements.
    Reference out(PyArray_SimpleNew(dimensions, shape, NPY_DOUBLE));
    if (!out.object) return nullptr;
    evaluation.dimensions = dimensions;
    for (int d = 0; d < dimensions; ++d) evaluation.shape[d] = shape[d];
    evaluation.out = static_cast<double*>(PyArray_DATA(out.array()));
    evaluation.size = PyArray_SIZE(out.array());

    const int threads = threadCount();
    // No Python API may run until the end macro; evaluateArrays reads only raw pointers, and the
    // arrays stay alive through their References.
    Py_BEGIN_ALLOW_THREADS
    evaluateArrays(evaluation, threads);
    Py_END_ALLOW_THREADS

    if (dimensions == 0) return PyFloat_FromDouble(evaluation.out[0]);
    PyObject* result = out.object;
    // Clearing the pointer hands the reference to the caller instead of dropping it.
    out.object = nullptr;
    return result;
}
