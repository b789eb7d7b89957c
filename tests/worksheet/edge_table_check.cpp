// Calls the worksheet functions with the arguments of the edge table
// (edge_cases.tsv) and checks each result against the table. Built twice:
// natively, linked with the computing core, and for Windows, where it loads
// the .xll with LoadLibrary and calls its exports as Excel does, so that
// the Wine tests check the shipped add-ins with NaN and infinite arguments
// that no worksheet formula can pass.
//
//   edge_table_check TABLE            (native)
//   edge_table_check.exe TABLE XLL    (Windows)
//
// A line of the table: Name(a[,b],units)<TAB>expected. An argument is a
// decimal number or nan, inf, -inf. The expected result is nan, or a
// decimal number that the result must equal to within half a unit of its
// last digit, or inf or -inf. Prints each failure and a count; exit status 1 on any failure.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "worksheet/xloper.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "worksheet/functions.h"
#endif

namespace {

using Fn1 = XLOPER*(QV_STDCALL*)(double, int32_t);
using Fn2 = XLOPER*(QV_STDCALL*)(double, double, int32_t);

struct Function {
    const char* name;
    int stateArguments;
    void* address;
};

#if defined(_WIN32)
Function g_functions[] = {
    {"PofTV", 2, nullptr}, {"HofTV", 2, nullptr}, {"SofTV", 2, nullptr}, {"ZofTV", 2, nullptr},
    {"Psat", 1, nullptr},  {"Tsat", 1, nullptr},  {"Vf", 1, nullptr},    {"Vg", 1, nullptr},
    {"Hf", 1, nullptr},    {"Hg", 1, nullptr},    {"Sf", 1, nullptr},    {"Sg", 1, nullptr},
    {"VofTP", 2, nullptr}, {"HofTP", 2, nullptr}, {"SofTP", 2, nullptr}, {"ZofTP", 2, nullptr},
    {"TofPH", 2, nullptr}, {"TofPS", 2, nullptr}, {"HofPS", 2, nullptr},
};

// Finds the nineteen exports in the .xll; its XLCALL32.DLL is looked for
// beside it.
bool bindFunctions(const char* library) {
    HMODULE module = LoadLibraryExA(library, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", library, GetLastError());
        return false;
    }
    for (Function& f : g_functions) {
        f.address = reinterpret_cast<void*>(GetProcAddress(module, f.name));
        if (!f.address) {
            std::fprintf(stderr, "%s exports no %s\n", library, f.name);
            return false;
        }
    }
    return true;
}
#else
#define QV_FUNCTION(name, count) {#name, count, reinterpret_cast<void*>(&name)}
Function g_functions[] = {
    QV_FUNCTION(PofTV, 2), QV_FUNCTION(HofTV, 2), QV_FUNCTION(SofTV, 2), QV_FUNCTION(ZofTV, 2),
    QV_FUNCTION(Psat, 1),  QV_FUNCTION(Tsat, 1),  QV_FUNCTION(Vf, 1),    QV_FUNCTION(Vg, 1),
    QV_FUNCTION(Hf, 1),    QV_FUNCTION(Hg, 1),    QV_FUNCTION(Sf, 1),    QV_FUNCTION(Sg, 1),
    QV_FUNCTION(VofTP, 2), QV_FUNCTION(HofTP, 2), QV_FUNCTION(SofTP, 2), QV_FUNCTION(ZofTP, 2),
    QV_FUNCTION(TofPH, 2), QV_FUNCTION(TofPS, 2), QV_FUNCTION(HofPS, 2),
};
#undef QV_FUNCTION
#endif

const Function* findFunction(const std::string& name) {
    for (const Function& f : g_functions) {
        if (name == f.name) {
            return &f;
        }
    }
    return nullptr;
}

// A number of the table: decimal (correctly rounded, whatever the C
// runtime's strtod does), nan, inf or -inf.
bool readNumber(const std::string& text, double& x) {
    if (text == "nan") {
        x = std::nan("");
        return true;
    }
    if (text == "inf" || text == "-inf") {
        x = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, x, std::chars_format::general);
    return error == std::errc() && stop == end;
}

// Half a unit of the last digit of a decimal literal: 0.0005 for
// "1528.475", 5e-6 for "1.23e-5".
double halfUnitOfLastDigit(const std::string& text) {
    std::size_t exponentAt = text.find_first_of("eE");
    std::string mantissa = text.substr(0, exponentAt);
    int exponent = exponentAt == std::string::npos ? 0 : std::atoi(text.c_str() + exponentAt + 1);
    std::size_t point = mantissa.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

struct Case {
    std::string formula;
    const Function* function = nullptr;
    double arguments[2] = {0, 0};
    int32_t units = 0;
    std::string expected;
};

bool parseCase(const std::string& line, Case& c) {
    std::size_t tab = line.find('\t');
    std::size_t open = line.find('(');
    std::size_t close = line.rfind(')', tab);
    if (tab == std::string::npos || open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    c.formula = line.substr(0, tab);
    c.expected = line.substr(tab + 1);
    c.function = findFunction(line.substr(0, open));
    if (!c.function) {
        return false;
    }
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] == ',') {
            fields.push_back(field);
            field.clear();
        } else if (line[i] != ' ') {
            field += line[i];
        }
    }
    fields.push_back(field);
    if (static_cast<int>(fields.size()) != c.function->stateArguments + 1) {
        return false;
    }
    for (int i = 0; i < c.function->stateArguments; ++i) {
        if (!readNumber(fields[i], c.arguments[i])) {
            return false;
        }
    }
    double units = 0;
    if (!readNumber(fields.back(), units) || units != std::floor(units)) {
        return false;
    }
    c.units = static_cast<int32_t>(units);
    double expected = 0;
    return readNumber(c.expected, expected);
}

