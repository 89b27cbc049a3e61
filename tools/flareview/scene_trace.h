#pragma once

#include "host/renderer.h"

// Plays a host simulator scene on this thread, after the device has set its FPU state, and
// writes the trace to standard output; the module's drawing also goes to `device`.
int PlaySceneTrace(const char* scenePath, Renderer& device);
