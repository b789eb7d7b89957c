// xlAutoClose: Excel calls it when the add-in is removed in the add-in
// manager and when Excel closes. Nothing needs giving back then: the
// registration list is released when the library is unloaded (unload.cpp).
#include "addin/callbacks.h"

int QV_STDCALL xlAutoClose(void) {
    return 1;
}
