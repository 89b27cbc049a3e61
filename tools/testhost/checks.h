/*
 * The check groups the program runs in turn against one loaded module; they return nothing, and
 * the console's counters carry their outcome.
 */
#pragma once

#include "module.h"

void CheckExports(const LoadedModule& module);
void CheckConstructionAndDefaults(const LoadedModule& module);
void CheckInit(const LoadedModule& module);
void CheckMessagesAndTimeStep(const LoadedModule& module);
void CheckParametersAndCommands(const LoadedModule& module);
void CheckLifetime(const LoadedModule& module);
void CheckDrawnFrame(const LoadedModule& module);
void CheckDirect3DHostConditions(const LoadedModule& module);
