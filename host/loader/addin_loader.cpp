#include "host/loader/addin_loader.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "host/excel/excel_state.h"
#include "host/loader/call_fp_state.h"
#include "host/loader/dynamic_library.h"
#include "worksheet/xloper.h"

namespace {

using OpenCallback = int(QV_STDCALL*)(void);
using CloseCallback = int(QV_STDCALL*)(void);
using NumberInteger = XLOPER*(QV_STDCALL*)(double, int32_t);
using NumberNumberInteger = XLOPER*(QV_STDCALL*)(double, double, int32_t);

// Positions of the values of xlfRegister.
enum RegisterPosition {
    kProcedure = 2,
    kTypeText = 3,
    kFunctionText = 4,
    kArgumentText = 5,
    kCategory = 7,
    kFunctionHelp = 10,
    kFirstArgumentHelp = 11,
};

// Only these two shapes are callable because callRegisteredFunction casts the procedure to exactly
// two pointer types: a double and an integer, or two doubles and an integer.
bool isCallableTypeText(const std::string& typeText) {
    return typeText == "RBJ" || typeText == "RBBJ";
}

// A missing value becomes an empty field rather than a null pointer.
std::string registrationValue(int registration, int position) {
    const char* value = qvExcelRegistrationValue(registration, position);
    return value != nullptr ? value : "";
}

std::vector<std::string> namesOf(const std::string& argumentText) {
    std::vector<std::string> names;
    if (argumentText.empty()) {
        return names;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = argumentText.find(',', start);
        names.push_back(argumentText.substr(start, comma - start));
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 1;
    }
}

RegisteredFunction functionOfRegistration(int registration) {
    RegisteredFunction function = {};
    function.procedure = registrationValue(registration, kProcedure);
    function.typeText = registrationValue(registration, kTypeText);
    function.name = registrationValue(registration, kFunctionText);
    function.argumentText = registrationValue(registration, kArgumentText);
    function.category = registrationValue(registration, kCategory);
    function.functionHelp = registrationValue(registration, kFunctionHelp);
    function.argumentNames = namesOf(function.argumentText);
    int values = qvExcelRegistrationValueCount(registration);
    // Argument helps are every value from position 11 to the last, so a registration made with 12
    // values has two helps.
    for (int position = kFirstArgumentHelp; position <= values; ++position) {
        function.argumentHelps.push_back(registrationValue(registration, position));
    }
    return function;
}

// Each byte is converted to unsigned char before tolower, since a negative char value is outside
// what tolower accepts.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Always returns false so callers can hand its result straight back.
bool fail(CellValue& value, const char* errorText, std::string& reason, std::string why) {
    value = {false, 0, errorText};
    reason = std::move(why);
    return false;
}

// Codes not listed here show as "#ERROR!".
const char* errorTextOf(uint16_t err) {
    switch (err) {
    case 0: return "#NULL!";
    case 7: return "#DIV/0!";
    case 15: return "#VALUE!";
    case 23: return "#REF!";
    case 29: return "#NAME?";
    case 36: return "#NUM!";
    case 42: return "#N/A";
    default: return "#ERROR!";
    }
}

}  // namespace

bool openAddin(const std::string& path, LoadedAddin& addin, std::string& error) {
    addin = {};
    addin.path = absolutePathOf(path);
    // The path is set before the library is opened so an xlGetName made while it loads or opens
    // answers this absolute path.
    qvExcelSetModulePath(addin.path.c_str());
    addin.library = openDynamicLibrary(addin.path, error);
    if (addin.library == nullptr) {
        return false;
    }
    auto open = reinterpret_cast<OpenCallback>(findLibraryExport(addin.library, "xlAutoOpen"));
    if (open == nullptr) {
        error = "it exports no xlAutoOpen";
        closeDynamicLibrary(addin.library);
        addin.library = nullptr;
        return false;
    }
    // Only registrations added during this xlAutoOpen belong to the add-in; counting before and
    // after skips any left from earlier loads since the last reset.
    int first = qvExcelRegistrationCount();
    addin.openResult = open();
    int last = qvExcelRegistrationCount();
    for (int registration = first; registration < last; ++registration) {
        RegisteredFunction function = functionOfRegistration(registration);
        // A function that cannot be called is still kept, with the null procedureAddress of the
        // zeroed entry, so it can be found and answers #NAME? when called.
        if (!isCallableTypeText(function.typeText)) {
            addin.problems.push_back(function.name + ": cannot call type text " + function.typeText +
                                     " (only RBJ and RBBJ)");
        } else {
            function.procedureAddress = findLibraryExport(addin.library, function.procedure.c_str());
            if (function.procedureAddress == nullptr) {
                addin.problems.push_back(function.name + ": the add-in does not export " +
                                         function.procedure);
            }
        }
        addin.functions.push_back(std::move(function));
    }
    return true;
}

