/*
 * Checks the function reference writer. One part is the option parser, which picks markdown or
 * text and takes its own arguments out of the list. The other is the document written from the
 * loaded add-in's function table. Output is checked by counting headings and finding fixed lines,
 * including worked examples printed to six digits. The refusal test cuts the add-in down to one
 * function and breaks its help text, then an argument name, expecting an error that names the
 * fault.
 */
#include "host/outputs/function_reference.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/host/outputs/loaded_addin.h"

namespace {

TEST(FunctionReference, FormatOption) {
    struct Case {
        std::vector<std::string> args;
        bool ok, markdown;
        std::vector<std::string> rest;
    };
    // Both spellings of the option, "--format md" and "--format=md", are accepted, while an
    // unknown name or a missing value fails. An argument that is not part of the option, such as
    // "x", stays behind in args.
    const Case cases[] = {
        {{}, true, false, {}},
        {{"--format", "md"}, true, true, {}},
        {{"--format=md", "x"}, true, true, {"x"}},
        {{"--format", "text"}, true, false, {}},
        {{"--format", "html"}, false, false, {}},
        {{"--format"}, false, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // markdown starts at the opposite of the expected value, so the check after the call
        // proves the parser set it rather than passing on its initial value.
        bool markdown = !c.markdown;
        std::string error;
        EXPECT_EQ(takeFunctionsFormatOption(args, markdown, error), c.ok) << error;
        // After a refused option only the return value is checked, so what is left in args and
        // markdown is not compared.
        if (!c.ok) continue;
        EXPECT_EQ(markdown, c.markdown);
        EXPECT_EQ(args, c.rest);
    }
}

TEST(FunctionReference, EveryFunctionWithUnitsAndAWorkedExample) {
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(writeFunctionReference(loadedAddin(), out, error)) << error;
    const std::string md = out.str();
    size_t headings = 0;
    // Each match must follow a newline, so "## " inside a line is not counted; the search resumes
    // one byte past the last match. A heading on the very first line of the output would not be
    // counted.
    for (size_t at = md.find("\n## "); at != std::string::npos; at = md.find("\n## ", at + 1)) ++headings;
    EXPECT_EQ(headings, 19u);
    // Reference values of the functions, at the six digits printed.
    for (const char* line : {"Example: `=Psat(25, 1)` gives 0.403361 bar.",
                             "Example: `=Tsat(1, 1)` gives 48.7801 °C.",
                             "Example: `=PofTV(100, 0.5, 1)` gives 0.194977 bar.",
                             "Example: `=ZofTV(100, 0.5, 1)` gives 0.993075.",
                             "`HofPS(P,S,units)`: enthalpy.",
                             "| S | entropy | entropy |",
                             "| units | units (0-7) | unit-system code, an integer |",
                             "| 7 and every other code | psia | Btu/(lbm·°R) | °F |",
                             "| 2 | °F | psig |",
                             "| 6 | °C | kgf/cm² | m³/kg | kcal/kg | kcal/(kg·K) |",
                             "Category in Excel's Insert Function dialog: \"Quorvex Equation of State\""})
        EXPECT_NE(md.find(line), std::string::npos) << line;
}

TEST(FunctionReference, RefusesAFunctionItCannotDescribe) {
    LoadedAddin addin = loadedAddin();
    // Only the first function is kept, and the error names it Psat, so its help text is the only
    // one that can fail.
    addin.functions.resize(1);
    addin.functions[0].functionHelp = "saturation";
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(writeFunctionReference(addin, out, error));
    EXPECT_NE(error.find("Psat: no quantity in the help text"), std::string::npos) << error;
    // The help text is given a quantity again so that the renamed argument is the only cause of
    // the second refusal.
    addin.functions[0].functionHelp = "saturation pressure";
    addin.functions[0].argumentNames[0] = "X";
    EXPECT_FALSE(writeFunctionReference(addin, out, error));
    EXPECT_NE(error.find("no quantity for the argument X"), std::string::npos) << error;
}

}  // namespace
