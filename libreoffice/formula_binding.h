// Rewrites a formula's calls of the nineteen functions, by their plain name
// in any case (Calc's import of an .xlsx file lower-cases names it does not
// know) or with Excel's "_xll." prefix, into calls of the add-in under its
// Calc name `prefix` + function name. Text in double quotes (strings) and
// single quotes (sheet names) is left as it is.
#pragma once

#include <string>

// The formula with the calls bound; `changed` tells whether any was.
std::u16string bindQuorvexCalls(const std::u16string& formula, const std::u16string& prefix, bool& changed);
