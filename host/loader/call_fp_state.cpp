/*
 * Reads a floating-point state from the command line and applies it around each add-in call.
 * takeFpStateOption parses --fpstate through readCallFpState and stores it in two file-scope
 * variables, where it stays for every later call until chosen again. enterCallFpState saves the
 * tool's own x87 environment and MXCSR, sets the chosen values and records what the call starts
 * from; leaveCallFpState restores the saved state and reports any difference. Without QV_FP_X86
 * nothing is set and leaving always succeeds.
 */
#include "host/loader/call_fp_state.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "worksheet/fp_state.h"

namespace {

bool g_chosen = false;
CallFpState g_state = {};

// Reads one value of at most 16 bits: hexadecimal after 0x, else decimal.
bool readRegisterValue(std::string_view text, uint32_t& value) {
    // With 0x and at least one more character the rest is hexadecimal; "0x" alone stays decimal,
    // parses as 0 with 'x' left over and is refused. The first digit is checked because strtoull
    // would skip white space and accept a sign.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::string digits(text);
    if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits[0]))) {
        return false;
    }
    char* end = nullptr;
    unsigned long long number = std::strtoull(digits.c_str(), &end, base);
    // Anything after the digits, or a value above 16 bits, is refused, so "0x10000" fails.
    if (*end != '\0' || number > 0xFFFF) {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

// Parts are separated by commas, each name=value, and each name may appear once:
// "x87=0x027F,mxcsr=0x1F80" sets both, while "x87=1,x87=2" and a trailing comma, which leaves an
// empty part without '=', are refused.
bool readCallFpState(std::string_view text, CallFpState& state, std::string& reason) {
#if !defined(QV_FP_X86)
    (void)text;
    (void)state;
    reason = "this machine has no x87 or SSE state to set";
    return false;
#else
    state = {};
    if (text.empty()) {
        reason = "empty floating-point state";
        return false;
    }
    for (;;) {
        std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        std::size_t equals = part.find('=');
        std::string_view name = part.substr(0, equals);
        uint32_t value = 0;
        if (equals == std::string_view::npos || !readRegisterValue(part.substr(equals + 1), value)) {
            reason = "expected x87=VALUE or mxcsr=VALUE (at most 0xFFFF), got \"" + std::string(part) + "\"";
            return false;
        }
        if (name == "x87" && !state.setsX87) {
            if ((value & 0x0300) == 0x0100) {
                reason = "x87 precision control 01 is reserved";
                return false;
            }
            state.setsX87 = true;
            state.x87Control = static_cast<uint16_t>(value);
        } else if (name == "mxcsr" && !state.setsMxcsr) {
            state.setsMxcsr = true;
            state.mxcsr = value;
        } else {
            reason = "unknown or repeated part \"" + std::string(name) + "\" (x87, mxcsr)";
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
#endif
}

std::string textOfCallFpState(const CallFpState& state) {
    std::string text;
    if (state.setsX87) {
        text = "x87=" + hex(state.x87Control);
    }
    if (state.setsMxcsr) {
        // The parts come out in the order readCallFpState accepts them, joined by a comma only
        // when both are set; neither set gives an empty text.
        text += (text.empty() ? "" : ",") + ("mxcsr=" + hex(state.mxcsr));
    }
    return text;
}

void chooseCallFpState(bool chosen, const CallFpState& state) {
    g_chosen = chosen;
    g_state = state;
}

// Only the first --fpstate is taken and removed, in either the two-argument or the = form; later
// ones stay in args, and {"tool","--fpstate=mxcsr=0x1F80","a.xll"} leaves {"tool","a.xll"}.
bool takeFpStateOption(std::vector<std::string>& args, std::string& reason) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string stateText;
        std::size_t taken = 1;
        if (args[i] == "--fpstate") {
            if (i + 1 == args.size()) {
                reason = "--fpstate needs a state such as x87=0x027F,mxcsr=0x1F80";
                return false;
            }
            stateText = args[i + 1];
            taken = 2;
        } else if (args[i].rfind("--fpstate=", 0) == 0) {
            stateText = args[i].substr(std::strlen("--fpstate="));
        } else {
            continue;
        }
        CallFpState state;
        if (!readCallFpState(stateText, state, reason)) {
            reason = "--fpstate " + stateText + ": " + reason;
            return false;
        }
        chooseCallFpState(true, state);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + taken));
        return true;
    }
    return true;
}

CallFpFrame enterCallFpState() {
    CallFpFrame frame = {};
#if defined(QV_FP_X86)
    // Without a chosen state the frame stays inactive and the call runs in the tool's own state.
    if (!g_chosen) {
        return frame;
    }
    frame.active = true;
    // The x87 environment first: fnstenv also masks every x87 exception,
    // so that nothing of ours traps until the call.
    asm volatile("fnstenv %0" : "=m"(frame.ownX87Environment) : : "memory");
    asm volatile("fnclex" : : : "memory");
    // The first word of the saved environment is the control word as it stood before fnstenv
    // masked exceptions, so writing it back undoes that masking when no x87 value was chosen.
    writeX87Control(g_state.setsX87 ? g_state.x87Control
                                    : static_cast<uint16_t>(frame.ownX87Environment[0]));
    // MXCSR as given, or the stand-in's own with its flags cleared: either
    // way the call starts from flags it did not inherit by chance.
    frame.ownMxcsr = readMxcsr();
    writeMxcsr(g_state.setsMxcsr ? g_state.mxcsr : frame.ownMxcsr & ~kMxcsrFlags);
    // Read back after writing so leaveCallFpState compares against what the processor holds as the
    // call starts.
    frame.setX87Control = readX87Control();
    frame.setX87Status = readX87Status();
    frame.setMxcsr = readMxcsr();
#endif
    return frame;
}

bool leaveCallFpState(const CallFpFrame& frame, std::string& change) {
    if (!frame.active) {
        return true;
    }
#if defined(QV_FP_X86)
    // The call's state is read before anything is restored, since restoring overwrites it.
    uint16_t x87Control = readX87Control();
    uint16_t x87Status = readX87Status();
    uint32_t mxcsr = readMxcsr();
    writeMxcsr(frame.ownMxcsr);
    asm volatile("fnclex" : : : "memory");
    asm volatile("fldenv %0" : : "m"(frame.ownX87Environment) : "memory");
    change.clear();
    if (x87Control != frame.setX87Control) {
        change += "x87 control word " + hex(frame.setX87Control) + " -> " + hex(x87Control);
    }
    // Only the status flag bits are compared, so a change in the other fields of the status word
    // alone is not reported.
    if ((x87Status & kX87StatusFlags) != (frame.setX87Status & kX87StatusFlags)) {
        change += std::string(change.empty() ? "" : ", ") + "x87 status word " + hex(frame.setX87Status) +
                  " -> " + hex(x87Status);
    }
    if (mxcsr != frame.setMxcsr) {
        change += std::string(change.empty() ? "" : ", ") + "MXCSR " + hex(frame.setMxcsr) + " -> " + hex(mxcsr);
    }
    return change.empty();
#else
    (void)change;
    return true;
#endif
}