double evaluate(const Case& c) {
    XLOPER* result = c.function->stateArguments == 1
                         ? reinterpret_cast<Fn1>(c.function->address)(c.arguments[0], c.units)
                         : reinterpret_cast<Fn2>(c.function->address)(c.arguments[0], c.arguments[1], c.units);
    if (!result || result->xltype != xltypeNum) {
        return -HUGE_VAL;  // no number: never what the table expects
    }
    return result->val.num;
}

// Empty when the result is what the table expects, else what is wrong.
std::string mismatch(const Case& c, double got) {
    char text[128];
    if (c.expected == "nan") {
        if (std::isnan(got)) {
            return "";
        }
        std::snprintf(text, sizeof text, "%.17g, expected nan", got);
        return text;
    }
    double want = 0;
    readNumber(c.expected, want);
    if (std::isinf(want)) {
        if (got == want) {
            return "";
        }
        std::snprintf(text, sizeof text, "%.17g, expected %s", got, c.expected.c_str());
        return text;
    }
    double tolerance = halfUnitOfLastDigit(c.expected);
    if (std::fabs(got - want) <= tolerance) {
        return "";
    }
    std::snprintf(text, sizeof text, "%.17g, expected %s (within %g)", got, c.expected.c_str(), tolerance);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    if (argc != 3) {
        std::fprintf(stderr, "usage: edge_table_check.exe TABLE XLL\n");
        return 2;
    }
    if (!bindFunctions(argv[2])) {
        return 1;
    }
#else
    if (argc != 2) {
        std::fprintf(stderr, "usage: edge_table_check TABLE\n");
        return 2;
    }
#endif
    std::ifstream table(argv[1]);
    if (!table) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    std::string line;
    int cases = 0;
    int failures = 0;
    int lineNumber = 0;
    while (std::getline(table, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Case c;
        if (!parseCase(line, c)) {
            std::printf("line %d: malformed: %s\n", lineNumber, line.c_str());
            ++failures;
            continue;
        }
        ++cases;
        std::string wrong = mismatch(c, evaluate(c));
        if (!wrong.empty()) {
            std::printf("%s gives %s\n", c.formula.c_str(), wrong.c_str());
            ++failures;
        }
    }
    std::printf("%d cases, %d failed\n", cases, failures);
    return cases > 0 && failures == 0 ? 0 : 1;
}
