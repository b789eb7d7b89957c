// The floating-point state under which the stand-in calls worksheet
// functions, as a host with a changed state would: another add-in or a
// library in Excel's process may leave the x87 precision narrowed, the
// rounding changed, flush-to-zero set or exceptions unmasked.
//
// When a state is chosen, every call of a registered function is made with
// that state set just before it (x87 exception flags cleared, MXCSR exactly
// as given, its flags included; a register not given keeps the stand-in's
// control bits, with its flags cleared), and the state is read again just after
// it: the call must give it back unchanged, control and exception flags
// alike. The stand-in's own state is restored around the call, so that its
// own arithmetic never runs under the chosen state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CallFpState {
    bool setsX87;
    uint16_t x87Control;
    bool setsMxcsr;
    uint32_t mxcsr;
};

// Reads "x87=0x027F", "mxcsr=0x9FC0" or both joined by ",": hexadecimal
// (or decimal) values of the x87 control word and of MXCSR; a part left
// out is not set. False, with a reason, for any other text, for a value
// beyond 16 bits (MXCSR bits 16-31 are reserved and fault when set), an
// x87 precision-control code 01 (reserved), or on a machine without these
// registers.
bool readCallFpState(std::string_view text, CallFpState& state, std::string& reason);

// The text of state, in the form readCallFpState reads.
std::string textOfCallFpState(const CallFpState& state);

// Chooses the state of every later call; chosen = false returns to calling
// in the stand-in's own state without checks.
void chooseCallFpState(bool chosen, const CallFpState& state);

// Takes "--fpstate STATE" (or "--fpstate=STATE") out of args and chooses
// that state. False, with a reason, when STATE is missing or not a state.
bool takeFpStateOption(std::vector<std::string>& args, std::string& reason);

// What one call is made inside of: the stand-in's own state and the state
// set for the call.
struct CallFpFrame {
    bool active;
    uint32_t ownMxcsr;
    uint32_t ownX87Environment[7];
    uint32_t setMxcsr;
    uint16_t setX87Control;
    uint16_t setX87Status;
};

// Sets the chosen state, if any; the call follows at once.
CallFpFrame enterCallFpState();

// Reads the state the call left, gives the stand-in its own state back,
// and answers false, with what changed, when the call did not leave the
// chosen state exactly as it was set.
bool leaveCallFpState(const CallFpFrame& frame, std::string& change);
