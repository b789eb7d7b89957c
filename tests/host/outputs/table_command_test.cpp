/*
 * Runs the table command from start to end with the fake fluid, capturing standard output,
 * standard error and the exit status. Successful runs are judged by their first line and their
 * line count. Every malformed request is expected to exit with status 2, write nothing to standard
 * output and give its reason on standard error.
 */
#include "host/outputs/table_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/host/outputs/fake_fluid.h"

namespace {

// status is the command's return value; out and err hold all that was written to each stream.
struct TableRun {
    int status;
    std::string out, err;
};

TableRun runTable(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runTableCommand(args, fake::evaluator(), out, err);
    return {status, out.str(), err.str()};
}

TEST(TableCommand, WritesTheChosenFormat) {
    const TableRun csv = runTable({"saturation", "--from", "0", "--to", "100", "--step", "50", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // No --units was given, so the headers carry the units of code 0.
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "T (°F),Psat (psia),Vf (ft³/lbm),Vg (ft³/lbm),Hf (Btu/lbm),Hg (Btu/lbm),Hfg (Btu/lbm),"
              "Sf (Btu/(lbm·°R)),Sg (Btu/(lbm·°R))");
    // 0, 50 and 100 give three rows; with the header line that makes four newlines.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 4);

    // Options also take the "--name=value" form, and a negative value after '=' is read as a
    // number.
    const TableRun md = runTable({"isobar", "--pressure=100", "--from=-60", "--to=0", "--step=20", "--units=1",
                             "--format=md"});
    ASSERT_EQ(md.status, 0) << md.err;
    EXPECT_EQ(md.out.substr(0, md.out.find('\n')), "| T (°C) | V (m³/kg) | H (kJ/kg) | S (kJ/(kg·K)) | Z | phase |");

    const TableRun byP = runTable({"saturation", "--by", "pressure", "--from", "10", "--to", "20", "--step", "10"});
    ASSERT_EQ(byP.status, 0) << byP.err;
    // No --format means text. The header "P (psia)" is wider than the values 10 and 20, so it
    // starts the output with no padding.
    EXPECT_EQ(byP.out.find("P (psia)  Tsat (°F)"), 0u) << byP.out;
}

TEST(TableCommand, UsageErrorsExitWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* reasonContains;
    };
    // 0 to 1e9 at step 1 breaks the row limit. 0 to 400 passes the range checks, but 400 lies past
    // Tc = 300, so the builder's refusal also ends with status 2. --by applies only to saturation
    // tables.
    const Case cases[] = {
        {{}, "name one table"},
        {{"superheat", "--from", "0", "--to", "1", "--step", "1"}, "unknown table"},
        {{"saturation", "--to", "1", "--step", "1"}, "missing --from"},
        {{"saturation", "--from", "0", "--to", "1", "--step", "0"}, "must not be zero"},
        {{"saturation", "--from", "0", "--to", "10", "--step", "-1"}, "points away"},
        {{"saturation", "--from", "0", "--to", "1e9", "--step", "1"}, "at most 100000"},
        {{"saturation", "--from", "x", "--to", "1", "--step", "1"}, "wants a number"},
        {{"saturation", "--from", "0", "--to", "1", "--step", "1", "--units", "9"}, "0 to 7"},
        {{"saturation", "--from", "0", "--to", "1", "--step", "1", "--format", "xls"}, "csv, md or text"},
        {{"saturation", "--from", "0", "--to", "1", "--step", "1", "--by", "volume"}, "--by wants"},
        {{"saturation", "--from", "0", "--to", "1", "--step", "1", "--colour", "red"}, "unknown option"},
        {{"saturation", "--from", "0", "--to", "400", "--step", "100"}, "off the saturation line"},
        {{"isobar", "--from", "0", "--to", "1", "--step", "1"}, "missing --pressure"},
        {{"isobar", "--pressure", "1", "--from", "0", "--to", "1", "--step", "1", "--by", "pressure"},
         "belongs to the saturation"},
        {{"saturation", "--from", "0", "--from", "1", "--to", "1", "--step", "1"}, "given twice"},
        {{"saturation", "--from"}, "needs a value"},
    };
    for (const Case& c : cases) {
        const TableRun run = runTable(c.args);
        EXPECT_EQ(run.status, 2) << c.reasonContains;
        // On any usage error nothing reaches standard output, not even part of a table.
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.reasonContains), std::string::npos) << run.err;
    }
}

}  // namespace
