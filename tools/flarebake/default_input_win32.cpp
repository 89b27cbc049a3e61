#include "default_input.h"
#include "flare_section.h"
#include "tools/windows/program_folder.h"

std::string DefaultInput() { return ProgramFolder() + "\\" + kModuleFileName; }
