// The stand-in's floating-point state for calls: reading the --fpstate
// text, setting the state around a call, and finding a call that does not
// give it back.
#include <gtest/gtest.h>

#include <string>

#include "host/loader/call_fp_state.h"
#include "worksheet/fp_state.h"

namespace {

// One row of the table: the text, whether it must be read, and the state it must give. The state
// is only compared when the text is valid.
struct StateText {
    const char* text;
    bool valid;
    CallFpState state;
};

// Values may be decimal (8064 is 0x1F80) or 0x-prefixed hexadecimal in either case, and keys may
// come in any order. Refused texts include an empty value, a trailing comma, an MXCSR above 16
// bits, a sign, trailing characters, a bare 0x, an unknown key and a repeated key.
const StateText kStateTexts[] = {
    {"x87=0x027F", true, {true, 0x027F, false, 0}},
    {"mxcsr=0xDFC0", true, {false, 0, true, 0xDFC0}},
    {"x87=0x007F,mxcsr=0x1D00", true, {true, 0x007F, true, 0x1D00}},
    {"mxcsr=8064,x87=0x37a", true, {true, 0x037A, true, 0x1F80}},
    {"", false, {}},
    {"x87", false, {}},
    {"x87=", false, {}},
    {"x87=0x027F,", false, {}},
    {"mxcsr=0x10000", false, {}},
    {"mxcsr=-1", false, {}},
    {"x87=0x7Fz", false, {}},
    {"x87=0x", false, {}},
    {"mxcsr=0x-1", false, {}},
    {"mxcsr=1F80", false, {}},  // hexadecimal needs 0x
    {"x87=0x017F", false, {}},  // precision control 01 is reserved
    {"sse=0x1F80", false, {}},
    {"x87=0x027F,x87=0x037F", false, {}},
};

TEST(CallFpState, ReadsTheStateText) {
    for (const StateText& c : kStateTexts) {
        CallFpState state = {};
        std::string reason;
        ASSERT_EQ(readCallFpState(c.text, state, reason), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_FALSE(reason.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(state.setsX87, c.state.setsX87) << c.text;
        EXPECT_EQ(state.setsMxcsr, c.state.setsMxcsr) << c.text;
        // Only the part whose sets flag is on is compared, because the other value in the row is
        // not given.
        if (c.state.setsX87) {
            EXPECT_EQ(state.x87Control, c.state.x87Control) << c.text;
        }
        if (c.state.setsMxcsr) {
            EXPECT_EQ(state.mxcsr, c.state.mxcsr) << c.text;
        }
        // The printed form of the state must read back to a state that prints the same text.
        CallFpState again = {};
        ASSERT_TRUE(readCallFpState(textOfCallFpState(state), again, reason)) << textOfCallFpState(state);
        EXPECT_EQ(textOfCallFpState(again), textOfCallFpState(state));
    }
}

class CallFpStateFrame : public testing::Test {
protected:
    // Clears the chosen state so later tests run without one.
    void TearDown() override { chooseCallFpState(false, {}); }
};

// The volatile copies keep the division from being folded at compile time, so it really runs and
// raises the inexact flag.
double volatileQuotient(double a, double b) {
    volatile double x = a;
    volatile double y = b;
    return x / y;
}

TEST_F(CallFpStateFrame, SetsTheChosenStateAndGivesItsOwnBack) {
    uint32_t ownMxcsr = readMxcsr();
    uint16_t ownControl = readX87Control();
    chooseCallFpState(true, {true, 0x007A, true, 0xDD40});
    // Entering saves the thread's own state and loads the chosen one with the x87 status flags
    // cleared; leaving checks the call and restores the saved state.
    CallFpFrame frame = enterCallFpState();
    EXPECT_EQ(readMxcsr(), 0xDD40u);
    EXPECT_EQ(readX87Control(), 0x007A);
    EXPECT_EQ(readX87Status() & kX87StatusFlags, 0);
    std::string change;
    EXPECT_TRUE(leaveCallFpState(frame, change)) << change;
    EXPECT_EQ(readMxcsr(), ownMxcsr);
    EXPECT_EQ(readX87Control(), ownControl);
}

TEST_F(CallFpStateFrame, FindsACallThatRaisesAFlagOrChangesAControl) {
    uint32_t ownMxcsr = readMxcsr();
    chooseCallFpState(true, {true, 0x027F, true, 0x1F80});
    std::string change;

    CallFpFrame frame = enterCallFpState();
    // 1/3 is inexact, so MXCSR gains its precision flag, bit 5: 0x1F80 becomes 0x1FA0. Leaving
    // reports this and still restores the thread's own MXCSR.
    EXPECT_EQ(volatileQuotient(1, 3) > 0, true);  // inexact: raises PE
    EXPECT_FALSE(leaveCallFpState(frame, change));
    EXPECT_EQ(change, "MXCSR 0x1F80 -> 0x1FA0");
    EXPECT_EQ(readMxcsr(), ownMxcsr);

    // Each frame starts again from the chosen state, so the flag raised in the previous frame does
    // not carry into this one.
    frame = enterCallFpState();
    writeX87Control(0x037F);
    EXPECT_FALSE(leaveCallFpState(frame, change));
    EXPECT_EQ(change, "x87 control word 0x027F -> 0x037F");

    frame = enterCallFpState();
    writeMxcsr(0x9F80);
    EXPECT_FALSE(leaveCallFpState(frame, change));
    EXPECT_EQ(change, "MXCSR 0x1F80 -> 0x9F80");
    EXPECT_EQ(readMxcsr(), ownMxcsr);

    // A frame in which nothing runs gives the chosen state back unchanged and passes.
    frame = enterCallFpState();
    EXPECT_TRUE(leaveCallFpState(frame, change)) << change;
}

// With no state chosen, the flag raised by the division is not reported.
TEST_F(CallFpStateFrame, ChecksNothingWhenNoStateIsChosen) {
    CallFpFrame frame = enterCallFpState();
    EXPECT_EQ(volatileQuotient(1, 3) > 0, true);
    std::string change;
    EXPECT_TRUE(leaveCallFpState(frame, change));
}

// The option is taken either as "--fpstate value" or as "--fpstate=value" and removed, and the
// other arguments keep their order. A missing value or a state text that cannot be read fails.
TEST(CallFpStateOption, IsTakenOutOfTheArguments) {
    std::vector<std::string> args = {"Psat(77,0)", "--fpstate", "x87=0x007F", "Tsat(1,1)"};
    std::string reason;
    ASSERT_TRUE(takeFpStateOption(args, reason)) << reason;
    EXPECT_EQ(args, (std::vector<std::string>{"Psat(77,0)", "Tsat(1,1)"}));
    args = {"--fpstate=mxcsr=0x1D00"};
    ASSERT_TRUE(takeFpStateOption(args, reason)) << reason;
    EXPECT_TRUE(args.empty());
    args = {"--fpstate"};
    EXPECT_FALSE(takeFpStateOption(args, reason));
    args = {"--fpstate", "x87=0x017F"};
    EXPECT_FALSE(takeFpStateOption(args, reason));
    // Clears whatever state the successful takes chose, so it does not outlive the test.
    chooseCallFpState(false, {});
}

}  // namespace
