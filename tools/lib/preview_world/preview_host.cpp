/*
 * Remembers the latest sun-visible flag the module sent and answers every message with 0.
 */
#include "tools/lib/preview_world/preview_host.h"

#include "host/message.h"

int32_t PreviewHost::SendFlag(int32_t code, int32_t, int32_t, const char*, const int32_t* flag) {
    // A null flag leaves the last value standing.
    if (code == MSG_SUN_VISIBLE && flag != nullptr) {
        sunVisible = *flag != 0;
    }
    return 0;
}
