/*
 * Takes the one pointer after the format as a flag and stores whether it is nonzero for
 * sun-visible messages.
 */
#include "preview_host.h"

#include <cstdarg>

#include "host/message.h"

int32_t PreviewHost::SendEntityMessage(int32_t code, int32_t, int32_t, const char* format, ...) {
    va_list rest;
    va_start(rest, format);
    const int32_t* flag = va_arg(rest, const int32_t*);
    va_end(rest);
    if (code == MSG_SUN_VISIBLE && flag != nullptr) {
        sunVisible = *flag != 0;
    }
    return 0;
}
