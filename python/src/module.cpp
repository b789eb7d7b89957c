// The extension module quorvex._quorvex: the nineteen functions, made from
// the add-in's function table at import, and the thread setting.
//
// Written against the CPython and numpy C APIs directly rather than
// pybind11: the module is a handful of entry points whose work is numpy's
// (arrays, dtypes, broadcasting strides), and the C API says exactly when a
// reference is taken, when the GIL is released and which error is raised,
// with nothing beyond python3-dev and python3-numpy to build it.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL quorvex_ARRAY_API
#include <numpy/arrayobject.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "python/src/array_call.h"
#include "python/src/docstrings.h"
#include "python/src/function_bindings.h"
#include "python/src/thread_count.h"
#include "quorvex_version.h"
#include "worksheet/fp_state.h"

namespace {

constexpr const char* kCapsuleName = "quorvex._quorvex.function";
constexpr long kUnitCodes = 8;

// A function of the module: its binding, the texts Python shows, and its
// method record (which Python keeps a pointer to for the process's life).
struct ModuleFunction {
    const FunctionBinding* binding = nullptr;
    std::string name;
    std::vector<std::string> argumentNames;  // the state arguments, then "units"
    std::string doc;
    PyMethodDef method{};
};

// The unit code: 0 where the argument is absent, else an integer from 0 to
// 7 (a Python int, a numpy integer or anything with __index__, but not a
// bool); false with ValueError otherwise.
bool unitsOf(PyObject* value, const char* name, int32_t& units) {
    units = 0;
    if (value == nullptr) return true;
    if (!PyBool_Check(value) && PyIndex_Check(value)) {
        PyObject* index = PyNumber_Index(value);
        if (index) {
            int overflow = 0;
            long code = PyLong_AsLongAndOverflow(index, &overflow);
            Py_DECREF(index);
            if (!PyErr_Occurred() && overflow == 0 && code >= 0 && code < kUnitCodes) {
                units = static_cast<int32_t>(code);
                return true;
            }
        }
        PyErr_Clear();
    }
    PyErr_Format(PyExc_ValueError, "%s: units must be an integer from 0 to 7 (the unit system), not %R", name,
                 value);
    return false;
}

// The call of every function: positional or keyword state arguments, then
// units, as in TofPH(P, H, units=0).
PyObject* callFunction(PyObject* self, PyObject* const* args, Py_ssize_t positional, PyObject* keywordNames) {
    auto* function = static_cast<const ModuleFunction*>(PyCapsule_GetPointer(self, kCapsuleName));
    if (!function) return nullptr;
    const char* name = function->name.c_str();
    const Py_ssize_t parameters = static_cast<Py_ssize_t>(function->argumentNames.size());
    const int stateCount = static_cast<int>(parameters - 1);
    PyObject* values[3] = {};
    if (positional > parameters) {
        PyErr_Format(PyExc_TypeError, "%s() takes from %d to %zd positional arguments but %zd were given", name,
                     stateCount, parameters, positional);
        return nullptr;
    }
    for (Py_ssize_t i = 0; i < positional; ++i) values[i] = args[i];
    const Py_ssize_t keywords = keywordNames ? PyTuple_GET_SIZE(keywordNames) : 0;
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* key = PyTuple_GET_ITEM(keywordNames, k);
        Py_ssize_t slot = 0;
        while (slot < parameters &&
               PyUnicode_CompareWithASCIIString(key, function->argumentNames[slot].c_str()) != 0)
            ++slot;
        if (slot == parameters) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", name, key);
            return nullptr;
        }
        if (values[slot]) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%U'", name, key);
            return nullptr;
        }
        values[slot] = args[positional + k];
    }
    for (int i = 0; i < stateCount; ++i) {
        if (!values[i]) {
            PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s' (pos %d)", name,
                         function->argumentNames[i].c_str(), i + 1);
            return nullptr;
        }
    }
    int32_t units = 0;
    if (!unitsOf(values[stateCount], name, units)) return nullptr;
    const char* stateNames[2] = {function->argumentNames[0].c_str(),
                                 function->argumentNames[stateCount - 1].c_str()};
    return callOnArguments(*function->binding, name, values, stateNames, stateCount, units);
}

PyObject* setThreads(PyObject*, PyObject* value) {
    if (value == Py_None) {
        setThreadCount(0);
        Py_RETURN_NONE;
    }
    int overflow = 0;
    long threads = -1;
    if (!PyBool_Check(value) && PyIndex_Check(value)) {
        PyObject* index = PyNumber_Index(value);
        if (!index) return nullptr;
        threads = PyLong_AsLongAndOverflow(index, &overflow);
        Py_DECREF(index);
        if (PyErr_Occurred()) return nullptr;
    }
    if (overflow != 0 || threads < 0 || threads > 4096) {
        PyErr_Format(PyExc_ValueError,
                     "set_threads: the number of threads must be an integer from 1 to 4096, or 0 or None "
                     "for every core; not %R",
                     value);
        return nullptr;
    }
    setThreadCount(static_cast<int>(threads));
    Py_RETURN_NONE;
}

PyObject* getThreads(PyObject*, PyObject*) { return PyLong_FromLong(threadCount()); }

