// The golden formulas, called through the loaded add-in under floating-point
// states that a host process can be in (set by the stand-in before each
// call), give the golden results bit for bit, nothing traps, and every
// call gives the caller's state back exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "host/loader/call_fp_state.h"
#include "tests/host/loader/loaded_addin.h"

namespace {

// One parsed golden line: the formula text used in messages, the function name, its arguments and
// the expected bits.
struct GoldenLine {
    std::string formula;
    std::string name;
    std::vector<double> arguments;
    double expected;
};

// Name(a[,b],units)<TAB>%a<TAB>... ; the arguments may be nan or inf.
bool readGoldenLine(const std::string& line, GoldenLine& out) {
    std::size_t tab = line.find('\t');
    std::size_t open = line.find('(');
    // Searching backwards from the first tab finds the last ')' of the formula, and the line must
    // have the form name(...) before that tab.
    std::size_t close = line.rfind(')', tab);
    if (tab == std::string::npos || open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    out.formula = line.substr(0, tab);
    out.name = line.substr(0, open);
    out.arguments.clear();
    // Each argument is read with strtod, which also takes nan and inf, and must be followed by a
    // comma or the end of the list. An empty list is refused, because strtod consumes nothing from
    // it.
    std::string args = line.substr(open + 1, close - open - 1);
    const char* p = args.c_str();
    for (;;) {
        char* end = nullptr;
        double x = std::strtod(p, &end);
        if (end == p) return false;
        out.arguments.push_back(x);
        p = end;
        if (*p == '\0') break;
        if (*p++ != ',') return false;
    }
    // The expected value is the field after the first tab. With no second tab, find returns npos
    // and substr takes the rest of the line. strtod reads the %a hexadecimal form, and the whole
    // field must be consumed.
    std::string hex = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    char* end = nullptr;
    out.expected = std::strtod(hex.c_str(), &end);
    return end != hex.c_str() && *end == '\0';
}

// A line that does not parse is reported as a failure and skipped, and reading goes on with the
// next line.
std::vector<GoldenLine> readGolden(const char* file) {
    std::vector<GoldenLine> lines;
    std::string path = std::string(QUORVEX_GOLDEN_DIR) + "/" + file;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    std::string text;
    while (std::getline(in, text)) {
        GoldenLine line;
        if (readGoldenLine(text, line)) {
            lines.push_back(line);
        } else {
            ADD_FAILURE() << path << ": malformed line " << text;
        }
    }
    return lines;
}

const std::vector<GoldenLine>& goldenLines() {
    // The two files are read once, on first use, and shared by every state of the parameterised
    // test: finite lines first, then the non-finite ones.
    static const std::vector<GoldenLine> lines = [] {
        std::vector<GoldenLine> all = readGolden("golden.tsv");
        std::vector<GoldenLine> nonfinite = readGolden("golden_nonfinite.tsv");
        all.insert(all.end(), nonfinite.begin(), nonfinite.end());
        return all;
    }();
    return lines;
}

bool sameBits(double a, double b) {
    // Any NaN matches any NaN whatever its payload or sign. Other values must match bit for bit,
    // so 0 and -0 differ.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct HostState {
    const char* what;
    const char* stateText;
};

// Lets gtest print a parameter as its state text.
void PrintTo(const HostState& state, std::ostream* os) {
    *os << state.stateText;
}

// The states of a host process seen to change results or kill it, then
// combinations of them.
const HostState kHostStates[] = {
    {"x87 precision 24 bits", "x87=0x007F"},
    {"x87 control word with which Windows starts Excel", "x87=0x027F"},
    {"SSE rounding up, flush-to-zero, denormals-are-zero", "mxcsr=0xDFC0"},
    {"invalid and divide-by-zero unmasked", "x87=0x037A,mxcsr=0x1D00"},
    {"all four at once, rounding down", "x87=0x047A,mxcsr=0xBD40"},
    {"every exception unmasked, rounding toward zero", "x87=0x0E40,mxcsr=0x6000"},
    {"every SSE exception flag already raised", "mxcsr=0x1FBF"},
};

class GoldenUnderHostState : public testing::TestWithParam<HostState> {
protected:
    void TearDown() override { chooseCallFpState(false, {}); }
};

TEST_P(GoldenUnderHostState, GivesTheGoldenBitsAndTheStateBack) {
    const LoadedAddin& addin = loadedAddin();
    ASSERT_EQ(addin.openResult, 1);
    CallFpState state;
    std::string reason;
    ASSERT_TRUE(readCallFpState(GetParam().stateText, state, reason)) << reason;
    // The chosen state is set around each call the loader makes until TearDown clears it.
    chooseCallFpState(true, state);
    // A floor on the line count, so a missing or truncated golden file cannot pass with few or no
    // lines.
    ASSERT_GT(goldenLines().size(), 6000u);
    int mismatches = 0;
    for (const GoldenLine& line : goldenLines()) {
        CellValue value;
        bool called = callFunctionByName(addin, line.name, line.arguments, value, reason);
        // A refused call and a non-numeric answer count as mismatches like wrong bits. Every
        // mismatch is counted, but only the first ten are reported.
        if (!called || !value.isNumber) {
            if (++mismatches <= 10) {
                ADD_FAILURE() << line.formula << ": " << value.errorText << " " << reason;
            }
        } else if (!sameBits(value.number, line.expected)) {
            if (++mismatches <= 10) {
                // hexfloat prints both values exactly, so bit differences are visible.
                ADD_FAILURE() << line.formula << " gives " << std::hexfloat << value.number << ", golden "
                              << line.expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "under " << GetParam().what << " (" << GetParam().stateText << ")";
}

INSTANTIATE_TEST_SUITE_P(States, GoldenUnderHostState, testing::ValuesIn(kHostStates),
                         [](const testing::TestParamInfo<HostState>& info) {
                             return "state" + std::to_string(info.index);
                         });

}  // namespace
