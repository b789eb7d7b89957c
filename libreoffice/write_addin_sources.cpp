// Writes the two sources of the Calc add-in that follow the function
// table: the UNO IDL of its interface (one method per worksheet function,
// `double` state arguments and a `long` unit code) and the C++ bodies of
// those methods, each calling the function's plain calculation.
//
//   write_addin_sources IDL_FILE METHODS_FILE
#include <cstdio>
#include <string>
#include <vector>

#include "addin/function_table.h"

namespace {

struct Function {
    const char* name;
    std::vector<const FunctionTableEntry*> arguments;
};

std::vector<Function> functionsOfTable() {
    std::vector<Function> functions;
    for (const FunctionTableEntry* row = g_functionTable; row->typeCode != 0; ++row) {
        Function f{row->text, {}};
        for (++row; row->typeCode != 0; ++row) f.arguments.push_back(row);
        functions.push_back(f);
    }
    return functions;
}

const char* idlType(char typeCode) { return typeCode == 'J' ? "long" : "double"; }
const char* cppType(char typeCode) { return typeCode == 'J' ? "sal_Int32" : "double"; }

std::string idlText(const std::vector<Function>& functions) {
    std::string s =
        "// Generated from the add-in's function table by write_addin_sources.\n"
        "module org { module quorvex { module calc {\n"
        "    interface XQuorvexFunctions : com::sun::star::uno::XInterface\n"
        "    {\n";
    for (const Function& f : functions) {
        s += std::string("        double ") + f.name + "(";
        for (size_t i = 0; i < f.arguments.size(); ++i)
            s += std::string(i ? ", " : "") + "[in] " + idlType(f.arguments[i]->typeCode) + " " + f.arguments[i]->text;
        s += ");\n";
    }
    s += "    };\n}; }; };\n";
    return s;
}

// Each method hands its arguments to calcValue (addin_component.cpp),
// which computes under the defined floating-point state.
std::string methodsText(const std::vector<Function>& functions) {
    std::string s = "// Generated from the add-in's function table by write_addin_sources.\n";
    for (const Function& f : functions) {
        s += std::string("double SAL_CALL ") + f.name + "(";
        std::string names;
        for (size_t i = 0; i < f.arguments.size(); ++i) {
            s += std::string(i ? ", " : "") + cppType(f.arguments[i]->typeCode) + " " + f.arguments[i]->text;
            names += std::string(", ") + f.arguments[i]->text;
        }
        s += std::string(") override { return calcValue(valueOf") + f.name + names + "); }\n";
    }
    return s;
}

bool writeFile(const char* path, const std::string& text) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_addin_sources IDL_FILE METHODS_FILE\n");
        return 2;
    }
    const std::vector<Function> functions = functionsOfTable();
    if (!writeFile(argv[1], idlText(functions)) || !writeFile(argv[2], methodsText(functions))) {
        std::fprintf(stderr, "write_addin_sources: cannot write %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
