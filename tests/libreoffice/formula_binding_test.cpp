// The rewriting of formulas from Excel workbooks into calls of the Calc
// add-in.
#include <gtest/gtest.h>

#include <string>

#include "libreoffice/formula_binding.h"

namespace {

const std::u16string kPrefix = u"org.quorvex.calc.QuorvexFunctions.";

struct Case {
    std::u16string formula;
    std::u16string bound;  // empty: left as it is
};

TEST(FormulaBinding, BindsOurCallsAndNothingElse) {
    const Case cases[] = {
        // Calc's import lower-cases names it does not know.
        {u"=psat(A7;$B$2)", u"=org.quorvex.calc.QuorvexFunctions.Psat(A7;$B$2)"},
        {u"=Psat(25;1)", u"=org.quorvex.calc.QuorvexFunctions.Psat(25;1)"},
        // Excel's prefix for add-in functions, in any case.
        {u"=_xll.Psat(25;1)", u"=org.quorvex.calc.QuorvexFunctions.Psat(25;1)"},
        {u"=_XLL.tofph(P1;H1;3)", u"=org.quorvex.calc.QuorvexFunctions.TofPH(P1;H1;3)"},
        // Nested, and inside other functions, with a space before the bracket.
        {u"=hg(tsat(1;1);1)-HF (tsat(1;1);1)",
         u"=org.quorvex.calc.QuorvexFunctions.Hg(org.quorvex.calc.QuorvexFunctions.Tsat(1;1);1)-"
         u"org.quorvex.calc.QuorvexFunctions.Hf (org.quorvex.calc.QuorvexFunctions.Tsat(1;1);1)"},
        {u"=IF(zoftp(T1;P1;0)>1;\"gas\";\"liquid\")",
         u"=IF(org.quorvex.calc.QuorvexFunctions.ZofTP(T1;P1;0)>1;\"gas\";\"liquid\")"},
        // Not calls of ours: other names, names without a bracket (a cell
        // or a named range), names inside strings and sheet names, names
        // that only end or begin like ours, calls bound already.
        {u"=SUM(A1:A3)", u""},
        {u"=VF+1", u""},
        {u"=\"psat(1;2)\"", u""},
        {u"='psat(1;0)'.A1", u""},
        {u"=xpsat(1;0)+psat2(1;0)+my.psat(1;0)", u""},
        {u"=org.quorvex.calc.QuorvexFunctions.Psat(25;1)", u""},
        {u"=ORG.QUORVEX.CALC.QUORVEXFUNCTIONS.PSAT(25;1)", u""},
        {u"=\"it's \"\"psat(1;0)\"\"\"&vg(1;0)", u"=\"it's \"\"psat(1;0)\"\"\"&org.quorvex.calc.QuorvexFunctions.Vg(1;0)"},
        {u"=\"unterminated psat(1;0)", u""},
    };
    for (const Case& c : cases) {
        bool changed = true;
        const std::u16string out = bindQuorvexCalls(c.formula, kPrefix, changed);
        const std::u16string& expected = c.bound.empty() ? c.formula : c.bound;
        EXPECT_EQ(out, expected) << std::string(c.formula.begin(), c.formula.end());
        EXPECT_EQ(changed, !c.bound.empty()) << std::string(c.formula.begin(), c.formula.end());
    }
}

}  // namespace
