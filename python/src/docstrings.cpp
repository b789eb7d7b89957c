/*
 * Turns the add-in's function table into the module's docstrings. tableFunctions reads the table
 * into TableFunction records. docstringOf writes a function's signature, help, parameter and
 * return sections, and a unit table with one column per state argument plus one for the result.
 * moduleDocstring lists each function's call and each unit system. Widths count UTF-8 characters
 * rather than bytes, so labels with multi-byte symbols still line up.
 */
#include "python/src/docstrings.h"

#include <algorithm>

#include "addin/function_table.h"
#include "host/outputs/unit_labels.h"

namespace {

// Unit codes run from 0 to 7, and every column, table row and system line covers all eight.
constexpr int kUnitCodes = 8;

// The characters of a UTF-8 text (a multi-byte character counts once).
std::size_t charactersOf(const std::string& text) {
    std::size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters;
}

// The text padded with spaces to `width` characters, or followed by one
// space where it is as long or longer.
std::string padded(const std::string& text, std::size_t width) {
    std::size_t characters = charactersOf(text);
    // For width 4, "P" gets three spaces after it and "pressure" gets one, so neighbouring columns
    // never touch.
    return characters >= width ? text + " " : text + std::string(width - characters, ' ');
}

// The unit of the quantity under each code, for one column of a table; "-"
// where the text names no quantity.
std::vector<std::string> unitColumn(bool known, Quantity quantity) {
    std::vector<std::string> column;
    for (int units = 0; units < kUnitCodes; ++units)
        column.push_back(known ? unitLabelOf(quantity, units) : "-");
    return column;
}

// A table of the unit codes with one column per heading.
std::string unitTable(const std::vector<std::string>& headings,
                      const std::vector<std::vector<std::string>>& columns) {
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < headings.size(); ++c) {
        std::size_t width = charactersOf(headings[c]);
        for (const std::string& unit : columns[c]) width = std::max(width, charactersOf(unit));
        // Each column is its widest text plus two: a 12-character heading over labels of at most 4
        // characters gives 14.
        widths.push_back(width + 2);
    }
    // Four spaces and "units  " take eleven characters, as do the four spaces and the code padded
    // to 7 that start each row, so codes sit under the heading.
    std::string text = "    units  ";
    for (std::size_t c = 0; c < headings.size(); ++c) text += padded(headings[c], widths[c]);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += "\n";
    for (int units = 0; units < kUnitCodes; ++units) {
        std::string line = "    " + padded(std::to_string(units), 7);
        for (std::size_t c = 0; c < headings.size(); ++c) line += padded(columns[c][units], widths[c]);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

bool isUnitsArgument(const TableArgument& argument) { return argument.name == "units"; }

}  // namespace

std::vector<TableFunction> tableFunctions() {
    std::vector<TableFunction> functions;
    // Each function row is followed by its argument rows and one row with typeCode 0. The outer
    // ++row steps past that terminator, so a second zero row ends the table.
    for (const FunctionTableEntry* row = g_functionTable; row->typeCode != 0; ++row) {
        TableFunction function{row->text, row->help, {}};
        for (++row; row->typeCode != 0; ++row) function.arguments.push_back({row->text, row->help});
        functions.push_back(function);
    }
    return functions;
}

std::string unitSystemOf(int units) { return unitSystemSummaryOf(units); }

std::string docstringOf(const TableFunction& function) {
    Quantity resultQuantity{};
    const bool resultKnown = quantityOfFunctionHelp(function.help, resultQuantity);

    // The signature that inspect.signature reads, then the help text.
    std::string doc = function.name + "($module";
    for (const TableArgument& argument : function.arguments)
        doc += ", " + argument.name + (isUnitsArgument(argument) ? "=0" : "");
    doc += ")\n--\n\n";
    doc += function.help + " (the worksheet function " + function.name + ").\n\n";
    doc += "The add-in's calculation: the same bits as =" + function.name + "(";
    for (std::size_t i = 0; i < function.arguments.size(); ++i)
        doc += (i ? ", " : "") + function.arguments[i].name;
    doc += ") in a worksheet.\n\nParameters\n----------\n";

    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> columns;
    for (const TableArgument& argument : function.arguments) {
        // units gets a parameter entry but no column in the unit table.
        if (isUnitsArgument(argument)) {
            doc += argument.name + " : int, default 0\n    " + argument.help +
                   ": the unit system of the arguments and the result (table below);\n"
                   "    any other value raises ValueError.\n";
            continue;
        }
        Quantity quantity{};
        const bool known = quantityOfArgumentName(argument.name, quantity);
        doc += argument.name + " : float or array_like\n    " + argument.help + "\n";
        headings.push_back(argument.name + " (" + argument.help + ")");
        columns.push_back(unitColumn(known, quantity));
    }
    // The result is always the last column, its quantity read from the function's help text.
    headings.push_back("result (" + function.help + ")");
    columns.push_back(unitColumn(resultKnown, resultQuantity));

    doc += "\nReturns\n-------\nfloat or numpy.ndarray of float64\n    " + function.help +
           ". A float where every state argument is a scalar, otherwise\n"
           "    an array of the arguments' broadcast shape, element by element. NaN\n"
           "    where the worksheet gives #NUM! (outside the fluid's domain).\n";
    doc += "\nUnits\n-----\n" + unitTable(headings, columns);
    return doc;
}

std::string moduleDocstring(const std::vector<TableFunction>& functions) {
    std::string doc =
        "The Quorvex Equation of State: the add-in's nineteen thermodynamic-property\n"
        "functions for Python and numpy, with the worksheet names, argument order and\n"
        "unit codes, giving the same bits as the add-in.\n\n"
        "Each function takes scalars, sequences or numpy arrays (broadcast like a\n"
        "ufunc) and returns a float or a float64 array; NaN where the worksheet gives\n"
        "#NUM!. Arrays are computed with the GIL released, on set_threads(n) threads\n"
        "(default: every core, or the environment variable QUORVEX_THREADS).\n\n"
        "Functions:\n";
    for (const TableFunction& function : functions) {
        std::string call = function.name + "(";
        for (std::size_t i = 0; i < function.arguments.size(); ++i)
            call += (i ? ", " : "") + function.arguments[i].name +
                    (isUnitsArgument(function.arguments[i]) ? "=0" : "");
        // A call of 24 characters or more is followed by just one space before its help.
        doc += "    " + padded(call + ")", 24) + function.help + "\n";
    }
    doc += "\nUnit systems (the keyword units):\n";
    for (int units = 0; units < kUnitCodes; ++units)
        doc += "    " + std::to_string(units) + "  " + unitSystemOf(units) + "\n";
    return doc;
}
