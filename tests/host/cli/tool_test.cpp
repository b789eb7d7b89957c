// The built quorvex tool, run as a user runs it, against the built add-in.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/tool_paths.h"

namespace {

// Exit code of the tool, or -1 when it did not exit normally (for example, killed by a signal),
// with the complete texts it wrote to standard output and standard error.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Reads the whole file in binary mode, so carriage returns and other bytes come back exactly as
// the tool wrote them.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Single quotes stop the shell from expanding anything inside them. An embedded quote cannot
// appear inside single quotes, so it becomes '\'' (close the quote, add an escaped quote, reopen
// it). For example, it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// Runs the tool with args, feeding it input on standard input.
ToolRun runTool(const std::vector<std::string>& args, const std::string& input = "") {
    // Tests may run side by side: each process has files of its own.
    std::string stem = ::testing::TempDir() + "quorvex_tool_" + std::to_string(getpid());
    std::string in = stem + "_in.txt";
    std::string out = stem + "_out.txt";
    std::string err = stem + "_err.txt";
    // The input file is written even when input is empty. The redirect then always has a file to
    // read, and the tool sees end of input at once instead of reading the test runner's own
    // standard input.
    std::ofstream(in, std::ios::binary) << input;
    std::string command = shellQuoted(kToolPath);
    for (const std::string& arg : args) {
        command += " " + shellQuoted(arg);
    }
    // All three streams go through files, so standard output and standard error are captured apart
    // and can be checked separately.
    command += " <" + shellQuoted(in) + " >" + shellQuoted(out) + " 2>" + shellQuoted(err);
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS is meaningful only after
    // WIFEXITED, hence the -1 otherwise.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(out), contentsOf(err)};
}

// std::getline drops each '\n', and a final newline adds no empty last line. An empty line in the
// middle is kept, which the test for an empty formula relies on.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// No --addin is given, so the tool must find the add-in by itself. The exact text for Psat shows
// that numbers are printed with enough digits to read back as the same double.
TEST(ToolTest, EvalUsesTheAddinBuiltBesideIt) {
    ToolRun run = runTool({"eval", "PofTV(100, 0.5, 1)", "=Psat(77,0)", "Tsat(0,2)", "Tsat(14.696,0)"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_NEAR(std::stod(lines[0]), 0.194977, 5e-7);
    EXPECT_NEAR(std::stod(lines[1]), 5.85025, 5e-6);
    EXPECT_EQ(lines[2], lines[3]);
    // Round-trip precision: the text reads back as the number computed.
    EXPECT_EQ(lines[1], "5.8502537082403032");
}

// Any failing formula makes the exit status 1. Every formula still gets exactly one output line,
// in order: #NAME? for an unknown name, #VALUE! for a wrong argument count or a non-integer units
// value, #ERROR! for text that does not parse. An empty formula gives an empty line, and the
// lowercase name is accepted. Four reason lines appear on standard error, one per failure, and the
// empty formula writes none.
TEST(ToolTest, EvalWritesOneLinePerFormulaAndReportsEachError) {
    ToolRun run = runTool({"eval", "--addin", kAddinPath, "Psat(77,0)", "Nope(1,0)", "Psat(77)",
                           "Psat(77,0.5)", "Psat(77,0", "", "psat(77,0)"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"5.8502537082403032", "#NAME?", "#VALUE!",
                                                          "#VALUE!", "#ERROR!", "",
                                                          "5.8502537082403032"}));
    std::vector<std::string> reasons = linesOf(run.err);
    ASSERT_EQ(reasons.size(), 4u) << run.err;
    EXPECT_NE(reasons[0].find("Nope"), std::string::npos);
    EXPECT_NE(reasons[1].find("takes 2 arguments"), std::string::npos);
    EXPECT_NE(reasons[2].find("integer"), std::string::npos);
    EXPECT_NE(reasons[3].find("Psat(77,0"), std::string::npos);
}

TEST(ToolTest, EvalReadsFormulasFromStandardInput) {
    // The first line ends in CRLF, and the second has a leading '=', spaces and uppercase. Both
    // must print the same text as a plain formula, and only "bad" writes a reason.
    ToolRun run = runTool({"eval"}, "Psat(77,0)\r\n=PSAT( 77 , 0 )\nbad\nZofTP(1e3, 1e-3, 0)\n");
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0], "5.8502537082403032");
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], "#ERROR!");
    EXPECT_NEAR(std::stod(lines[3]), 1, 1e-3);
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
}

