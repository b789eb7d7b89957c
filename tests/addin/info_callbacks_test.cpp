/*
 * Tests the add-in's informational callbacks against the recording host: formatBuildMessage writes
 * a length-prefixed message into the caller's buffer, xlAutoAdd and xlAutoRemove raise such
 * messages as alerts, and xlAddInManagerInfo answers the add-in's name or #VALUE!. Each test
 * starts from qvExcelReset, and the alert checks rely on alerts being recorded in call order with
 * their text and type.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "addin/callbacks.h"
#include "host/excel/excel_state.h"
#include "tests/host/excel/xloper_records.h"

namespace {

// The first byte holds the text's length, 0 to 255, and exactly that many bytes after it are read,
// with no terminator sought.
std::string countedText(const unsigned char* counted) {
    return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
}

// The date and time the add-in's messages must show, in the forms of
// __DATE__ and __TIME__ ("Mar  6 2022 at 10:10:10", UTC): those of the
// source date the build was given (QUORVEX_SOURCE_DATE_FILE, written by
// cmake/source_date_epoch.cmake), or "" when it had none and the compiler
// used its clock.
std::string sourceDateOfBuild() {
    std::ifstream file(QUORVEX_SOURCE_DATE_FILE);
    long long epoch = 0;
    if (!(file >> epoch)) {
        return "";
    }
    std::time_t seconds = static_cast<std::time_t>(epoch);
    std::tm utc{};
    // gmtime_r gives UTC whatever the machine's time zone, and %e pads a one-digit day with a
    // space as __DATE__ does, so the text is 23 characters for a four-digit year in the C locale.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%b %e %Y at %H:%M:%S", &utc);
    return text;
}

class InfoCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override { qvExcelReset(); }
};

TEST_F(InfoCallbacksTest, BuildMessagesCarryNameEventDateAndTime) {
    char buffer[256];
    unsigned char* added = formatBuildMessage(buffer, 256, "Loaded!", "Mar 26 2022", "10:10:10");
    EXPECT_EQ(added, reinterpret_cast<unsigned char*>(buffer));
    // 66 = 25 for the name + 8 for " Loaded!" + 10 for the newline and "built on " + 23 for the
    // date and time; the message is built in place in the buffer.
    EXPECT_EQ(added[0], 66);
    EXPECT_EQ(countedText(added), "Quorvex Equation of State Loaded!\nbuilt on Mar 26 2022 at 10:10:10");
    unsigned char* removed = formatBuildMessage(buffer, 256, "Removed!", "Mar 26 2022", "10:10:10");
    EXPECT_EQ(removed[0], 67);
    EXPECT_EQ(countedText(removed), "Quorvex Equation of State Removed!\nbuilt on Mar 26 2022 at 10:10:10");
}

TEST_F(InfoCallbacksTest, BuildMessageIsCutToItsBuffer) {
    char buffer[40];
    std::memset(buffer, '#', sizeof buffer);
    unsigned char* message = formatBuildMessage(buffer, 32, "Loaded!", "Mar 26 2022", "10:10:10");
    // A 32-byte size keeps 30 characters, and the loop then checks that the 8 bytes past those 32
    // kept their '#'.
    EXPECT_EQ(message[0], 30);
    EXPECT_EQ(countedText(message), "Quorvex Equation of State Load");
    for (std::size_t i = 32; i < sizeof buffer; ++i) {
        EXPECT_EQ(buffer[i], '#') << "byte " << i << " past the buffer was written";
    }
    // A buffer with room for the length byte alone holds an empty text.
    buffer[1] = '#';
    // Byte 1 is seeded first, so finding it unchanged shows that only the length byte was written.
    EXPECT_EQ(formatBuildMessage(buffer, 1, "Loaded!", "Mar 26 2022", "10:10:10")[0], 0);
    EXPECT_EQ(buffer[1], '#');
}

TEST_F(InfoCallbacksTest, AddAndRemoveAlertTheirBuild) {
    const std::string name = "Quorvex Equation of State";
    const std::string stamp = sourceDateOfBuild();
#ifdef QUORVEX_SOURCE_DATE_EXPECTED
    ASSERT_EQ(stamp, QUORVEX_SOURCE_DATE_EXPECTED);
#endif
    EXPECT_EQ(xlAutoAdd(), 1);
    EXPECT_EQ(xlAutoRemove(), 1);
    // Each callback raises one alert, so index 0 holds the add message and index 1 the remove
    // message.
    ASSERT_EQ(qvExcelAlertCount(), 2);
    std::string added = qvExcelAlertText(0);
    std::string removed = qvExcelAlertText(1);
    EXPECT_EQ(added.size(), 66u);
    EXPECT_EQ(removed.size(), 67u);
    // The date and time close the message: "Mar 26 2022 at 10:10:10".
    const std::size_t stampLength = 23;
    const std::string built = "\nbuilt on ";
    EXPECT_EQ(added.substr(0, added.size() - stampLength), name + " Loaded!" + built);
    EXPECT_EQ(removed.substr(0, removed.size() - stampLength), name + " Removed!" + built);
    EXPECT_EQ(added.substr(added.size() - stampLength), removed.substr(removed.size() - stampLength));
    if (stamp.empty()) {
        // Built by the clock: the date and time have their forms only.
        EXPECT_EQ(added.substr(added.size() - 12, 4), " at ");
        EXPECT_EQ(added[added.size() - 6], ':');
        EXPECT_EQ(added[added.size() - 3], ':');
    } else {
        EXPECT_EQ(added.substr(added.size() - stampLength), stamp);
    }
    EXPECT_EQ(qvExcelAlertType(0), 2);
    EXPECT_EQ(qvExcelAlertType(1), 2);
}

TEST_F(InfoCallbacksTest, ManagerInfoNamesTheAddinOnlyForItemOne) {
    // The literal is split so that \x01 stays one escape; as a single literal the hex escape would
    // swallow the digit 1.
    unsigned char one[] = "\x01" "1";
    unsigned char word[] = "\x04name";
    struct Case {
        const char* what;
        XLOPER item;
        bool named;
    };
    const Case cases[] = {
        {"number 1", numberRecord(1), true},
        {"integer 1", integerRecord(1), true},
        {"text 1", stringRecord(one), true},
        {"number 2", numberRecord(2), false},
        {"number 0", numberRecord(0), false},
        {"text that is no number", stringRecord(word), false},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        XLOPER* answer = xlAddInManagerInfo(&c.item);
        ASSERT_NE(answer, nullptr);
        if (c.named) {
            ASSERT_EQ(answer->xltype, xltypeStr);
            // The answer points at the add-in's own counted name rather than a copy of it.
            EXPECT_EQ(answer->val.str, g_addinName);
            EXPECT_EQ(answer->val.str[0], 25);
        } else {
            ASSERT_EQ(answer->xltype, xltypeErr);
            EXPECT_EQ(answer->val.err, xlerrValue);
        }
    }
}

// After an item that coerced to 1, a failed coercion must not answer with
// the name again from what the earlier one left behind.
TEST_F(InfoCallbacksTest, ManagerInfoAnswersValueErrorWhenCoercionFails) {
    XLOPER one = numberRecord(1);
    ASSERT_EQ(xlAddInManagerInfo(&one)->xltype, xltypeStr);
    // Each mode follows a call that answered the name, so this checks that neither mode lets the
    // earlier result come back.
    for (int mode : {qvCoerceFails, qvCoerceAnswersNumber}) {
        SCOPED_TRACE(mode);
        qvExcelSetCoerceMode(mode);
        XLOPER* answer = xlAddInManagerInfo(&one);
        ASSERT_EQ(answer->xltype, xltypeErr);
        EXPECT_EQ(answer->val.err, xlerrValue);
    }
}

TEST_F(InfoCallbacksTest, AutoRegisterAlwaysAnswersValueError) {
    XLOPER number = numberRecord(1);
    XLOPER* first = xlAutoRegister(&number);
    XLOPER* second = xlAutoRegister(nullptr);
    // One and the same error record is answered whatever the argument, null included.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->xltype, xltypeErr);
    EXPECT_EQ(first->val.err, xlerrValue);
}

TEST_F(InfoCallbacksTest, AutoCloseAnswersOneAndAlertsNothing) {
    EXPECT_EQ(xlAutoClose(), 1);
    EXPECT_EQ(qvExcelAlertCount(), 0);
}

}  // namespace
