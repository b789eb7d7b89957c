// Look-ups in the add-in's function table by function name and argument
// position, for the Calc add-in's descriptions and its formula binding.
#pragma once

#include "addin/function_table.h"

// The 'R' row of the function called `name` (exact case), or null.
const FunctionTableEntry* findFunctionRow(const char* name);

// The same, with the name in any case (Calc shows names upper-cased).
const FunctionTableEntry* findFunctionRowIgnoringCase(const char* name);

// The row of argument `index` (from 0) of the function whose row is
// `function`, or null past its last argument.
const FunctionTableEntry* findArgumentRow(const FunctionTableEntry* function, int index);
