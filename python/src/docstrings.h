// The module's texts, made from the add-in's function table (names, help
// texts, argument names in order) and the unit labels of the function
// reference, so that Python shows what Excel's Insert Function dialog shows.
#pragma once

#include <string>
#include <vector>

struct TableArgument {
    std::string name;  // "P", "Ts", "units"
    std::string help;  // "pressure", "units (0-7)"
};

// One function of the table: its name, help text and arguments in order
// (the state arguments, then units).
struct TableFunction {
    std::string name;
    std::string help;
    std::vector<TableArgument> arguments;
};

// The functions of the add-in's table in registration order.
std::vector<TableFunction> tableFunctions();

// The docstring of one function, beginning with its signature for inspect.
std::string docstringOf(const TableFunction& function);

// The module's docstring: what the module is, its functions with their help
// texts, and the unit systems.
std::string moduleDocstring(const std::vector<TableFunction>& functions);

// "°F, psia, ft³/lbm, Btu/lbm, Btu/(lbm·°R)" for a unit code.
std::string unitSystemOf(int units);
