/*
 * Declares the function that makes a new flare entity.
 */
#pragma once

#include "entity/entity.h"

Entity* CreateEntity(char* name);
