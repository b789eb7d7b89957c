// xlAutoAdd and xlAutoRemove: the alerts shown when the add-in is added or
// removed in Excel's add-in manager, naming the add-in and the date and
// time of its build.
#include "addin/alert.h"
#include "addin/callbacks.h"

namespace {

constexpr int kMessageBufferSize = 256;

// Records Excel reads while it shows the alert.
XLOPER g_addMessage = {};
XLOPER g_addAlertType = {};
XLOPER g_removeMessage = {};
XLOPER g_removeAlertType = {};

}  // namespace

int QV_STDCALL xlAutoAdd(void) {
    char message[kMessageBufferSize];
    showAlert(formatBuildMessage(message, kMessageBufferSize, "Loaded!", __DATE__, __TIME__),
              &g_addMessage, &g_addAlertType);
    return 1;
}

int QV_STDCALL xlAutoRemove(void) {
    char message[kMessageBufferSize];
    showAlert(formatBuildMessage(message, kMessageBufferSize, "Removed!", __DATE__, __TIME__),
              &g_removeMessage, &g_removeAlertType);
    return 1;
}
