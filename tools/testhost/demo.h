#pragma once

#include "module.h"

// Attaches one entity to the scripted host, sends it a light and a time step, renders one
// frame and prints every call the host and renderer received and every answer.
void RunDemo(const LoadedModule& module, const char* dllPath);
