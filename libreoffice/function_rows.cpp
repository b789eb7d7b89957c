/*
 * The lookups walk g_functionTable as a series of blocks. Each block is a function's row followed
 * by its argument rows and ends with a row whose typeCode is 0. A zero row where a block would
 * start ends the table.
 */
#include "libreoffice/function_rows.h"

#include <strings.h>

#include <cstring>

namespace {

template <class SameName>
const FunctionTableEntry* findRow(const char* name, SameName same) {
    // The inner loop stops on the block's zero end row. The for loop's ++row then steps onto the
    // next function's row.
    for (const FunctionTableEntry* row = g_functionTable; row->typeCode != 0; ++row) {
        if (same(row->text, name)) return row;
        while (row->typeCode != 0) ++row;  // to the function's end row
    }
    return nullptr;
}

}  // namespace

const FunctionTableEntry* findFunctionRow(const char* name) {
    return findRow(name, [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
}

const FunctionTableEntry* findFunctionRowIgnoringCase(const char* name) {
    return findRow(name, [](const char* a, const char* b) { return strcasecmp(a, b) == 0; });
}

// Steps over at most `index` rows but never past the zero end row. For that reason, an index past
// the last argument returns null, and a negative index acts as 0.
const FunctionTableEntry* findArgumentRow(const FunctionTableEntry* function, int index) {
    const FunctionTableEntry* row = function + 1;
    for (int i = 0; i < index && row->typeCode != 0; ++i) ++row;
    return row->typeCode != 0 ? row : nullptr;
}
