#pragma once

#include "platform/platform.h"

// Native build only: lets tests make the module's heap refuse and count what it holds.
namespace platform {

// The next `count` allocations succeed and every later one fails; -1 never fails.
void FailAllocationsAfter(int32_t count);

int32_t LiveAllocations();

}  // namespace platform