TEST(ToolTest, FunctionsListsTheRegisteredFunctionsInTableOrder) {
    ToolRun run = runTool({"functions"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = linesOf(run.out);
    std::vector<std::string> heads;
    int categories = 0;
    for (const std::string& line : lines) {
        // Function headings are the lines that do not start with a space. Each heading is followed
        // by indented fields and then a blank line, as the first six lines show.
        if (!line.empty() && line[0] != ' ') {
            heads.push_back(line);
        }
        categories += line == "  category: Quorvex Equation of State" ? 1 : 0;
    }
    EXPECT_EQ(heads, (std::vector<std::string>{
                         "Psat(Ts,units)", "Tsat(Ps,units)", "Vf(Ts,units)", "Vg(Ts,units)",
                         "Hf(Ts,units)", "Hg(Ts,units)", "Sf(Ts,units)", "Sg(Ts,units)",
                         "PofTV(T,V,units)", "VofTP(T,P,units)", "HofTV(T,V,units)",
                         "HofTP(T,P,units)", "SofTV(T,V,units)", "SofTP(T,P,units)",
                         "TofPH(P,H,units)", "TofPS(P,S,units)", "HofPS(P,S,units)",
                         "ZofTV(T,V,units)", "ZofTP(T,P,units)"}));
    EXPECT_EQ(categories, 19);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"Psat(Ts,units)", "  category: Quorvex Equation of State",
                                        "  help: saturation pressure", "  Ts: saturation temperature",
                                        "  units: units (0-7)", ""}));
}

// With the fixture add-in, the listing exits with 1, and standard error must name each of these
// texts. Evaluation still runs the functions that did register.
TEST(ToolTest, ReportsAnAddinWithProblems) {
    ToolRun run = runTool({"functions", "--addin=" + std::string(kFixtureAddinPath)});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("returned 0"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("GhostProc"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("RJ"), std::string::npos) << run.err;
    ToolRun eval = runTool({"eval", "--addin", kFixtureAddinPath, "Doubled(1,1)", "Failing(1,0)"});
    EXPECT_EQ(eval.status, 1);
    EXPECT_EQ(linesOf(eval.out), (std::vector<std::string>{"3", "#VALUE!"}));
}

TEST(ToolTest, RefusesMissingAddinsAndBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // A missing add-in file exits with 1, while bad command lines exit with 2. In every case
    // nothing goes to standard output and something goes to standard error.
    const Case cases[] = {
        {{"eval", "--addin", "/nonexistent/libquorvex.so", "Psat(77,0)"}, 1},
        {{"eval", "--addin"}, 2},
        {{"eval", "--verbose", "Psat(77,0)"}, 2},
        {{"functions", "extra"}, 2},
        {{"frobnicate"}, 2},
        {{}, 2},
    };
    for (const Case& c : cases) {
        ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, c.status) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
    }
}

TEST(ToolTest, AlertsOfTheAddinGoToStandardError) {
    ToolRun run = runTool({"eval", "--addin", kFixtureAddinPath, "Doubled(1,1)"});
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"3"}));
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_FALSE(lines.empty());
    // Add-in alerts reach standard error with an "alert: " prefix, and standard output holds only
    // the result.
    EXPECT_EQ(lines[0], "alert: Fixture open / failed!");
}

TEST(ToolTest, AddinExportsExactlyTheFunctionsAndCallbacks) {
    std::string listing = ::testing::TempDir() + "quorvex_exports_" + std::to_string(getpid()) + ".txt";
    // nm -D --defined-only lists the dynamic symbols the library defines. The name is the last
    // space-separated field on each line, and sorting makes the check independent of nm's order.
    std::string command = "nm -D --defined-only " + shellQuoted(kAddinPath) + " >" + shellQuoted(listing);
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> names;
    for (const std::string& line : linesOf(contentsOf(listing))) {
        names.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Hf", "Hg", "HofPS", "HofTP", "HofTV", "PofTV", "Psat", "Sf", "Sg",
                         "SofTP", "SofTV", "TofPH", "TofPS", "Tsat", "Vf", "Vg", "VofTP", "ZofTP",
                         "ZofTV", "xlAddInManagerInfo", "xlAutoAdd", "xlAutoClose", "xlAutoOpen",
                         "xlAutoRegister", "xlAutoRemove"}));
}

}  // namespace
