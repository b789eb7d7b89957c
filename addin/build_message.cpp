// The message of xlAutoAdd and xlAutoRemove (add_remove_callbacks.cpp): the
// add-in's name, the event and the date and time of the build, as a counted
// string.
#include <cstdio>

#include "addin/callbacks.h"

unsigned char* formatBuildMessage(char* buffer, int bufferSize, const char* event,
                                  const char* date, const char* time) {
    // The leading space keeps the place of the length byte.
    int written = std::snprintf(buffer, bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0,
                                " %s %s\nbuilt on %s at %s",
                                reinterpret_cast<const char*>(g_addinName + 1), event, date, time);
    // Characters after the length byte: what was written, or what of it
    // the buffer kept, within what one length byte can count.
    int length = written - 1;
    if (length > bufferSize - 2) {
        length = bufferSize - 2;
    }
    if (length > kMaxCountedLength) {
        length = kMaxCountedLength;
    }
    if (length < 0) {
        length = 0;
    }
    if (bufferSize > 0) {
        buffer[0] = static_cast<char>(length);
    }
    return reinterpret_cast<unsigned char*>(buffer);
}