PyObject* unitSystems(PyObject*, PyObject*) {
    PyObject* systems = PyDict_New();
    if (!systems) return nullptr;
    for (int units = 0; units < kUnitCodes; ++units) {
        PyObject* key = PyLong_FromLong(units);
        PyObject* text = PyUnicode_FromString(unitSystemOf(units).c_str());
        int failed = !key || !text || PyDict_SetItem(systems, key, text) < 0;
        Py_XDECREF(key);
        Py_XDECREF(text);
        if (failed) {
            Py_DECREF(systems);
            return nullptr;
        }
    }
    return systems;
}

PyMethodDef g_moduleMethods[] = {
    {"set_threads", setThreads, METH_O,
     "set_threads(n)\n--\n\n"
     "Sets the threads that array calls use: n from 1 up, or 0 or None for every core\n"
     "this process may run on (the default, unless the environment variable\n"
     "QUORVEX_THREADS gives a number at import). Results do not depend on it."},
    {"get_threads", getThreads, METH_NOARGS,
     "get_threads()\n--\n\nThe number of threads that array calls use."},
    {"unit_systems", unitSystems, METH_NOARGS,
     "unit_systems()\n--\n\n"
     "The unit systems as a dict: code -> \"temperature, pressure, specific volume,\n"
     "enthalpy, entropy\" units."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef g_moduleDefinition = {PyModuleDef_HEAD_INIT, "quorvex._quorvex", nullptr, -1, g_moduleMethods,
                                  nullptr, nullptr, nullptr, nullptr};

// QUORVEX_THREADS: a positive number of threads; anything else is ignored
// with a warning, keeping every core.
int threadsFromEnvironment() {
    const char* text = std::getenv("QUORVEX_THREADS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    long threads = std::strtol(text, &end, 10);
    if (*end == '\0' && threads >= 1 && threads <= 4096) return static_cast<int>(threads);
    if (PyErr_WarnFormat(PyExc_RuntimeWarning, 1,
                         "QUORVEX_THREADS=%s is not a number of threads from 1 to 4096; using every core",
                         text) < 0)
        return -1;
    return 0;
}

int addFunctions(PyObject* module, PyObject* all) {
    // Kept for the process's life: Python holds pointers to the records.
    static auto* functions = new std::deque<ModuleFunction>();
    PyObject* moduleName = PyUnicode_FromString("quorvex");
    if (!moduleName) return -1;
    int status = 0;
    for (const TableFunction& row : tableFunctions()) {
        ModuleFunction& function = functions->emplace_back();
        function.binding = bindingOf(row.name.c_str());
        if (!function.binding) {
            PyErr_Format(PyExc_ImportError, "quorvex: the function table names %s, which the module does not bind",
                         row.name.c_str());
            status = -1;
            break;
        }
        function.name = row.name;
        for (const TableArgument& argument : row.arguments) function.argumentNames.push_back(argument.name);
        const std::size_t expected = function.binding->one ? 2 : 3;
        if (function.argumentNames.size() != expected || function.argumentNames.back() != "units") {
            PyErr_Format(PyExc_ImportError, "quorvex: the table's arguments of %s differ from its calculation's",
                         row.name.c_str());
            status = -1;
            break;
        }
        function.doc = docstringOf(row);
        function.method = {function.name.c_str(),
                           reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(callFunction)),
                           METH_FASTCALL | METH_KEYWORDS, function.doc.c_str()};
        PyObject* capsule = PyCapsule_New(&function, kCapsuleName, nullptr);
        PyObject* callable = capsule ? PyCFunction_NewEx(&function.method, capsule, moduleName) : nullptr;
        Py_XDECREF(capsule);
        PyObject* listed = callable ? PyUnicode_FromString(function.name.c_str()) : nullptr;
        if (!listed || PyModule_AddObjectRef(module, function.name.c_str(), callable) < 0 ||
            PyList_Append(all, listed) < 0)
            status = -1;
        Py_XDECREF(callable);
        Py_XDECREF(listed);
        if (status < 0) break;
    }
    Py_DECREF(moduleName);
    return status;
}

}  // namespace

PyMODINIT_FUNC PyInit__quorvex() {
    import_array();

    // The model's constants are derived once, here, before any call can
    // start threads: afterwards every call only reads shared data.
    {
        FloatingPointScope definedState;
        ensureModel();
    }

    int threads = threadsFromEnvironment();
    if (threads < 0) return nullptr;
    setThreadCount(threads);

    PyObject* module = PyModule_Create(&g_moduleDefinition);
    if (!module) return nullptr;
    PyObject* all = PyList_New(0);
    int status = all ? addFunctions(module, all) : -1;
    for (const char* name : {"set_threads", "get_threads", "unit_systems"}) {
        PyObject* listed = status == 0 ? PyUnicode_FromString(name) : nullptr;
        if (!listed || PyList_Append(all, listed) < 0) status = -1;
        Py_XDECREF(listed);
    }
    if (status == 0) {
        static const std::string doc = moduleDocstring(tableFunctions());
        PyObject* docText = PyUnicode_FromString(doc.c_str());
        if (!docText || PyModule_AddObject(module, "__doc__", docText) < 0) {
            Py_XDECREF(docText);
            status = -1;
        }
    }
    if (status == 0 && (PyModule_AddObjectRef(module, "__all__", all) < 0 ||
                        PyModule_AddStringConstant(module, "__version__", QUORVEX_VERSION) < 0))
        status = -1;
    Py_XDECREF(all);
    if (status < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
