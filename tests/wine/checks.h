/*
 * Declares the check groups that the test host runs in turn against one loaded module, which they
 * borrow by const reference and do not own.
 */
#pragma once

#include "tools/lib/windows/entity_module.h"

void CheckExports(const EntityModule& module);
void CheckConstructionAndDefaults(const EntityModule& module);
void CheckInit(const EntityModule& module);
void CheckMessagesAndTimeStep(const EntityModule& module);
void CheckParametersAndCommands(const EntityModule& module);
void CheckLifetime(const EntityModule& module);
void CheckDrawnFrame(const EntityModule& module);
void CheckDirect3DHostConditions(const EntityModule& module);