void closeAddin(LoadedAddin& addin) {
    if (addin.library == nullptr) {
        return;
    }
    // xlAutoClose is optional; the library is closed either way, and a second call does nothing
    // because library is cleared.
    auto close = reinterpret_cast<CloseCallback>(findLibraryExport(addin.library, "xlAutoClose"));
    if (close != nullptr) {
        close();
    }
    closeDynamicLibrary(addin.library);
    addin.library = nullptr;
}

// With duplicate names the first registration wins.
const RegisteredFunction* findRegisteredFunction(const LoadedAddin& addin, std::string_view name) {
    for (const RegisteredFunction& function : addin.functions) {
        if (sameNameIgnoringCase(function.name, name)) {
            return &function;
        }
    }
    return nullptr;
}

bool callRegisteredFunction(const RegisteredFunction& function, std::span<const double> arguments,
                            CellValue& value, std::string& reason) {
    if (function.procedureAddress == nullptr) {
        return fail(value, "#NAME?", reason, function.name + " cannot be called");
    }
    // A non-null procedureAddress means the type text is RBJ or RBBJ, so expected is 2 or 3 and
    // the last argument is always the J.
    std::size_t expected = function.typeText.size() - 1;
    if (arguments.size() != expected) {
        return fail(value, "#VALUE!", reason,
                    function.name + " takes " + std::to_string(expected) + " arguments, got " +
                        std::to_string(arguments.size()));
    }
    for (std::size_t i = 0; i < expected; ++i) {
        double x = arguments[i];
        // B arguments pass as any double; a J argument must be whole and within int32_t, so 3.0
        // passes while 3.5 and 3e10 are refused.
        bool isInt32 = std::trunc(x) == x && x >= INT32_MIN && x <= INT32_MAX;
        if (function.typeText[i + 1] == 'J' && !isInt32) {
            return fail(value, "#VALUE!", reason,
                        "argument " + std::to_string(i + 1) + " of " + function.name +
                            " must be a 32-bit integer");
        }
    }
    XLOPER* result = nullptr;
    // Reached only after the range check, so the conversion stays in range; for RBBJ with {1.5,
    // 2.5, 4} the call is made with (1.5, 2.5, 4).
    const int32_t units = static_cast<int32_t>(arguments[expected - 1]);
    // The state is set just before the call and restored right after it, before the result is
    // read, so only the add-in's code runs under it.
    CallFpFrame fpFrame = enterCallFpState();
    if (function.typeText == "RBJ") {
        auto call = reinterpret_cast<NumberInteger>(function.procedureAddress);
        result = call(arguments[0], units);
    } else {
        auto call = reinterpret_cast<NumberNumberInteger>(function.procedureAddress);
        result = call(arguments[0], arguments[1], units);
    }
    std::string fpChange;
    // A changed state fails the call even when the returned record holds a number.
    if (!leaveCallFpState(fpFrame, fpChange)) {
        return fail(value, "#VALUE!", reason, function.name + " changed the floating-point state: " + fpChange);
    }
    if (result == nullptr) {
        return fail(value, "#VALUE!", reason, function.name + " returned no record");
    }
    if (result->xltype == xltypeNum) {
        value = {true, result->val.num, ""};
        return true;
    }
    // An error record counts as a completed call: true, with the error text in value and in
    // reason.
    if (result->xltype == xltypeErr) {
        value = {false, 0, errorTextOf(result->val.err)};
        reason = function.name + " returned " + value.errorText;
        return true;
    }
    return fail(value, "#VALUE!", reason,
                function.name + " returned a record of type " + std::to_string(result->xltype));
}

bool callFunctionByName(const LoadedAddin& addin, std::string_view name,
                        std::span<const double> arguments, CellValue& value, std::string& reason) {
    const RegisteredFunction* function = findRegisteredFunction(addin, name);
    if (function == nullptr) {
        return fail(value, "#NAME?", reason, "unknown function " + std::string(name));
    }
    return callRegisteredFunction(*function, arguments, value, reason);
}
